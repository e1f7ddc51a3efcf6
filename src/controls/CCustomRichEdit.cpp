#include "controls/CCustomRichEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

CCustomRichEdit::CCustomRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
}

template <class Test> bool CCustomRichEdit::WholeSelection(Test test) const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        return test(currentCharFormat());
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            const int from = fragment.position();
            const int to = from + fragment.length();
            if (to <= start || from >= end) {
                continue;
            }
            if (!test(fragment.charFormat())) {
                return false;
            }
        }
    }
    return true;
}

void CCustomRichEdit::Merge(const QTextCharFormat& format)
{
    // Applies to the selection, and to the typing format when nothing is selected.
    mergeCurrentCharFormat(format);
}

bool CCustomRichEdit::SelectionIsBold() const
{
    return WholeSelection([](const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; });
}

bool CCustomRichEdit::SelectionIsItalic() const
{
    return WholeSelection([](const QTextCharFormat& f) { return f.fontItalic(); });
}

bool CCustomRichEdit::SelectionIsUnderlined() const
{
    return WholeSelection([](const QTextCharFormat& f) { return f.fontUnderline(); });
}

bool CCustomRichEdit::SelectionIsSuperscript() const
{
    return WholeSelection([](const QTextCharFormat& f) {
        return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    });
}

bool CCustomRichEdit::SelectionIsSubscript() const
{
    return WholeSelection([](const QTextCharFormat& f) {
        return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    });
}

void CCustomRichEdit::ToggleBold()
{
    QTextCharFormat format;
    format.setFontWeight(SelectionIsBold() ? QFont::Normal : QFont::Bold);
    Merge(format);
}

void CCustomRichEdit::ToggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!SelectionIsItalic());
    Merge(format);
}

void CCustomRichEdit::ToggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!SelectionIsUnderlined());
    Merge(format);
}

void CCustomRichEdit::ToggleSuperscript()
{
    QTextCharFormat format;
    format.setVerticalAlignment(SelectionIsSuperscript() ? QTextCharFormat::AlignNormal
                                                         : QTextCharFormat::AlignSuperScript);
    Merge(format);
}

void CCustomRichEdit::ToggleSubscript()
{
    QTextCharFormat format;
    format.setVerticalAlignment(SelectionIsSubscript() ? QTextCharFormat::AlignNormal
                                                       : QTextCharFormat::AlignSubScript);
    Merge(format);
}

void CCustomRichEdit::SetSelectionColour(const QColor& colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    Merge(format);
}

void CCustomRichEdit::SetSelectionFontFamily(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    Merge(format);
}

void CCustomRichEdit::SetSelectionFontSize(int points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    Merge(format);
}

std::optional<QString> CCustomRichEdit::SelectionFontFamily() const
{
    auto familyOf = [this](const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        return families.isEmpty() ? document()->defaultFont().family() : families.first();
    };
    const QString first = familyOf(currentCharFormat());
    const bool same =
        WholeSelection([&](const QTextCharFormat& f) { return familyOf(f) == first; });
    return same ? std::optional<QString>(first) : std::nullopt;
}

std::optional<int> CCustomRichEdit::SelectionFontSize() const
{
    auto sizeOf = [this](const QTextCharFormat& f) {
        return f.fontPointSize() > 0 ? qRound(f.fontPointSize())
                                     : qRound(document()->defaultFont().pointSizeF());
    };
    const int first = sizeOf(currentCharFormat());
    const bool same = WholeSelection([&](const QTextCharFormat& f) { return sizeOf(f) == first; });
    return same ? std::optional<int>(first) : std::nullopt;
}

void CCustomRichEdit::SetParagraphAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    textCursor().mergeBlockFormat(format);
}

Qt::Alignment CCustomRichEdit::ParagraphAlignment() const
{
    return textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

void CCustomRichEdit::SetLineSpacing(LineSpacing spacing)
{
    QTextBlockFormat format;
    const int percent = spacing == LineSpacing::Single       ? 100
                        : spacing == LineSpacing::OneAndHalf ? 150
                                                             : 200;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    format.setBottomMargin(0);
    textCursor().mergeBlockFormat(format);
}

std::optional<CCustomRichEdit::LineSpacing> CCustomRichEdit::ParagraphLineSpacing() const
{
    const QTextBlockFormat format = textCursor().blockFormat();
    if (format.lineHeightType() == QTextBlockFormat::SingleHeight) {
        return LineSpacing::Single;
    }
    if (format.lineHeightType() != QTextBlockFormat::ProportionalHeight) {
        return std::nullopt;
    }
    switch (qRound(format.lineHeight())) {
    case 100:
        return LineSpacing::Single;
    case 150:
        return LineSpacing::OneAndHalf;
    case 200:
        return LineSpacing::Double;
    default:
        return std::nullopt;
    }
}
