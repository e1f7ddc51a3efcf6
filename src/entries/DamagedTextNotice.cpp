/*
 * Lays a label over a text control and, when TextCheck finds a stored text damaged, fills it with
 * a heading and details and shrinks the control below it. Review either shows the notice and
 * returns the readable part, or withdraws it and returns the stored text unchanged. Withdraw puts
 * back the geometry and accessible description that Review saved when it first showed; m_showing
 * keeps a later Review from saving the already shrunk ones.
 */
#include "entries/DamagedTextNotice.h"

#include "richtext/RichText.h"
#include "richtext/TextCheck.h"
#include "storage/EntryTextCheck.h"

DamagedTextNotice::DamagedTextNotice(QWidget* text, bool editing)
    : QLabel(text->parentWidget()), m_text(text), m_editing(editing)
{
    setObjectName(QStringLiteral("damagedTextNotice"));
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setFrameShape(QFrame::Box);
    setMargin(4);
    // The skin's text colours: never a white strip under a dark skin.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setAccessibleName(QString::fromLatin1(kHeading));
    hide();
}

QString DamagedTextNotice::Review(const QString& stored, int which)
{
    const std::optional<quilla::richtext::TextDamage> damage =
        quilla::richtext::TextCheck::Find(stored);
    if (!damage) {
        Withdraw();
        return stored;
    }
    const QString readable = quilla::richtext::TextCheck::Readable(stored);
    QString detail =
        QStringLiteral("Its %1 %2. ")
            .arg(QString::fromStdString(quilla::storage::EntryTextName(which)), damage->what);
    // Whitespace alone counts as nothing readable.
    if (quilla::richtext::PlainText(readable).trimmed().isEmpty()) {
        detail += QStringLiteral("Nothing of it can be read, so nothing of it is shown.");
    } else {
        detail += QStringLiteral("Only what can still be read of it is shown.");
    }
    if (m_editing) {
        detail += QStringLiteral(" If you change it, that is what is saved; left unchanged, the "
                                 "stored text stays as it is.");
    }
    // The detail is escaped because the label shows rich text.
    setText(QStringLiteral("<b>%1</b><br>%2")
                .arg(QString::fromLatin1(kHeading), detail.toHtmlEscaped()));
    setAccessibleDescription(detail);
    // Saved only on first showing; a second Review while shown would otherwise save the shrunk
    // place and the amended description.
    if (!m_showing) {
        m_place = m_text->geometry();
        m_description = m_text->accessibleDescription();
    }
    // Told also to whoever reaches the text itself with a screen reader.
    m_text->setAccessibleDescription(QString::fromLatin1(kHeading) + QStringLiteral(". ") + detail);

    // The notice takes the height it needs for the width, at most half the place: in a 400 x 300
    // place, a wanted 180 becomes 150 and the text starts 152 lower, keeping its bottom edge.
    const int height = std::min(heightForWidth(m_place.width()), m_place.height() / 2);
    setGeometry(m_place.x(), m_place.y(), m_place.width(), height);
    m_text->setGeometry(m_place.adjusted(0, height + 2, 0, 0));
    m_showing = true;
    show();
    // Raised so the label draws above the text control.
    raise();
    return readable;
}

void DamagedTextNotice::Withdraw()
{
    // Nothing to restore unless Review showed the notice.
    if (!m_showing) {
        return;
    }
    m_showing = false;
    hide();
    m_text->setGeometry(m_place);
    m_text->setAccessibleDescription(m_description);
}
