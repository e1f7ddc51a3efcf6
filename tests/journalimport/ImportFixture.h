#pragma once

// A scratch folder, the fixtures under tests/data/journalimport, and the diary read back.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quilla::journalimport::test {

struct StoredEntry
{
    std::int64_t when = 0;
    std::string description;
    std::string rtf;   // the stored main text
    QString plainText; // what a user sees of it
};

class ImportFixture
{
public:
    ImportFixture();
    ~ImportFixture();

    const std::filesystem::path& Dir() const { return dir_; }
    std::string Diary(const std::string& name = "diary") const;
    static std::string Data(const std::string& relative);

    // Every entry, in index order, read with the diary's own password.
    static std::vector<StoredEntry> Entries(const std::string& diaryIndex);
    // Every byte of the diary (index file and companion folder) by path.
    static std::map<std::string, std::string> Snapshot(const std::string& diaryIndex);
    // Writes a file (folders made as needed).
    static void Write(const std::filesystem::path& path, const std::string& bytes);

    static constexpr const char* kPassword = "secret1";

private:
    std::filesystem::path dir_;
};

} // namespace quilla::journalimport::test
