/*
 * Converts formats field by field between RichDocument's CharFormat and ParagraphFormat (twips,
 * half-points) and Qt's text formats (1/96-inch units, points), and copies whole documents both
 * ways. fill walks paragraphs in order and turns each into a block and each run into text or an
 * image; read walks blocks and their fragments back into a RichDocument. toQt sets only the
 * properties the source format has, so unset ones fall back to the QTextDocument's defaults.
 * Pictures pass through PictureFormat in both directions.
 */
#include "richtext/QtDocumentBridge.h"

#include "richtext/PictureFormat.h"
#include "richtext/VisibleText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace quilla::richtext {

namespace {

// A twip is 1/1440 inch; QTextDocument lengths are 1/96 inch.
constexpr qreal TwipsPerUnit = 15.0;

// 1440 twips per inch over 96 units per inch is 15: 720 twips (half an inch) gives 48 units.
qreal toUnits(int twips)
{
    return twips / TwipsPerUnit;
}

// Rounds to the nearest twip, halves away from zero: 48.3 units gives 724.5, which becomes 725.
int toTwips(qreal units)
{
    return static_cast<int>(std::lround(units * TwipsPerUnit));
}

// Prefers the first entry of the family list and falls back to the single FontFamily property for
// formats that set only that one.
QString familyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) {
        return families.front();
    }
    return format.stringProperty(QTextFormat::FontFamily);
}

} // namespace

// An empty family or a zero size leaves that property unset, so the document's default font
// applies to it.
QTextCharFormat QtDocumentBridge::toQt(const CharFormat& format)
{
    QTextCharFormat qt;
    if (!format.family.isEmpty()) {
        qt.setFontFamilies(QStringList{format.family});
    }
    if (format.halfPoints > 0) {
        // Half-points are halved: 21 becomes 10.5 points.
        qt.setFontPointSize(format.halfPoints / 2.0);
    }
    if (format.bold) {
        qt.setFontWeight(QFont::Bold);
    }
    if (format.italic) {
        qt.setFontItalic(true);
    }
    if (format.underline) {
        qt.setFontUnderline(true);
    }
    if (format.strike) {
        qt.setFontStrikeOut(true);
    }
    if (format.position == VerticalPosition::Superscript) {
        qt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (format.position == VerticalPosition::Subscript) {
        qt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    }
    if (format.foreground) {
        qt.setForeground(QColor::fromRgb(*format.foreground));
    }
    if (format.background) {
        qt.setBackground(QColor::fromRgb(*format.background));
    }
    if (!format.link.isEmpty()) {
        // Both the anchor flag and the href are set, because fromQt reads a link only when
        // isAnchor() is true.
        qt.setAnchor(true);
        qt.setAnchorHref(format.link);
    }
    return qt;
}

QTextBlockFormat QtDocumentBridge::toQt(const ParagraphFormat& format)
{
    QTextBlockFormat qt;
    switch (format.alignment) {
    // Left sets no alignment and keeps Qt's default.
    case Alignment::Left:
        break;
    case Alignment::Center:
        qt.setAlignment(Qt::AlignHCenter);
        break;
    case Alignment::Right:
        qt.setAlignment(Qt::AlignRight);
        break;
    case Alignment::Justify:
        qt.setAlignment(Qt::AlignJustify);
        break;
    }
    if (format.leftIndent != 0) {
        qt.setLeftMargin(toUnits(format.leftIndent));
    }
    if (format.rightIndent != 0) {
        qt.setRightMargin(toUnits(format.rightIndent));
    }
    if (format.firstLineIndent != 0) {
        qt.setTextIndent(toUnits(format.firstLineIndent));
    }
    if (format.spaceBefore != 0) {
        qt.setTopMargin(toUnits(format.spaceBefore));
    }
    if (format.spaceAfter != 0) {
        qt.setBottomMargin(toUnits(format.spaceAfter));
    }
    // Three cases, chosen by the multiple flag and then by the sign. As a multiple, 240 stands for
    // single spacing, so 360 gives a proportional height of 150. Otherwise a positive value is a
    // minimum height and a negative one an exact height, both in twips.
    if (format.lineSpacing != 0) {
        if (format.lineSpacingMultiple) {
            qt.setLineHeight(format.lineSpacing * 100.0 / 240.0,
                             QTextBlockFormat::ProportionalHeight);
        } else if (format.lineSpacing > 0) {
            qt.setLineHeight(toUnits(format.lineSpacing), QTextBlockFormat::MinimumHeight);
        } else {
            qt.setLineHeight(toUnits(-format.lineSpacing), QTextBlockFormat::FixedHeight);
        }
    }
    return qt;
}

CharFormat QtDocumentBridge::fromQt(const QTextCharFormat& qt)
{
    CharFormat format;
    // The family goes through VisibleText::fontName before it is stored.
    format.family = VisibleText::fontName(familyOf(qt));
    if (qt.hasProperty(QTextFormat::FontPointSize)) {
        // A 10.5-point size gives 21 half-points; a negative result is clamped to 0.
        format.halfPoints = std::max(0, static_cast<int>(std::lround(qt.fontPointSize() * 2)));
    } else if (qt.hasProperty(QTextFormat::FontPixelSize)) {
        // Pasted HTML may size text in pixels of 1/96 inch; a point is 1/72 inch.
        format.halfPoints = std::max(0, qt.intProperty(QTextFormat::FontPixelSize) * 3 / 2);
    }
    // Any weight from DemiBold up counts as bold.
    format.bold = qt.fontWeight() >= QFont::DemiBold;
    format.italic = qt.fontItalic();
    // Wavy underlines are how spelling marks look; they are no formatting of the text.
    switch (qt.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        format.underline = false;
        break;
    default:
        format.underline = true;
        break;
    }
    format.strike = qt.fontStrikeOut();
    if (qt.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        format.position = VerticalPosition::Superscript;
    } else if (qt.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        format.position = VerticalPosition::Subscript;
    }
    // A brush set explicitly to NoBrush counts as no colour at all.
    if (qt.hasProperty(QTextFormat::ForegroundBrush) && qt.foreground().style() != Qt::NoBrush) {
        format.foreground = qt.foreground().color().rgb();
    }
    if (qt.hasProperty(QTextFormat::BackgroundBrush) && qt.background().style() != Qt::NoBrush) {
        format.background = qt.background().color().rgb();
    }
    if (qt.isAnchor()) {
        // The href is stored through VisibleText::singleLine.
        format.link = VisibleText::singleLine(qt.anchorHref());
    }
    return format;
}

ParagraphFormat QtDocumentBridge::fromQt(const QTextBlockFormat& qt)
{
    ParagraphFormat format;
    // Vertical bits are masked off. When several horizontal bits are set, the first match in this
    // order wins, and left or no alignment keeps ParagraphFormat's default.
    const Qt::Alignment horizontal = qt.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify) {
        format.alignment = Alignment::Justify;
    } else if (horizontal & Qt::AlignHCenter) {
        format.alignment = Alignment::Center;
    } else if (horizontal & Qt::AlignRight) {
        format.alignment = Alignment::Right;
    }
    format.leftIndent = toTwips(qt.leftMargin());
    format.rightIndent = toTwips(qt.rightMargin());
    format.firstLineIndent = toTwips(qt.textIndent());
    format.spaceBefore = toTwips(qt.topMargin());
    format.spaceAfter = toTwips(qt.bottomMargin());
    switch (qt.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A proportional height of 150 gives 360. A zero result leaves the multiple flag off, so a
        // spacing of 0 still means none is set.
        format.lineSpacing = static_cast<int>(std::lround(qt.lineHeight() * 240.0 / 100.0));
        format.lineSpacingMultiple = format.lineSpacing != 0;
        break;
    case QTextBlockFormat::MinimumHeight:
        format.lineSpacing = toTwips(qt.lineHeight());
        break;
    case QTextBlockFormat::FixedHeight:
        // Exact heights are stored as negative values, the reverse of toQt.
        format.lineSpacing = -toTwips(qt.lineHeight());
        break;
    // Single line height and other types leave lineSpacing at its default.
    default:
        break;
    }
    return format;
}

