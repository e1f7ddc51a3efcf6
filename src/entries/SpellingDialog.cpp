/*
 * Walks through the spelling mistakes of an editor's text one at a time. On each call, Next checks
 * the whole current plain text again and takes the first issue starting at or after m_from. Show
 * then fills the controls and selects the word in the editor. Every answer moves m_from, changes
 * the checker's word lists or edits the text, then calls Next, which accepts the dialog once no
 * issue is left. The constructor already runs Next while the dialog is hidden, so HasMistakes
 * tells the caller whether there is anything to show.
 */
#include "entries/SpellingDialog.h"

#include "controls/CCustomRichEdit.h"
#include "entries/SpellingSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextDocument>

using quilla::platform::SpellingIssue;

SpellingDialog::SpellingDialog(SpellingSupport& spelling, CCustomRichEdit* text, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_spelling(spelling), m_text(text)
{
    setWindowTitle(QStringLiteral("Spelling"));
    Item(kWord)->setAccessibleName(QStringLiteral("Not in dictionary"));
    Item(kChangeTo)->setAccessibleName(QStringLiteral("Change to"));
    Item(kSuggestions)->setAccessibleName(QStringLiteral("Suggestions"));
    Item(kDictionary)->setAccessibleName(QStringLiteral("Dictionary"));
    auto* dictionaries = Control<QComboBox>(kDictionary);
    dictionaries->addItems(SpellingSupport::InstalledDictionaries());
    // findText gives -1 when the current dictionary is not among the installed ones, which leaves
    // the box without a selection.
    dictionaries->setCurrentIndex(dictionaries->findText(m_spelling.Dictionary()));
    connect(dictionaries, &QComboBox::activated, this, [this, dictionaries](int) {
        // Another language: the check starts again from the top.
        if (m_spelling.UseDictionary(dictionaries->currentText())) {
            m_from = 0;
            Next();
        }
    });
    auto* suggestions = Control<QListWidget>(kSuggestions);
    connect(suggestions, &QListWidget::currentTextChanged, this, [this](const QString& choice) {
        // Clearing the list for the next word emits an empty choice, which must not blank the
        // Change to field.
        if (!choice.isEmpty()) {
            SetItemText(kChangeTo, choice);
        }
    });
    connect(suggestions, &QListWidget::itemDoubleClicked, this, [this] { Change(); });
    OnCommand(kIgnore, [this] { Ignore(); });
    OnCommand(kIgnoreAll, [this] { IgnoreAll(); });
    OnCommand(kChange, [this] { Change(); });
    OnCommand(kChangeAll, [this] { ChangeAll(); });
    OnCommand(kAdd, [this] { Add(); });
    OnCommand(kOptions, [this] {
        // Other options may pass or catch other words: look again from the word shown.
        if (m_spelling.ShowOptions(this)) {
            if (m_current) {
                m_from = m_current->start;
            }
            Next();
        }
    });
    Next();
}

QString SpellingDialog::CurrentWord() const
{
    return m_current ? ItemText(kWord) : QString();
}

void SpellingDialog::Next()
{
    // The text is checked anew each time, so the offsets already account for every change made so
    // far.
    const QString plain = m_text->document()->toPlainText();
    m_current.reset();
    for (const SpellingIssue& issue : m_spelling.Checker().CheckText(plain)) {
        if (issue.start >= m_from) {
            m_current = issue;
            break;
        }
    }
    if (!m_current) {
        // While the dialog is hidden, as during construction, it is not accepted, and HasMistakes
        // reports false.
        if (isVisible()) {
            accept();
        }
        return;
    }
    Show();
}

void SpellingDialog::Show()
{
    const QString plain = m_text->document()->toPlainText();
    const QString word = plain.mid(m_current->start, m_current->length);
    const bool doubled = m_current->kind == SpellingIssue::Kind::Doubled;
    SetItemText(kCaption,
                doubled ? QStringLiteral("Doubled word:") : QStringLiteral("Not in dictionary:"));
    SetItemText(kWord, word);
    auto* suggestions = Control<QListWidget>(kSuggestions);
    suggestions->clear();
    if (!doubled) {
        suggestions->addItems(m_spelling.Checker().Suggestions(word));
    }
    // A doubled word gets an empty replacement, so Change deletes it. Otherwise the field gets the
    // first suggestion, or the word itself when there is none.
    SetItemText(kChangeTo, doubled                    ? QString()
                           : suggestions->count() > 0 ? suggestions->item(0)->text()
                                                      : word);
    // These answers concern a dictionary word, so they are turned off for doubled words.
    Item(kIgnoreAll)->setEnabled(!doubled);
    Item(kChangeAll)->setEnabled(!doubled);
    Item(kAdd)->setEnabled(!doubled);
    // Show the word in the text behind the dialog.
    QTextCursor at(m_text->document());
    at.setPosition(static_cast<int>(m_current->start));
    at.setPosition(static_cast<int>(m_current->start + m_current->length), QTextCursor::KeepAnchor);
    m_text->setTextCursor(at);
    m_text->ensureCursorVisible();
}

void SpellingDialog::Ignore()
{
    if (m_current) {
        m_from = m_current->start + m_current->length;
        Next();
    }
}

void SpellingDialog::IgnoreAll()
{
    if (m_current) {
        // m_from stays where it is: the word now passes the check, so Next moves on to the
        // following mistake.
        m_spelling.Checker().IgnoreWord(ItemText(kWord));
        Next();
    }
}

void SpellingDialog::Add()
{
    if (m_current) {
        m_spelling.AddToPersonalDictionary(ItemText(kWord));
        Next();
    }
}

void SpellingDialog::Change()
{
    if (!m_current) {
        return;
    }
    QTextCursor at(m_text->document());
    qsizetype start = m_current->start;
    const QString replacement = ItemText(kChangeTo);
    if (m_current->kind == SpellingIssue::Kind::Doubled && replacement.isEmpty()) {
        // Removing the repeated word takes the blank before it too.
        const QString plain = m_text->document()->toPlainText();
        // Only blanks on the same line are taken. For "the the" with the issue at offset 4, start
        // moves back to 3 and " the" is removed, leaving "the".
        while (start > 0 && plain.at(start - 1).isSpace() &&
               plain.at(start - 1) != QLatin1Char('\n')) {
            --start;
        }
    }
    at.setPosition(static_cast<int>(start));
    at.setPosition(static_cast<int>(m_current->start + m_current->length), QTextCursor::KeepAnchor);
    at.insertText(replacement);
    // The search goes on right after the inserted text.
    m_from = start + replacement.size();
    Next();
}

void SpellingDialog::ChangeAll()
{
    if (!m_current) {
        return;
    }
    const QString word = ItemText(kWord);
    const QString replacement = ItemText(kChangeTo);
    QTextDocument* document = m_text->document();
    QTextCursor edit(document);
    edit.beginEditBlock();
    // Whole, case-sensitive matches are replaced inside one edit block, so a single undo reverses
    // them all. Each search starts after the previous insertion, so a replacement that contains
    // the word is not matched again.
    QTextCursor found =
        document->find(word, 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
    while (!found.isNull()) {
        found.insertText(replacement);
        found = document->find(word, found.position(),
                               QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
    }
    edit.endEditBlock();
    m_from = m_current->start + replacement.size();
    Next();
}
