/*
 * Connects the nutrition pages' edits to NumberText. WatchNumber checks each change as it is
 * typed, TakeNumber and NumberOr0 read a value when one is needed, and PutNumber writes one back.
 * A property on each line edit keeps its last accepted text: WatchNumber restores that text and
 * PutNumber updates it. The several-line helpers cut text to a length and read or write either
 * kind of edit through one call.
 */
#include "nutrition/FormFields.h"

#include "controls/CCustomDialog.h"
#include "nutrition/NumberText.h"
#include "platform/MessageBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

using namespace quilla::platform;

namespace {

// The name of the property under which each watched edit keeps its last accepted text.
const char* const kLastText = "quillaLastNumberText";

void Prompt(QWidget* parent)
{
    MessageBox::Show(
        parent, {NumberText::Prompt(), QString(), MessageIcon::Warning, MessageButtons::Ok, false});
}

} // namespace

void FormFields::WatchNumber(CCustomDialog& page, int id, std::function<void()> changed)
{
    auto* edit = page.Control<QLineEdit>(id);
    if (edit == nullptr) {
        return;
    }
    // Seeding the property with the current text gives the first refused keystroke something to go
    // back to.
    edit->setProperty(kLastText, edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, &page,
                     [edit, changed = std::move(changed)](const QString& text) {
                         float value = 0;
                         const NumberText::Kind kind = NumberText::Read(text, value);
                         if (kind == NumberText::Kind::NotANumber) {
                             const QString last = edit->property(kLastText).toString();
                             {
                                 // Signals are blocked so that restoring the old text does not run
                                 // this handler again or call changed.
                                 const QSignalBlocker quiet(edit);
                                 edit->setText(last);
                             }
                             // The prompt opens only after the text is restored, so it appears
                             // over an edit that already holds its last good value.
                             Prompt(edit->window());
                             edit->setFocus(Qt::OtherFocusReason);
                             return;
                         }
                         // An unfinished text such as "-" or "1e" is still stored as the last text
                         // so typing can go on. Only a full number or an empty edit reaches
                         // changed.
                         edit->setProperty(kLastText, text);
                         if (kind != NumberText::Kind::Unfinished && changed) {
                             changed();
                         }
                     });
}

bool FormFields::TakeNumber(CCustomDialog& page, int id, float& value)
{
    float read = 0;
    // Only a complete number counts here; an empty edit or an unfinished text such as "1e" is
    // refused as well.
    if (NumberText::Read(page.ItemText(id), read) == NumberText::Kind::Number) {
        value = read;
        return true;
    }
    Prompt(&page);
    if (auto* edit = page.Control<QLineEdit>(id)) {
        edit->setFocus(Qt::OtherFocusReason);
        // Selecting all the text lets the user type straight over the refused text.
        edit->selectAll();
    }
    return false;
}

float FormFields::NumberOr0(const CCustomDialog& page, int id)
{
    float value = 0;
    return NumberText::Read(page.ItemText(id), value) == NumberText::Kind::Number ? value : 0.0f;
}

void FormFields::PutNumber(CCustomDialog& page, int id, float value)
{
    if (auto* edit = page.Control<QLineEdit>(id)) {
        const QString text = NumberText::Show(value);
        // The property is updated and signals are blocked, so writing a value does not trigger
        // changed, and a later refused keystroke restores this value.
        edit->setProperty(kLastText, text);
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
}

void FormFields::Limit(QPlainTextEdit* edit, int limit)
{
    if (edit == nullptr) {
        return;
    }
    QPointer<QPlainTextEdit> guarded(edit);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [guarded, limit] {
        const QString text = guarded->toPlainText();
        if (text.size() <= limit) {
            return;
        }
        QTextCursor cursor = guarded->textCursor();
        // The cursor is held at or before the limit. With a limit of 10 and the cursor at 12 after
        // a paste, it ends at 10, the end of the cut text.
        const int position = std::min(cursor.position(), limit);
        {
            // Blocking signals keeps setPlainText from running this handler again.
            const QSignalBlocker quiet(guarded.data());
            guarded->setPlainText(text.left(limit));
        }
        cursor = guarded->textCursor();
        cursor.setPosition(position);
        guarded->setTextCursor(cursor);
    });
}

QString FormFields::Text(const CCustomDialog& page, int id)
{
    // A several-line edit with that id is read directly; any other control falls back to the
    // dialog's item text, so one call serves both kinds of edit.
    if (auto* plain = page.Control<QPlainTextEdit>(id)) {
        return plain->toPlainText();
    }
    return page.ItemText(id);
}

void FormFields::SetText(CCustomDialog& page, int id, const QString& text)
{
    if (auto* plain = page.Control<QPlainTextEdit>(id)) {
        plain->setPlainText(text);
        return;
    }
    page.SetItemText(id, text);
}