void QtDocumentBridge::fill(QTextDocument& document, const RichDocument& rich)
{
    const bool undo = document.isUndoRedoEnabled();
    // Undo is switched off so that the load is not an undoable step; the previous setting is
    // restored at the end.
    document.setUndoRedoEnabled(false);
    document.clear();
    // All pictures are gathered first, so PictureFormat::Prepare receives every picture of the
    // document before any image format is made from one.
    std::vector<const EmbeddedPicture*> pictures;
    for (const Paragraph& paragraph : rich.paragraphs()) {
        for (const TextRun& run : paragraph.runs) {
            if (run.picture) {
                pictures.push_back(&*run.picture);
            }
        }
    }
    PictureFormat::Prepare(document, pictures);
    QTextCursor cursor(&document);
    cursor.beginEditBlock(); // one change for the layout, not one per run
    bool first = true;
    for (const Paragraph& paragraph : rich.paragraphs()) {
        const QTextBlockFormat blockFormat = toQt(paragraph.format);
        const QTextCharFormat markFormat = toQt(paragraph.mark);
        // After clear() the document holds one empty block. The first paragraph takes over its
        // formats instead of inserting a block, otherwise the document would start with an extra
        // empty paragraph.
        if (first) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(markFormat);
            first = false;
        } else {
            cursor.insertBlock(blockFormat, markFormat);
        }
        for (const TextRun& run : paragraph.runs) {
            if (run.picture) {
                QTextImageFormat format = PictureFormat::Make(document, *run.picture);
                // The run's character format is merged over the picture's image format, so
                // properties such as a link or size also apply to the image.
                format.merge(toQt(run.format));
                cursor.insertImage(format);
            } else {
                cursor.insertText(run.text, toQt(run.format));
            }
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

// Mirrors fill. Every block after the first opens a new paragraph, because a RichDocument already
// starts with one.
RichDocument QtDocumentBridge::read(const QTextDocument& document)
{
    RichDocument rich;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!first) {
            rich.paragraphs().emplace_back();
        }
        first = false;
        CharFormat mark = fromQt(block.charFormat());
        // Paragraph marks never keep a link.
        mark.link.clear();
        rich.setLastParagraphFormat(fromQt(block.blockFormat()), mark);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            if (fragment.charFormat().isImageFormat()) {
                // Pictures of ours; images of other origins (a pasted web page's) are left out.
                const std::optional<EmbeddedPicture> picture =
                    PictureFormat::Read(fragment.charFormat());
                if (picture) {
                    const CharFormat format = fromQt(fragment.charFormat());
                    // Equal neighbours share one fragment: one picture per object character.
                    for (const QChar c : fragment.text()) {
                        if (c == QChar::ObjectReplacementCharacter) {
                            rich.appendPicture(*picture, format);
                        }
                    }
                }
                // Images that PictureFormat::Read does not recognise are dropped together with
                // their characters.
                continue;
            }
            QString text;
            // Fragment text is filtered through VisibleText::append. appendText then merges it
            // with the previous run when the formats are equal.
            VisibleText::append(text, fragment.text());
            rich.appendText(text, fromQt(fragment.charFormat()));
        }
    }
    return rich;
}

} // namespace quilla::richtext
