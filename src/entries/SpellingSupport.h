#pragma once

// Spelling on the entry editor's text: the options kept in the settings, underlining of the
// misspelled and doubled words as the user types (with suggestions on the context menu) and
// the check of the whole text in a dialog. A missing dictionary is told once per run; the
// editor works on without spelling.

#include "platform/SpellChecker.h"

#include <QObject>
#include <QPointer>
#include <memory>

class CCustomRichEdit;
class QMenu;
class QSyntaxHighlighter;
class QWidget;

class SpellingSupport : public QObject
{
    Q_OBJECT
public:
    explicit SpellingSupport(CCustomRichEdit* text);
    ~SpellingSupport() override;

    // The options of the settings ("CaseSensitive", "CatchDoubledWords", ...).
    void LoadOptions();
    void SaveOptions() const;
    quilla::platform::SpellChecker& Checker() { return *m_checker; }
    bool IsReady() const { return m_checker->IsReady(); }

    // Underlining as the user types.
    void SetAutomatic(bool on);
    bool Automatic() const { return m_automatic; }
    void Rehighlight();

    // The options window; true when the user changed them with OK.
    bool ShowOptions(QWidget* parent);

    // The whole text, word by word, in the spelling dialog.
    void CheckNow(QWidget* parent);

    // The personal dictionary in the user's data folder: words added with "Add".
    static QString PersonalDictionaryPath();
    void AddToPersonalDictionary(const QString& word);

    // The Hunspell dictionaries installed on the system ("en_US", "de_DE", ...), and the one in
    // use (the setting "SpellingDictionary", en_US by default).
    static QStringList InstalledDictionaries();
    QString Dictionary() const { return m_dictionary; }
    // Switches to another installed dictionary and keeps it in the settings.
    bool UseDictionary(const QString& name);

    // Tests: the "no dictionary" message goes out again.
    static void ForgetMissingDictionaryNotice();

signals:
    // The text's context menu is about to show at `position` (viewport coordinates): others
    // may add their items.
    void menuAboutToShow(QMenu* menu, const QPoint& position);

private:
    bool TellIfMissing(QWidget* parent);
    void LoadPersonalDictionary();
    void ShowContextMenu(const QPoint& position);
    // Auto-correction of the word just ended by a typed space or punctuation mark.
    void OnContentsChange(int position, int removed, int added);
    void CorrectWord(int start, int end);

    CCustomRichEdit* m_text;
    std::unique_ptr<quilla::platform::SpellChecker> m_checker;
    QPointer<QSyntaxHighlighter> m_highlighter;
    bool m_automatic = false;
    bool m_correcting = false;
    QString m_dictionary;
};
