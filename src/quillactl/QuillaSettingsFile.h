#pragma once

// Reads whole-number values from Quilla's own settings file (section "300 Settings"), the
// INI file the program keeps per user, without Qt: the file named by QUILLA_SETTINGS_FILE,
// else Tessaly/Quilla.ini in the user's configuration folder. Only ever read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quilla::ctl {

class QuillaSettingsFile
{
public:
    static std::string DefaultPath();
    // Larger than any settings file of the program's.
    static constexpr std::uint64_t kLargest = std::uint64_t{4} << 20;

    // The values of the section; false when the file cannot be read or is no regular file.
    bool Load(const std::string& path);
    // The values of the section in `contents`.
    void Parse(const std::string& contents);
    // The whole file, bounded; false for a pipe, a device or a file larger than kLargest.
    static bool ReadText(const std::string& path, std::string& text);
    std::optional<int> Int(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
};

} // namespace quilla::ctl
