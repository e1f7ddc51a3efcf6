// Random bytes in every file of a diary: every command copes, says what is wrong, writes
// nothing, and the export stays a valid JSON document.

#include "quillactl/CtlApp.h"
#include "CtlFixture.h"
#include "quillactl/DiaryCollector.h"
#include "quillactl/JsonDiaryWriter.h"

#include <filesystem>
#include <random>
#include <sstream>

using namespace quilla::ctl;

namespace {

class NoPassword : public PasswordSource
{
public:
    Result Obtain(const std::string&, const std::string&, std::string&, std::string& error) override
    {
        error = "no password in this test";
        return Result::NoPassword;
    }
};

} // namespace

class GarbageDiaryTest : public CtlTest
{
protected:
    void Fill(const std::string& path, std::size_t n, std::mt19937& rng)
    {
        std::string bytes(n, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(rng());
        }
        WriteBytes(path, bytes);
    }
};

TEST_F(GarbageDiaryTest, EveryCommandCopesAndWritesNothing)
{
    std::filesystem::create_directory(diaryDir);
    for (unsigned round = 1; round <= 25; ++round) {
        std::mt19937 rng(round);
        // The index sizes vary with the round: round 7 gives 420 * 2 + 1 = 841 bytes, which is two
        // whole stretches plus one trailing byte.
        Fill(indexPath, 420 * (round % 5) + round % 3, rng);
        std::string index = ReadBytes(indexPath);
        for (std::size_t at = 34; at < index.size(); at += 420) {
            // About three in four records (rng() % 4 != 0) get 1 at this byte.
            index[at] = (rng() % 4 != 0) ? '\x01' : index[at]; // mostly readable records
        }
        WriteBytes(indexPath, index);
        for (char letter : {'d', 'c', 'r', 'p', 'a', 'k', 'n', 'x', 'v', 'm', 'g', 't'}) {
            Fill(Companion(letter), rng() % 9000, rng);
        }
        const auto before = Snapshot(folder);

        NoPassword passwords;
        for (const char* command : {"info", "check", "export"}) {
            std::ostringstream out;
            std::ostringstream err;
            const int status = CtlApp(out, err, passwords).Run({command, indexPath});
            // Only statuses 0, 1 and 3 are allowed, so neither a usage error (2) nor a failure to
            // open (4) may come out of garbage.
            EXPECT_TRUE(status == 0 || status == 1 || status == 3) << command << " round " << round;
        }

        RecordingReporter quiet;
        // Opening the database directly with a RecordingReporter keeps its complaints quiet, so
        // the writer's JSON can be parsed on its own.
        CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3),
                          {true, &quiet});
        const std::string json = JsonDiaryWriter().Write(DiaryCollector(db).Collect("Travel"));
        QJsonParseError error{};
        QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "round " << round;

        // Comparing snapshots of the folder before and after shows that no command and no
        // collecting wrote, created or removed a file.
        EXPECT_EQ(Snapshot(folder), before) << "round " << round;
    }
}
