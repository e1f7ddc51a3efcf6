/*
 * Finds the settings file from the environment, reads it within a size bound, and keeps the
 * key-value pairs of the [300 Settings] section in values_ for Int to look up. Load and Parse both
 * discard earlier values first, so a failed Load leaves none.
 */
#include "quillactl/QuillaSettingsFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::ctl {

namespace {

std::string Trimmed(const std::string& text)
{
    // Only spaces, tabs and carriage returns are trimmed, and a line holding nothing else comes
    // back empty.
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
    // An XDG_CONFIG_HOME that does not start with '/' is passed over, and HOME is used instead.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return std::string(config) + "/Tessaly/Quilla.ini";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.config/Tessaly/Quilla.ini";
    }
    // When none of the three variables is usable, the empty path makes ReadText and Load return
    // false.
    return {};
}

bool QuillaSettingsFile::ReadText(const std::string& path, std::string& text)
{
    text.clear();
    if (path.empty()) {
        return false;
    }
    // Only a regular file, and only as much as a settings file can hold: a pipe or a device
    // named by QUILLA_SETTINGS_FILE must not hang or fill the memory.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > kLargest) {
        ::close(fd);
        return false;
    }
    // The buffer is sized from fstat. If the file shrinks while it is read, or a read fails, the
    // text is cut to the bytes that arrived.
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return true;
}

bool QuillaSettingsFile::Load(const std::string& path)
{
    values_.clear();
    std::string text;
    if (!ReadText(path, text)) {
        return false;
    }
    Parse(text);
    return true;
}

void QuillaSettingsFile::Parse(const std::string& contents)
{
    values_.clear();
    std::istringstream in(contents);
    bool inSection = false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            continue;
        }
        if (text.front() == '[') {
            // Section headers must match exactly after trimming. Any other header ends the wanted
            // section, and a later [300 Settings] starts it again.
            inSection = text == "[300 Settings]";
            continue;
        }
        const auto eq = text.find('=');
        if (inSection && eq != std::string::npos) {
            // A repeated key keeps its last value. Only the first = splits key from value, so a
            // value may itself contain =.
            values_[Trimmed(text.substr(0, eq))] = Trimmed(text.substr(eq + 1));
        }
    }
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
    // Rejects trailing text, so "12px" gives nothing; also rejects values that do not fit in an
    // int and any errno that strtol sets.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace quilla::ctl
