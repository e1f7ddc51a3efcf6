#include "quillactl/QuillaSettingsFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace quilla::ctl {

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string QuillaSettingsFile::DefaultPath()
{
    if (const char* file = std::getenv("QUILLA_SETTINGS_FILE"); file != nullptr && *file != '\0') {
        return file;
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return std::string(config) + "/Tessaly/Quilla.ini";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.config/Tessaly/Quilla.ini";
    }
    return {};
}

bool QuillaSettingsFile::Load(const std::string& path)
{
    values_.clear();
    std::ifstream in(path);
    if (path.empty() || !in) {
        return false;
    }
    bool inSection = false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            continue;
        }
        if (text.front() == '[') {
            inSection = text == "[300 Settings]";
            continue;
        }
        const auto eq = text.find('=');
        if (inSection && eq != std::string::npos) {
            values_[Trimmed(text.substr(0, eq))] = Trimmed(text.substr(eq + 1));
        }
    }
    return true;
}

std::optional<int> QuillaSettingsFile::Int(const std::string& name) const
{
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.empty()) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace quilla::ctl
