/*
 * Restore tests built on the backup fixture. Each test makes a folder backup or a
 * passphrase-sealed archive of the diary, then damages either the live diary or the backup, calls
 * BackupRestore::Restore and checks both the outcome and the files on disk. SetUp snapshots the
 * intact diary into original, and folder comparisons go through Outside so the backups kept under
 * "Save/" never count. A refusal is proven by taking a snapshot of the folder before the restore
 * and requiring it unchanged afterwards.
 */
#include "BackupFixture.h"
#include "backup/BackupArchive.h"
#include "backup/BackupMaker.h"
#include "backup/BackupRestore.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace quilla::backup;
using quilla::storage::FileSystem;

namespace {

// Opens an index and gathers the text that EntryText(0) gives for each entry ForEachEntry visits.
// The third argument is the position just after the last dot: for "a/Travel.qli" the dot is at 8,
// so 9 is passed.
std::vector<std::string> Texts(const std::string& indexPath)
{
    const auto dot = indexPath.find_last_of('.');
    CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(dot + 1));
    std::vector<std::string> texts;
    db.ForEachEntry(true, [&] {
        texts.push_back(db.EntryText(0));
        return true;
    });
    return texts;
}

// The diary's folder, leaving out the backups kept in "Save".
std::map<std::string, std::string> Outside(std::map<std::string, std::string> tree)
{
    // std::erase_if on a map drops every path beginning with "Save/", so a restore is judged only
    // by the diary's own files.
    std::erase_if(tree, [](const auto& kv) { return kv.first.starts_with("Save/"); });
    return tree;
}

} // namespace

class RestoreTest : public BackupTest
{
protected:
    // The diary is filled and described before original is taken, so original holds the intact
    // files that each test damages and later compares against.
    void SetUp() override
    {
        BackupTest::SetUp();
        FillDiary("kept");
        ASSERT_TRUE(DiarySet::Describe(indexPath, diary, error));
        original = DiaryFiles();
    }
    void MakeFolderBackup()
    {
        BackupManifest manifest;
        BackupMaker maker(FileSystem::Default(), FileSystem::Default());
        ASSERT_TRUE(maker.BackupToFolder(diary, dest, manifest, failed, error)) << error;
    }
    std::string MakeArchive()
    {
        const std::string archive = dest + "/Travel" + BackupArchive::kExtension;
        BackupManifest manifest;
        EXPECT_EQ(BackupArchive::Write(diary, archive, "correct horse", KeyCost::Minimal(),
                                       FileSystem::Default(), FileSystem::Default(), manifest,
                                       error),
                  BackupArchive::Outcome::Ok)
            << error;
        return archive;
    }
    BackupRestore::Outcome Restore(const std::string& source, const std::string& passphrase,
                                   const std::string& name)
    {
        // The fields are, in order: the backup or archive to read, its passphrase, the folder to
        // restore into and the name to restore as.
        RestoreRequest request{source, passphrase, folder, name};
        request.replace = true; // as the window's restore in place does
        return BackupRestore::Restore(request, FileSystem::Default(), result, failed, error);
    }

    DiarySet diary;
    DiaryCheckResult result;
    std::map<std::string, std::string> original;
    std::string failed;
    std::string error;
};

TEST_F(RestoreTest, ADamagedDiaryComesBackWholeFromAFolderBackup)
{
    // The backup is made first so it holds the intact diary; only then is the index overwritten,
    // the .qlg file removed and an unrelated file added.
    MakeFolderBackup();
    WriteBytes(indexPath, "garbage");
    fs::remove(diaryDir + "/Travel.qlg");
    WriteBytes(diaryDir + "/mine.txt", "a note of the user's");

    ASSERT_EQ(Restore(dest + "/Travel.qli", {}, "Travel"), BackupRestore::Outcome::Ok) << error;
    auto now = DiaryFiles();
    // A file the backup never held stays where it was; once it is dropped, every other file must
    // equal the snapshot from SetUp.
    EXPECT_EQ(now.at("Travel/mine.txt"), "a note of the user's");
    now.erase("Travel/mine.txt");
    EXPECT_TRUE(now == original);
    EXPECT_EQ(Texts(indexPath), (std::vector<std::string>{"kept one", "kept two"}));
    EXPECT_EQ(result.entries, 2);
    // No entry whose name starts with a dot may be left in the folder after the restore.
    for (const auto& e : fs::directory_iterator(folder)) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
    }
}

TEST_F(RestoreTest, ARestoreBesideTheDiaryTakesTheNewName)
{
    MakeFolderBackup();
    ASSERT_EQ(Restore(dest + "/Travel.qli", {}, "Travel 2"), BackupRestore::Outcome::Ok) << error;
    // The restored files take the new name, inside a folder of that name, and the original diary
    // stays byte for byte as it was.
    EXPECT_TRUE(FileExists(folder + "/Travel 2/Travel 2.qlg"));
    EXPECT_EQ(Texts(folder + "/Travel 2.qli"), Texts(indexPath));
    EXPECT_TRUE(DiaryFiles() == original);
}

