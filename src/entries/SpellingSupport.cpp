/*
 * Ties a Hunspell-based SpellChecker to one rich text editor. It picks the dictionary stored in
 * the settings and adds the personal dictionary's words to the checker. When automatic checking is
 * on, it underlines mistakes through a syntax highlighter. It corrects a word right after a single
 * separator is typed, puts suggestions into the editor's context menu, and runs the spelling and
 * options dialogs. Switching dictionaries replaces the checker as a whole, carrying over the
 * options and reloading the personal words. The warning about a missing dictionary is shared by
 * every instance.
 */
#include "entries/SpellingSupport.h"

#include "controls/CCustomRichEdit.h"
#include "dialogkit/ModalRunner.h"
#include "entries/SpellingDialog.h"
#include "entries/SpellingOptionsDialog.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSyntaxHighlighter>
#include <QTextStream>
#include <QTimer>

using quilla::platform::SettingsStore;
using quilla::platform::SpellChecker;
using quilla::platform::SpellingIssue;
using quilla::platform::SpellingOptions;

namespace {

// Shared by every SpellingSupport, so the missing-dictionary warning appears once per run, until
// ForgetMissingDictionaryNotice resets it.
bool g_missingTold = false;

// Where Hunspell dictionaries are installed; the first folder holding a name wins.
const char* const kDictionaryFolders[] = {"/usr/share/hunspell", "/usr/share/myspell/dicts",
                                          "/usr/share/myspell"};

// Returns the path without extension only when both the .dic and the .aff file exist in the same
// folder, for example "/usr/share/hunspell/en_GB"; otherwise it returns an empty string.
QString DictionaryBase(const QString& name)
{
    for (const char* folder : kDictionaryFolders) {
        const QString base = QDir(QString::fromLatin1(folder)).filePath(name);
        if (QFile::exists(base + QStringLiteral(".dic")) &&
            QFile::exists(base + QStringLiteral(".aff"))) {
            return base;
        }
    }
    return {};
}

class MistakeHighlighter : public QSyntaxHighlighter
{
public:
    MistakeHighlighter(QTextDocument* document, SpellingSupport& spelling)
        : QSyntaxHighlighter(document), m_spelling(spelling)
    {
    }

protected:
    // Called for each text block with that block's text, so the issue offsets are block-relative,
    // as setFormat expects.
    void highlightBlock(const QString& text) override
    {
        QTextCharFormat mark;
        mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        mark.setUnderlineColor(Qt::red);
        for (const SpellingIssue& issue : m_spelling.Checker().CheckText(text)) {
            setFormat(static_cast<int>(issue.start), static_cast<int>(issue.length), mark);
        }
    }

private:
    SpellingSupport& m_spelling;
};

} // namespace

SpellingSupport::SpellingSupport(CCustomRichEdit* text)
    : m_text(text), m_checker(std::make_unique<SpellChecker>())
{
    // The stored dictionary is tried only when it differs from en_US and its files exist; if
    // loading it fails, m_dictionary keeps en_US.
    const QString wanted = SettingsStore::ReadSettingString(QStringLiteral("SpellingDictionary"),
                                                            QStringLiteral("en_US"));
    m_dictionary = QStringLiteral("en_US");
    if (wanted != m_dictionary && !DictionaryBase(wanted).isEmpty()) {
        UseDictionary(wanted);
    }
    connect(m_text->document(), &QTextDocument::contentsChange, this,
            &SpellingSupport::OnContentsChange);
    // The editor's own context menu is replaced by ShowContextMenu, which builds on the standard
    // one.
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowContextMenu(position); });
    // The personal words go into whichever checker is in use now; UseDictionary loads them again
    // into each new checker.
    LoadPersonalDictionary();
}

// The highlighter belongs to the text's document and goes with it.
SpellingSupport::~SpellingSupport() = default;

void SpellingSupport::ForgetMissingDictionaryNotice()
{
    g_missingTold = false;
}

void SpellingSupport::LoadOptions()
{
    m_checker->SetOptions(SpellingOptions::FromSettings());
    Rehighlight();
}

void SpellingSupport::SaveOptions() const
{
    m_checker->Options().WriteSettings();
}

