/*
 * Helpers and a gtest fixture for diary tests. SetUp makes a fresh temporary folder for each test
 * and derives from it the paths of the diary "Travel", and TearDown deletes that folder with
 * everything in it. Open and AddEntry build storage objects on that diary, and their reports go to
 * the fixture's recorder unless a test passes its own reporter.
 */
#include "DiaryFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path)
{
    return fs::exists(path);
}

std::uint32_t FileMode(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Only the permission bits are kept, so a file created with mode 0600 gives 0600 whatever its
    // type bits are.
    return static_cast<std::uint32_t>(st.st_mode & 0777);
}

std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    // Only regular files are kept, so an empty folder left behind does not show in a snapshot. The
    // keys are full paths, so two snapshots compare equal only when they hold the same files with
    // the same bytes.
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) {
            files[e.path().string()] = ReadBytes(e.path().string());
        }
    }
    return files;
}

void DiaryTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "quilla-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so pattern names the created folder
    // afterwards. On failure the assertion ends SetUp.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    indexPath = folder + "/Travel.qli";
    diaryDir = folder + "/Travel";
}

void DiaryTest::TearDown()
{
    std::error_code ec;
    fs::remove_all(folder, ec);
}

std::unique_ptr<CDiaryDatabase> DiaryTest::Open(DiaryOptions options)
{
    if (options.reporter == nullptr) {
        options.reporter = &reporter;
    }
    // The last argument is the position of the extension: for ".../Travel.qli", the size minus 3
    // points at the 'q'.
    return std::make_unique<CDiaryDatabase>(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3), options);
}

void DiaryTest::AddEntry(std::int64_t date, const std::string& password, const std::string& mainText,
                         const std::array<std::string, 5>& extras, const std::string& description)
{
    // Each call opens and closes its own storage object, so the entries added by earlier calls are
    // already on disk.
    auto db = Open();
    db->ClearEntry();
    db->entry.SetPassword(password);
    db->entry.SetDateTime(date);
    db->entry.SetDescription(description);
    db->SetEntryText(0, mainText);
    // Slot 0 holds the main text, and slots 1 to 5 hold the extras in order.
    for (int i = 0; i < 5; ++i) {
        db->SetEntryText(i + 1, extras[static_cast<std::size_t>(i)]);
    }
    ASSERT_TRUE(db->AddEntry());
    ASSERT_TRUE(db->SortEntries());
}
