/*
 * Extends QTextEdit with formatting toggles and queries, and with copy and paste that keep
 * pictures. Every query goes through WholeSelection, which tests each fragment overlapping the
 * selection, or the typing format when nothing is selected; each toggle asks its query and merges
 * the opposite setting through Merge. Pasted or dropped data is tried in order: our own rich-text
 * type or RTF with pictures is loaded into a scratch document, passed to the paste check,
 * inserted, and its pictures made again in this document; then the picture handler; then
 * QTextEdit's default. Copying adds RTF only when the selection holds a picture, by wrapping Qt's
 * own mime data in RichMimeData.
 */
#include "controls/CCustomRichEdit.h"

#include "richtext/PictureFormat.h"
#include "richtext/RichText.h"

#include <QFileInfo>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QUrl>
#include <memory>

using quilla::richtext::PictureFormat;

namespace {

// What Qt offers for a selection, plus our rich text of it.
class RichMimeData : public QMimeData
{
public:
    // Takes over plain, which the unique_ptr deletes with this object, and keeps the RTF bytes in
    // the base QMimeData's own storage under our type.
    RichMimeData(QMimeData* plain, const QByteArray& rtf) : m_plain(plain)
    {
        setData(QString::fromLatin1(CCustomRichEdit::kRichTextType), rtf);
    }
    QStringList formats() const override
    {
        return m_plain->formats() << QString::fromLatin1(CCustomRichEdit::kRichTextType);
    }
    bool hasFormat(const QString& type) const override
    {
        return type == QLatin1String(CCustomRichEdit::kRichTextType) || m_plain->hasFormat(type);
    }

protected:
    // Our type lives in the base storage, so the base lookup finds it. A string request for
    // text/html gets the wrapped data's HTML and for any other type its plain text; other requests
    // get the wrapped data's raw bytes.
    QVariant retrieveData(const QString& type, QMetaType wanted) const override
    {
        if (type == QLatin1String(CCustomRichEdit::kRichTextType)) {
            return QMimeData::retrieveData(type, wanted);
        }
        if (wanted.id() == QMetaType::QString) {
            return type == QLatin1String("text/html") ? m_plain->html() : m_plain->text();
        }
        return m_plain->data(type);
    }

private:
    std::unique_ptr<QMimeData> m_plain;
};

// A fragment counts when it overlaps the half-open range [start, end): with a selection from 5 to
// 9, a picture at 8 of length 1 counts (8 < 9 and 9 > 5), one at 9 does not. No selection gives
// false.
bool HoldsPictures(const QTextCursor& selection)
{
    if (!selection.hasSelection()) {
        return false;
    }
    const QTextDocument* document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < end && fragment.position() + fragment.length() > start &&
                PictureFormat::IsPicture(fragment.charFormat())) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

CCustomRichEdit::CCustomRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Next to a picture the control takes the picture's format for typing; what is typed there
    // is text, and must not carry the picture's image and bytes along.
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& f) {
        // (With a selection this would format the selection: a selected picture stays one.)
        if (f.isImageFormat() && !textCursor().hasSelection()) {
            // The stripped format has no object type, so isImageFormat is false for it and this
            // handler takes no further action when the format changes again.
            setCurrentCharFormat(TextFormatOf(f));
        }
    });
}

// Copies every property except the object type and index, the ids from ImageName up to but not
// including FullWidthSelection, and all user properties; the range test depends on the order of
// Qt's QTextFormat property ids.
QTextCharFormat CCustomRichEdit::TextFormatOf(const QTextCharFormat& format)
{
    QTextCharFormat text;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const int id = it.key();
        const bool object =
            id == QTextFormat::ObjectType || id == QTextFormat::ObjectIndex ||
            (id >= QTextFormat::ImageName && id < QTextFormat::FullWidthSelection) ||
            id >= QTextFormat::UserProperty;
        if (!object) {
            text.setProperty(id, it.value());
        }
    }
    return text;
}

// Any fragment ending at start or beginning at end is skipped: with a selection from 4 to 10,
// fragments 0..4 and 10..12 are not tested. A selection no valid fragment overlaps gives true.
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
    // Weights above Medium count as bold, so DemiBold and heavier do; Medium itself does not.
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
    // A partly bold selection is not wholly bold, so it becomes bold throughout; only a wholly
    // bold one goes back to Normal.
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
    // Both toggles write the same vertical-alignment property, so turning superscript on replaces
    // any subscript, and the reverse.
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
    // A format with no family list counts as the document's default family, so unstyled text
    // compares equal to text set to that family.
    auto familyOf = [this](const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        return families.isEmpty() ? document()->defaultFont().family() : families.first();
    };
    const QString first = familyOf(currentCharFormat());
    // Compared against the current char format's family; any overlapping fragment that differs
    // gives nothing.
    const bool same =
        WholeSelection([&](const QTextCharFormat& f) { return familyOf(f) == first; });
    return same ? std::optional<QString>(first) : std::nullopt;
}