void SpellingSupport::OnContentsChange(int position, int removed, int added)
{
    // Only a single typed separator ends a word worth correcting; pasted or loaded text and
    // undo steps are left as they are.
    if (m_correcting || removed != 0 || added != 1 || !m_checker->IsReady() ||
        !m_checker->Options().autoCorrect) {
        return;
    }
    QTextDocument* document = m_text->document();
    const QChar typed = document->characterAt(position);
    if (!typed.isSpace() && !typed.isPunct()) {
        return;
    }
    int start = position;
    while (start > 0 && document->characterAt(start - 1).isLetter()) {
        --start;
    }
    // No letter before the separator means there is no word to correct.
    if (start == position) {
        return;
    }
    // Changing the document from inside its own change signal is not allowed.
    QTimer::singleShot(0, this, [this, start, position] { CorrectWord(start, position); });
}

void SpellingSupport::CorrectWord(int start, int end)
{
    QTextCursor word(m_text->document());
    word.setPosition(start);
    word.setPosition(end, QTextCursor::KeepAnchor);
    const QString typed = word.selectedText();
    // The word must still be what was typed, whole.
    QTextDocument* document = m_text->document();
    // The text may have changed between the signal and the timer, so the range must still hold end
    // − start characters with no letter on either side.
    if (typed.size() != end - start || document->characterAt(start - 1).isLetter() ||
        document->characterAt(end).isLetter()) {
        return;
    }
    const QString fixed = m_checker->AutoCorrection(typed);
    // An empty result means the checker has no correction for this word.
    if (fixed.isEmpty()) {
        return;
    }
    // The flag is set around the insert so that the change signals it emits do not start another
    // correction.
    m_correcting = true;
    word.insertText(fixed); // one undo step, so Ctrl+Z brings the typed word back
    m_correcting = false;
}

bool SpellingSupport::TellIfMissing(QWidget* parent)
{
    // Returns true when no dictionary is usable, telling the caller to stop; the warning itself is
    // shown only once.
    if (m_checker->IsReady()) {
        return false;
    }
    if (!g_missingTold) {
        g_missingTold = true;
        quilla::platform::MessageBox::Warn(
            parent, QStringLiteral("Spelling cannot be checked: %1\n\nInstall a Hunspell "
                                   "dictionary (for example the package hunspell-en-us) to "
                                   "check spelling. The editor works as usual.")
                        .arg(m_checker->ErrorText()));
    }
    return true;
}

void SpellingSupport::SetAutomatic(bool on)
{
    // The request is remembered even when a missing dictionary forces highlighting off. The
    // highlighter is created with the document as its parent.
    m_automatic = on;
    if (on && TellIfMissing(m_text)) {
        on = false;
    }
    if (on && m_highlighter == nullptr) {
        m_highlighter = new MistakeHighlighter(m_text->document(), *this);
    } else if (!on && m_highlighter != nullptr) {
        delete m_highlighter;
    }
}

void SpellingSupport::Rehighlight()
{
    if (m_highlighter != nullptr) {
        // The highlighter's marks are no change of the text.
        const bool modified = m_text->document()->isModified();
        m_highlighter->rehighlight();
        m_text->document()->setModified(modified);
    }
}

bool SpellingSupport::ShowOptions(QWidget* parent)
{
    SpellingOptionsDialog options(*this, parent);
    // True only when the user leaves the options dialog with OK.
    return ModalRunner::Exec(options) == QDialog::Accepted;
}

void SpellingSupport::CheckNow(QWidget* parent)
{
    if (TellIfMissing(parent)) {
        return;
    }
    // The dialog's constructor already looks for the first mistake; when there is none, the dialog
    // is never shown.
    SpellingDialog dialog(*this, m_text, parent);
    if (!dialog.HasMistakes()) {
        quilla::platform::MessageBox::Inform(parent,
                                             QStringLiteral("The spelling check is complete."));
        return;
    }
    ModalRunner::Exec(dialog);
    // Answers given in the dialog may have ignored or added words, so the marks are redrawn.
    Rehighlight();
}

QStringList SpellingSupport::InstalledDictionaries()
{
    QStringList names;
    for (const char* folder : kDictionaryFolders) {
        const QDir dir(QString::fromLatin1(folder));
        for (const QString& file : dir.entryList({QStringLiteral("*.dic")}, QDir::Files)) {
            // chopped(4) drops ".dic". A name is listed once even when several folders hold it,
            // and only if DictionaryBase finds both of its files.
            const QString name = file.chopped(4);
            if (!names.contains(name) && !DictionaryBase(name).isEmpty()) {
                names << name;
            }
        }
    }
    names.sort();
    return names;
}