TEST_F(RestoreTest, ADamagedFolderBackupIsRefusedBeforeAnythingIsWritten)
{
    struct Damage
    {
        const char* name;
        std::function<void(const std::string& backup)> apply;
    };
    const std::vector<Damage> damages{
        {"a flipped text byte",
         [](const std::string& b) {
             std::string t = ReadBytes(b + "/Travel/Travel.qld");
             // Flips one bit of the fourth byte, so the file keeps its size.
             t[3] ^= 0x20;
             WriteBytes(b + "/Travel/Travel.qld", t);
         }},
        {"a missing file", [](const std::string& b) { fs::remove(b + "/Travel/Travel.qlt"); }},
        {"a cut index",
         [](const std::string& b) {
             fs::resize_file(b + "/Travel.qli", fs::file_size(b + "/Travel.qli") - 1);
         }},
        {"an index record too many, no manifest",
         [](const std::string& b) {
             // Drops the manifest, then appends a second copy of the index's last 420 bytes with
             // two bytes set to 0x7f, giving the index one record more than the case name allows.
             fs::remove(b + "/Travel/.quilla-backup");
             std::string i = ReadBytes(b + "/Travel.qli");
             std::string last = i.substr(i.size() - 420);
             last[362] = '\x7f'; // text far beyond the end of the text file
             last[363] = '\x7f';
             WriteBytes(b + "/Travel.qli", i + last);
         }},
    };
    for (const Damage& d : damages) {
        // Each case starts from an empty dest and a fresh backup, so one case's damage never
        // carries into the next.
        fs::remove_all(dest);
        fs::create_directory(dest);
        MakeFolderBackup();
        d.apply(dest);
        WriteBytes(indexPath, "garbage");
        const auto before = Outside(Tree(folder));
        EXPECT_EQ(Restore(dest + "/Travel.qli", {}, "Travel"), BackupRestore::Outcome::Refused)
            << d.name;
        EXPECT_FALSE(result.problems.empty()) << d.name;
        EXPECT_TRUE(Outside(Tree(folder)) == before) << d.name;
        // Puts the intact index back; without it the next case's backup would copy the garbage
        // written above.
        WriteBytes(indexPath, original.at("Travel.qli"));
    }
}

TEST_F(RestoreTest, ASealedArchiveComesBackWithItsPassphraseOnly)
{
    const std::string archive = MakeArchive();
    const std::string sealed = ReadBytes(archive);
    EXPECT_EQ(sealed.find("kept"), std::string::npos);
    EXPECT_EQ(sealed.find("Travel.qld"), std::string::npos) << "file names are sealed too";

    const auto before = Outside(Tree(folder));
    // A wrong passphrase gives WrongPassphrase and writes nothing outside "Save/".
    EXPECT_EQ(Restore(archive, "wrong horse", "Copy"), BackupRestore::Outcome::WrongPassphrase);
    EXPECT_TRUE(Outside(Tree(folder)) == before);

    ASSERT_EQ(Restore(archive, "correct horse", "Copy"), BackupRestore::Outcome::Ok) << error;
    EXPECT_EQ(Texts(folder + "/Copy.qli"), Texts(indexPath));
    for (const auto& [name, bytes] : original) {
        std::string renamed = name;
        // Maps each original path to its name in the copy. "Travel.qli" has its first six
        // characters replaced and becomes "Copy.qli". "Travel/Travel.qld" keeps substr(13),
        // ".qld", and becomes "Copy/Copy.qld". Files ending in .qlt are not compared byte for
        // byte.
        renamed.replace(0, 6, "Copy");
        if (name.starts_with("Travel/")) {
            renamed = "Copy/Copy" + name.substr(13);
        }
        if (!renamed.ends_with(".qlt")) {
            EXPECT_TRUE(ReadBytes(folder + "/" + renamed) == bytes) << renamed;
        }
    }
    // The copy's scratch pads are its own files, not the original diary's.
    CDiaryDatabase copy(0, folder + "/Copy.qli", static_cast<std::uint16_t>(folder.size() + 6));
    ASSERT_TRUE(copy.ReadScratchPads());
    EXPECT_EQ(copy.ScratchPadPath(0), folder + "/Copy/Copy.ql0");
    EXPECT_EQ(copy.scratch_pads.Name(0), "Pad 0");
}

TEST_F(RestoreTest, OneChangedByteAnywhereInAnArchiveIsRefusedBeforeAnythingIsWritten)
{
    const std::string archive = MakeArchive();
    const std::string sealed = ReadBytes(archive);
    const std::size_t n = sealed.size();
    // Magic, salt, key settings, stream header, first chunk, middle, the final chunk's tag.
    const std::vector<std::size_t> places{2, 20, 33, 45, 60, 80, 100, n / 2, n - 30, n - 1};
    const auto before = Outside(Tree(folder));
    for (const std::size_t at : places) {
        // Each trial starts again from the untouched sealed bytes, so the written archive differs
        // in exactly one bit.
        std::string changed = sealed;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        WriteBytes(archive, changed);
        // Any outcome but Ok passes here, but problems must be reported and the folder left as it
        // was.
        EXPECT_NE(Restore(archive, "correct horse", "Copy"), BackupRestore::Outcome::Ok)
            << "byte " << at;
        EXPECT_FALSE(result.problems.empty());
        EXPECT_TRUE(Outside(Tree(folder)) == before) << "byte " << at;
    }
    // Cut short, or with bytes added.
    for (const std::string& changed :
         {sealed.substr(0, n - 1), sealed.substr(0, n / 2), sealed + "x"}) {
        WriteBytes(archive, changed);
        EXPECT_EQ(Restore(archive, "correct horse", "Copy"), BackupRestore::Outcome::Refused);
        EXPECT_TRUE(Outside(Tree(folder)) == before);
    }
}