std::optional<int> CCustomRichEdit::SelectionFontSize() const
{
    auto sizeOf = [this](const QTextCharFormat& f) {
        // An unset point size reads as 0 and falls back to the document default; both sides are
        // rounded, so 10.6 and 11 count as the same size.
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
    // textCursor returns a copy, but merging a block format through it changes every block the
    // selection touches in the document.
    textCursor().mergeBlockFormat(format);
}

Qt::Alignment CCustomRichEdit::ParagraphAlignment() const
{
    // Vertical alignment flags are dropped, so only left, right, centre or justify come back.
    return textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

void CCustomRichEdit::SetLineSpacing(LineSpacing spacing)
{
    QTextBlockFormat format;
    // Any value other than Single and OneAndHalf gives 200 percent.
    const int percent = spacing == LineSpacing::Single       ? 100
                        : spacing == LineSpacing::OneAndHalf ? 150
                                                             : 200;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    // A zero bottom margin removes the space after each paragraph.
    format.setBottomMargin(0);
    textCursor().mergeBlockFormat(format);
}

std::optional<CCustomRichEdit::LineSpacing> CCustomRichEdit::ParagraphLineSpacing() const
{
    const QTextBlockFormat format = textCursor().blockFormat();
    // SingleHeight is a block's height type before any spacing is set, so untouched paragraphs
    // read as Single.
    if (format.lineHeightType() == QTextBlockFormat::SingleHeight) {
        return LineSpacing::Single;
    }
    // Other height types, such as fixed or minimum heights, match no choice.
    if (format.lineHeightType() != QTextBlockFormat::ProportionalHeight) {
        return std::nullopt;
    }
    // Rounded first, so 149.6 reads as 150; proportional heights such as 120 match no choice.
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

QStringList CCustomRichEdit::LocalPictureFiles(const QMimeData& source)
{
    // Only the suffix after the last dot is checked, case-insensitively: "Photo.JPG" matches,
    // "photo.png.zip" does not.
    static const QStringList kinds = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("jpe"),
                                      QStringLiteral("gif"),  QStringLiteral("bmp")};
    QStringList files;
    if (!source.hasUrls()) {
        return files;
    }
    for (const QUrl& url : source.urls()) {
        // URLs that are not local files are skipped.
        if (url.isLocalFile() &&
            kinds.contains(QFileInfo(url.toLocalFile()).suffix(), Qt::CaseInsensitive)) {
            files << url.toLocalFile();
        }
    }
    return files;
}

bool CCustomRichEdit::OffersPictures(const QMimeData& source)
{
    return source.hasImage() || source.hasFormat(QStringLiteral("image/png")) ||
           source.hasFormat(QStringLiteral("image/jpeg")) || !LocalPictureFiles(source).isEmpty();
}

std::optional<QString> CCustomRichEdit::RichTextOf(const QMimeData& source)
{
    // Read back as Latin-1, the encoding createMimeDataFromSelection writes it in.
    if (source.hasFormat(QLatin1String(kRichTextType))) {
        return QString::fromLatin1(source.data(QLatin1String(kRichTextType)));
    }
    // A word processor's RTF, when it brings pictures: its HTML would show them only while
    // their temporary files last, and they would not be saved.
    for (const char* type : {"text/rtf", "application/rtf", "text/richtext"}) {
        if (source.hasFormat(QLatin1String(type))) {
            const QString rtf = QString::fromLatin1(source.data(QLatin1String(type)));
            // RTF without pictures or objects gives nothing here, so the other paths take it.
            if (quilla::richtext::IsRtf(rtf) && quilla::richtext::HasPicturesOrObjects(rtf)) {
                return rtf;
            }
        }
    }
    return std::nullopt;
}

bool CCustomRichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    if (source == nullptr) {
        return false;
    }
    // Accepted when it carries rich text we read, pictures while a handler is set, or anything
    // QTextEdit takes.
    return RichTextOf(*source).has_value() || (m_pictureHandler && OffersPictures(*source)) ||
           QTextEdit::canInsertFromMimeData(source);
}

void CCustomRichEdit::insertFromMimeData(const QMimeData* source)
{
    // A read-only editor inserts nothing, whatever the data.
    if (source == nullptr || isReadOnly()) {
        return;
    }
    const std::optional<QString> rich = RichTextOf(*source);
    if (rich) {
        QTextDocument pasted;
        pasted.setDefaultFont(document()->defaultFont());
        quilla::richtext::LoadIntoDocument(*rich, pasted);
        // A refused paste returns before the cursor is touched, leaving the document unchanged.
        if (m_pasteCheck && !m_pasteCheck(pasted)) {
            return;
        }
        QTextCursor cursor = textCursor();
        // Taken before insertion: insertFragment replaces the selection, so the inserted text
        // begins here and the cursor ends after it.
        const int start = cursor.selectionStart();
        cursor.insertFragment(QTextDocumentFragment(&pasted));
        // The pictures' images belong to the document they are shown in.
        for (QTextBlock block = document()->findBlock(start);
             block.isValid() && block.position() <= cursor.position(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const auto picture = PictureFormat::Read(it.fragment().charFormat());
                if (picture) {
                    PictureFormat::Make(*document(), *picture);
                }
            }
        }
        // Moves the editor's cursor to the end of the pasted text.
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // A handler that returns false lets the data fall through to QTextEdit's default paste.
    if (m_pictureHandler && OffersPictures(*source) && m_pictureHandler(*source)) {
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* CCustomRichEdit::createMimeDataFromSelection() const
{
    QMimeData* plain = QTextEdit::createMimeDataFromSelection();
    const QTextCursor selection = textCursor();
    // Without a picture in the selection Qt's own data is returned unchanged.
    if (plain == nullptr || !HoldsPictures(selection)) {
        return plain;
    }
    QTextDocument copy;
    copy.setDefaultFont(document()->defaultFont());
    // The selection is copied into a scratch document with the editor's default font and turned
    // into RTF as Latin-1 bytes; RichMimeData takes over plain.
    QTextCursor(&copy).insertFragment(selection.selection());
    return new RichMimeData(plain, quilla::richtext::ToRtf(copy).toLatin1());
}