bool SpellingSupport::UseDictionary(const QString& name)
{
    const QString base = DictionaryBase(name);
    if (base.isEmpty()) {
        return false;
    }
    // The new checker is built first, so any failure leaves the current dictionary in use.
    auto checker = std::make_unique<SpellChecker>(base + QStringLiteral(".aff"),
                                                  base + QStringLiteral(".dic"));
    if (!checker->IsReady()) {
        return false;
    }
    // The options carry over and the personal words are loaded again; the chosen name is stored
    // for the next start.
    checker->SetOptions(m_checker->Options());
    m_checker = std::move(checker);
    m_dictionary = name;
    SettingsStore::WriteSettingString(QStringLiteral("SpellingDictionary"), name);
    LoadPersonalDictionary();
    Rehighlight();
    return true;
}

QString SpellingSupport::PersonalDictionaryPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("personal-dictionary.txt"));
}

void SpellingSupport::LoadPersonalDictionary()
{
    // One word per line, trimmed, with blank lines skipped; without the file there are no personal
    // words.
    QFile file(PersonalDictionaryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString word = in.readLine().trimmed();
        if (!word.isEmpty()) {
            m_checker->AddWord(word);
        }
    }
}

void SpellingSupport::AddToPersonalDictionary(const QString& word)
{
    m_checker->AddWord(word);
    const QString path = PersonalDictionaryPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile existing(path);
    QByteArray content;
    // The whole file is read, a final newline is ensured and the word is appended; a word already
    // listed is appended again.
    if (existing.open(QIODevice::ReadOnly)) {
        content = existing.readAll();
        existing.close();
    }
    if (!content.isEmpty() && !content.endsWith('\n')) {
        content += '\n';
    }
    content += word.toUtf8() + '\n';
    // QSaveFile replaces the file only on commit, and commit happens only when every byte was
    // written.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) {
        file.commit();
    }
    Rehighlight();
}

void SpellingSupport::ShowContextMenu(const QPoint& position)
{
    QMenu* menu = m_text->createStandardContextMenu(position);
    // Suggestions appear only while mistakes are being marked and a dictionary is loaded.
    if (m_highlighter != nullptr && m_checker->IsReady()) {
        QTextCursor word = m_text->cursorForPosition(position);
        word.select(QTextCursor::WordUnderCursor);
        const QString text = word.selectedText();
        if (!text.isEmpty() && !m_checker->IsCorrect(text)) {
            // The new entries go before the standard menu's first action, so they head the menu;
            // at most eight suggestions are offered.
            QAction* first = menu->actions().value(0);
            const QStringList suggestions = m_checker->Suggestions(text).mid(0, 8);
            for (const QString& suggestion : suggestions) {
                QAction* use = new QAction(suggestion, menu);
                connect(use, &QAction::triggered, this,
                        [word, suggestion]() mutable { word.insertText(suggestion); });
                menu->insertAction(first, use);
            }
            if (suggestions.isEmpty()) {
                QAction* none = new QAction(QStringLiteral("(no suggestions)"), menu);
                none->setEnabled(false);
                menu->insertAction(first, none);
            }
            QAction* ignore = new QAction(QStringLiteral("Ignore All"), menu);
            connect(ignore, &QAction::triggered, this, [this, text] {
                m_checker->IgnoreWord(text);
                Rehighlight();
            });
            QAction* add = new QAction(QStringLiteral("Add to Dictionary"), menu);
            connect(add, &QAction::triggered, this,
                    [this, text] { AddToPersonalDictionary(text); });
            menu->insertAction(first, ignore);
            menu->insertAction(first, add);
            menu->insertSeparator(first);
        }
    }
    if (m_checker->IsReady()) {
        menu->addSeparator();
        QAction* options = menu->addAction(QStringLiteral("Spelling Options..."));
        connect(options, &QAction::triggered, this, [this] { ShowOptions(m_text); });
    }
    // Listeners may add their own entries before the menu is shown.
    emit menuAboutToShow(menu, position);
    // popup does not block, and the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_text->viewport()->mapToGlobal(position));
}
