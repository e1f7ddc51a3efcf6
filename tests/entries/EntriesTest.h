#pragma once

// A diary in a temporary folder selected as the open diary, every platform seam on, the
// password prompt answered by the test and the entry editor run by a script.

#include "DiaryFixture.h"
#include "entries/CQuillaDlgDiary.h"
#include "entries/CQuillaPDAvari.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"

#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>

class EntriesTest : public DiaryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The page, filled from the diary as its opening fills it (a diary without a password yet
    // is shown without being opened).
    std::unique_ptr<CQuillaDlgDiary> MakePage();
    // Puts a shortcut text (1 to 5) into the diary's configuration and has the session read it.
    void SetShortcutText(int k, const std::string& text);
    // What the next editor run does before "Save" (or, with save false, before "Discard").
    void NextEditor(std::function<void(CQuillaPDAvari&)> script, bool save = true);
    int EditorRuns() const { return editorRuns; }

    // An entry with the password "secret".
    void Add(std::int64_t date, const std::string& description, const std::string& mainText = {},
             const std::array<std::string, 5>& extras = {}, bool voice = false);
    // The descriptions of the list's rows, in order.
    static QStringList Descriptions(const CQuillaDlgDiary& page);
    static QStringList Messages();
    // The first item of the viewer's type selector: the shown entry's description.
    static QString TypeText(const CQuillaDlgDiary& page);

    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    // The diary of the folder, open (or, once told so, without a password yet).
    DiarySession session;
    int promptRuns = 0;
    QString promptPassword = QStringLiteral("secret");
    std::vector<std::pair<std::function<void(CQuillaPDAvari&)>, bool>> scripts;
    int editorRuns = 0;
};

// An entry text as the editor saves it: the words, then a PNG picture of each pixel size
// (a framed square of its own colour), shown at the sizes given (1/96 inch), then "The end.".
std::string TextWithPictures(const QString& words, const std::vector<QSize>& pixels,
                             const std::vector<QSizeF>& shown);

// A stored entry text whose first bytes are damaged (UTF-8, as Add takes it): of it only
// "Dear diary" can still be read.
inline constexpr const char* kDamagedStartText =
    "\xE2\x80\x9C\xC2\xA7Zt\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Dear diary\\par}";

// 2026-03-10 12:00 local time plus `days`.
std::int64_t Day(int days, int hour = 12);
