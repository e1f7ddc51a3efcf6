/*
 * Builds the read-only preview: a heading label over a rich-text control, laid out with no margins
 * and the text taking all spare height. ShowEntry loads the stored text into the control's
 * document and then marks every place the search words occur with extra selections drawn in the
 * palette's highlight colours. ShowBanner and Clear replace the text and drop those marks, so
 * MarkedCount gives 0 after either of them.
 */
#include "entries/EntryPreview.h"

#include "controls/CCustomRichEdit.h"
#include "controls/CCustomStatic.h"
#include "richtext/RichText.h"

#include <QTextDocument>
#include <QVBoxLayout>

EntryPreview::EntryPreview(QWidget* parent)
    : QWidget(parent), m_heading(new CCustomStatic(this)), m_text(new CCustomRichEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_heading);
    layout->addWidget(m_text, 1);
    m_heading->setAccessibleName(QStringLiteral("Entry date and description"));
    m_text->setReadOnly(true);
    // The control stays read-only, but these flags still let the user select and copy text with
    // mouse or keyboard and click links.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                    Qt::LinksAccessibleByMouse);
    m_text->setAccessibleName(QStringLiteral("Entry text"));
}

EntryPreview* EntryPreview::CreateIn(QWidget* placeholder)
{
    auto* preview = new EntryPreview(placeholder);
    auto* layout = new QVBoxLayout(placeholder);
    // Zero margins let the preview fill the placeholder edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview);
    return preview;
}

void EntryPreview::ShowEntry(const QString& heading, const QString& text, const QString& found)
{
    m_heading->setText(heading);
    quilla::richtext::LoadIntoDocument(text, *m_text->document());
    // Marking runs after loading, so the found cursors point into the newly loaded document.
    Mark(found);
}

void EntryPreview::ShowBanner(const QStringList& lines)
{
    m_heading->clear();
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
    m_text->setExtraSelections({});
}

void EntryPreview::Clear()
{
    m_heading->clear();
    m_text->clear();
    m_text->setExtraSelections({});
}

QString EntryPreview::Heading() const
{
    return m_heading->text();
}

QString EntryPreview::PlainText() const
{
    return m_text->toPlainText();
}

int EntryPreview::MarkedCount() const
{
    return static_cast<int>(m_text->extraSelections().size());
}

// With no find flags the search ignores case. Each search resumes after the previous match, so
// matches never overlap: "aa" in "aaaa" is marked twice. The loop ends when find gives a null
// cursor. An empty search string leaves the list empty, which clears any old marks.
void EntryPreview::Mark(const QString& found)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (!found.isEmpty()) {
        QTextDocument* document = m_text->document();
        QTextCursor at = document->find(found, 0);
        while (!at.isNull()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = at;
            // The colours are read from the widget's palette each time the marks are made.
            mark.format.setBackground(palette().color(QPalette::Highlight));
            mark.format.setForeground(palette().color(QPalette::HighlightedText));
            marks << mark;
            at = document->find(found, at);
        }
    }
    m_text->setExtraSelections(marks);
}
