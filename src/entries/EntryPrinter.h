#pragma once

// Prints diary entries, one print job per entry: on every page a header with the text's kind,
// a grey rule and the entry line (date, time, description, voice); on the first page of the
// main text the enabled basic parameters; the chosen text in its rich-text formatting over as
// many pages as it needs; on request the body pain map with its two figures, on a page of its
// own when it does not fit under the text, and left out when not even a fresh page holds it.

#include "storage/DiaryConfig.h"
#include "storage/EntryRecord.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;
class QPrinter;

class DiarySession;

namespace quilla::platform {
class PrintTarget;
}

class EntryPrinter
{
public:
    static constexpr const char* kDocumentName = "Quilla (tm) Suite Diary Entry";

    // textKind: 0 the main text, 1..5 a diary type's text (anything else prints the main text).
    EntryPrinter(quilla::platform::PrintTarget& target, int textKind, bool bodyMap);

    // Reads and prints the entries at these index positions of the diary, in order; an
    // entry that cannot be read is skipped. Gives the number of entries printed.
    int PrintEntries(DiarySession& session, const std::vector<std::int32_t>& positions);
    // Prints one entry (texts decoded) as a job of its own.
    bool PrintEntry(const DiaryConfig& config, const EntryRecord& record, const QString& text);

    // Whether the last printed entry's body map was left out because no page could hold it.
    bool MapLeftOut() const { return m_mapLeftOut; }

    // The two figures side by side with the pain names beside them, their tops at `top`;
    // the figure size is w by h printer pixels. Shared with the health report.
    static void DrawBodyMap(QPainter& painter, const QFont& font, int dpiX, int top, int w, int h,
                            const QStringList& regionTexts, const QPixmap& first,
                            const QPixmap& second);
    // The skin's figures, or a drawn outline where the skin has none.
    static QPixmap FrontFigure();
    static QPixmap BackFigure();
    // The figure of regions 1 to 10 and the one of regions 11 to 18, as the body page pairs
    // them: the body seen from behind first. Every printed map takes its figures from here.
    static QPixmap FirstFigure() { return BackFigure(); }
    static QPixmap SecondFigure() { return FrontFigure(); }
    // The printed figure size: the skin's 110 by 260 pixel pictures at screen size.
    static int FigureWidth(int dpiX) { return 110 * dpiX / 96; }
    static int FigureHeight(int dpiY) { return 260 * dpiY / 96; }

private:
    quilla::platform::PrintTarget& m_target;
    int m_textKind = 0;
    bool m_bodyMap = false;
    bool m_mapLeftOut = false;
};
