// Searching the entries list: the modes, Apply, Again (refining), Reset, the marked words.

#include "entries/EntrySearch.h"

#include "EntriesTest.h"
#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPSView.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// An RTF body whose plain text is "It RAINed all day.", with RAIN in bold. A search for "rain"
// must ignore both the case and the bold group, and the markup itself is never searched.
const std::string kRtfRain =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 It {\\b RAIN}ed all day.\\par}";

// setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so the
// signal is emitted by hand. The search text is set only when one is given; a null QString leaves
// the edit as it is.
void Choose(CQuillaDlgDiary& page, int mode, const QString& text = {})
{
    auto* modes = page.Control<QComboBox>(CQuillaDlgDiary::kSearchMode);
    modes->setCurrentIndex(mode);
    emit modes->activated(mode);
    if (!text.isNull()) {
        page.SetItemText(CQuillaDlgDiary::kSearchText, text);
    }
}

} // namespace

class EntrySearchTest : public EntriesTest
{
protected:
    // Four entries on Days 0 to 3. Walk and Voice get the true flag that VoiceOnly finds. Voice
    // has text only in the second of the five slots (diary type 2), and Sun only in the fifth,
    // "drained well".
    void SetUp() override
    {
        EntriesTest::SetUp();
        Add(Day(0), "Rainy day", "plain words");
        Add(Day(1), "Walk", kRtfRain, {}, true);
        Add(Day(2), "Voice", "nothing", {"", "poem", "", "", ""}, true);
        Add(Day(3), "Sun", "", {"", "", "", "", "drained well"});
    }
};

TEST_F(EntrySearchTest, ModesKeepTheMatchingEntries)
{
    // AnyText finds Sun only through its slot text "drained well", which neither its body nor its
    // description holds.
    const struct
    {
        int mode;
        const char* text;
        QStringList expected;
    } cases[] = {
        {EntrySearch::All, "", {"Rainy day", "Walk", "Voice", "Sun"}},
        {EntrySearch::BodyText, "rain", {"Walk"}},             // rich text, case ignored
        {EntrySearch::BodyText, "AIN", {"Rainy day", "Walk"}}, // inside words: "plAIN"
        {EntrySearch::DescriptionText, "rain", {"Rainy day"}},
        {EntrySearch::BodyOrDescription, "rain", {"Rainy day", "Walk"}},
        {EntrySearch::VoiceOnly, "", {"Walk", "Voice"}},
        {EntrySearch::FirstDiaryType + 1, "", {"Voice"}}, // type 2
        {EntrySearch::LastDiaryType, "", {"Sun"}},
        {EntrySearch::AnyText, "rain", {"Rainy day", "Walk", "Sun"}},
        {EntrySearch::BodyText, "{\\rtf", {}}, // the markup is not text
    };
    for (const auto& c : cases) {
        // Each case gets a new page, because a second Apply on the same page refines the earlier
        // result.
        auto page = MakePage();
        Choose(*page, c.mode, QString::fromLatin1(c.text));
        page->Command(CQuillaDlgDiary::kApply);
        EXPECT_EQ(Descriptions(*page), c.expected) << "mode " << c.mode << " " << c.text;
    }
}

TEST_F(EntrySearchTest, SearchEditIsEnabledOnlyForTextModes)
{
    auto page = MakePage();
    // Before any mode is chosen, the edit is disabled and shows the "<search string>" placeholder.
    QWidget* edit = page->Item(CQuillaDlgDiary::kSearchText);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(page->ItemText(CQuillaDlgDiary::kSearchText), QStringLiteral("<search string>"));
    // For each mode, the edit is enabled exactly when UsesText says that mode needs text.
    for (int mode = 0; mode < EntrySearch::kModeCount; ++mode) {
        Choose(*page, mode);
        EXPECT_EQ(edit->isEnabled(), EntrySearch::UsesText(mode)) << mode;
    }
    EXPECT_EQ(page->Control<QComboBox>(CQuillaDlgDiary::kSearchMode)->count(), 11);
}

TEST_F(EntrySearchTest, AgainRefinesAndResetListsEverythingAgain)
{
    auto page = MakePage();
    Choose(*page, EntrySearch::BodyOrDescription, QStringLiteral("rain"));
    // The first Apply keeps Rainy day and Walk and renames the button "Again".
    page->Command(CQuillaDlgDiary::kApply);
    EXPECT_EQ(page->ItemText(CQuillaDlgDiary::kApply), QStringLiteral("Again"));
    Choose(*page, EntrySearch::VoiceOnly);
    // This Apply filters that result, not the whole diary: of Rainy day and Walk only Walk has the
    // voice flag, so Voice, also a voice entry, stays out.
    page->Command(CQuillaDlgDiary::kApply);
    EXPECT_EQ(Descriptions(*page), QStringList{"Walk"});
    EXPECT_EQ(page->List()->GetSelectedRows(), std::vector<int>{0});

    // Reset lists all four entries again, restores "Apply", ends refining and sets the mode back
    // to 0.
    page->Command(CQuillaDlgDiary::kReset);
    EXPECT_EQ(Descriptions(*page), (QStringList{"Rainy day", "Walk", "Voice", "Sun"}));
    EXPECT_EQ(page->ItemText(CQuillaDlgDiary::kApply), QStringLiteral("Apply"));
    EXPECT_FALSE(page->Refining());
    EXPECT_EQ(page->Control<QComboBox>(CQuillaDlgDiary::kSearchMode)->currentIndex(), 0);
}

TEST_F(EntrySearchTest, FoundWordsAreMarkedInTheShownEntry)
{
    auto page = MakePage();
    Choose(*page, EntrySearch::BodyText, QStringLiteral("rain"));
    page->Command(CQuillaDlgDiary::kApply);
    // The viewer shows Walk, the only hit, as plain text with one marked match, the bold "RAIN".
    EXPECT_EQ(page->Viewer()->DiaryPage()->PlainText(), QStringLiteral("It RAINed all day."));
    EXPECT_EQ(page->Viewer()->DiaryPage()->MarkedCount(), 1);
}

TEST_F(EntrySearchTest, ASecondSearchSeesEntriesAddedSinceTheFirst)
{
    auto page = MakePage();
    Choose(*page, EntrySearch::BodyText, QStringLiteral("storm"));
    page->Command(CQuillaDlgDiary::kApply);
    EXPECT_TRUE(Descriptions(*page).isEmpty());
    // This entry is added after the empty first search. After Reset, a new Apply finds it, so a
    // search reads the diary as it stands at that Apply.
    Add(Day(4), "Later", "a storm came");
    page->Command(CQuillaDlgDiary::kReset);
    Choose(*page, EntrySearch::BodyText, QStringLiteral("storm"));
    page->Command(CQuillaDlgDiary::kApply);
    EXPECT_EQ(Descriptions(*page), QStringList{"Later"});
}
