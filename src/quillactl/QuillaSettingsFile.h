#pragma once

// Reads whole-number values from Quilla's own settings file (section "300 Settings"), the
// INI file the program keeps per user, without Qt: the file named by QUILLA_SETTINGS_FILE,
// else Tessaly/Quilla.ini in the user's configuration folder. Only ever read.

#include <map>
#include <optional>
#include <string>

namespace quilla::ctl {

class QuillaSettingsFile
{
public:
    static std::string DefaultPath();
    // The values of the section; false when the file cannot be read.
    bool Load(const std::string& path);
    std::optional<int> Int(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
};

} // namespace quilla::ctl
