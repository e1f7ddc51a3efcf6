/*
 * Gives each test its own scratch folder, builds paths to diaries inside it and to fixture files
 * under the test data root, and reads a diary back either as decoded entries or as raw bytes.
 * Entries opens the diary read-only and turns each stored main text into plain text through the
 * rich-text module. Snapshot and Write work on bytes alone, so comparing two snapshots tells
 * whether anything on disk changed. Dir and Diary depend on the folder made in the constructor,
 * which the destructor removes with everything in it.
 */
#include "ImportFixture.h"

#include "richtext/RichText.h"
#include "storage/CDiaryDatabase.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quilla::journalimport::test {

ImportFixture::ImportFixture()
{
    // mkdtemp rewrites the trailing X's in place, so the pattern must be a writable array; each
    // fixture gets a new, unique folder.
    char pattern[] = "/tmp/journalimport-XXXXXX";
    dir_ = mkdtemp(pattern);
}

ImportFixture::~ImportFixture()
{
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string ImportFixture::Diary(const std::string& name) const
{
    // For example, Diary("fresh") gives "<scratch>/fresh.qli", a second diary beside the default
    // "diary.qli".
    return (dir_ / (name + ".qli")).string();
}

std::string ImportFixture::Data(const std::string& relative)
{
    // QUILLA_TEST_DATA overrides the root; without it, "tests/data" is resolved against the
    // working directory.
    const char* root = std::getenv("QUILLA_TEST_DATA");
    return std::string(root != nullptr ? root : "tests/data") + "/journalimport/" + relative;
}

std::vector<StoredEntry> ImportFixture::Entries(const std::string& diaryIndex)
{
    std::vector<StoredEntry> out;
    DiaryOptions options;
    options.readOnly = true;
    CDiaryDatabase db(0, diaryIndex, static_cast<std::uint16_t>(diaryIndex.size() - 3), options);
    // The callback returns true for every entry; the header promises every entry, in index order.
    db.ForEachEntry(true, [&] {
        StoredEntry e;
        e.when = db.entry.DateTime();
        e.description = db.entry.Description();
        e.rtf = db.EntryText(0);
        e.plainText = richtext::PlainText(QString::fromStdString(e.rtf));
        out.push_back(e);
        return true;
    });
    return out;
}

std::map<std::string, std::string> ImportFixture::Snapshot(const std::string& diaryIndex)
{
    std::map<std::string, std::string> files;
    const std::filesystem::path index(diaryIndex);
    // The index file comes first; the companion folder is the index path with its extension
    // removed, e.g. "diary.qli" gives "diary".
    std::vector<std::filesystem::path> paths{index};
    std::filesystem::path folder = index;
    folder.replace_extension();
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
            paths.push_back(item.path());
        }
    }
    for (const auto& path : paths) {
        if (!std::filesystem::is_regular_file(path, ec)) {
            // Folders and missing paths are recorded too, so a new empty subfolder or a vanished
            // index file also makes two snapshots differ.
            files[path.string()] = "<not a file>";
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Keyed by path in a map, so two snapshots compare equal regardless of the order the
        // folder was walked in.
        files[path.string()] = bytes.str();
    }
    return files;
}

void ImportFixture::Write(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete once Write returns.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace quilla::journalimport::test
