#pragma once

// The read-only view of the selected entry under the entries list: its date, time and
// description above its main text, the words of the last search marked. It stands in the
// place the full entry viewer takes; the list window also puts the program's banner here when
// the diary has no entry left.

#include <QString>
#include <QStringList>
#include <QWidget>

class CCustomRichEdit;
class CCustomStatic;

class EntryPreview : public QWidget
{
    Q_OBJECT
public:
    explicit EntryPreview(QWidget* parent = nullptr);

    // Fills the placeholder of a dialog template.
    static EntryPreview* CreateIn(QWidget* placeholder);

    // heading: date, time and description; text: the main text as stored (rich or plain).
    void ShowEntry(const QString& heading, const QString& text, const QString& found);
    void ShowBanner(const QStringList& lines);
    void Clear();

    QString Heading() const;
    QString PlainText() const;
    // How many places the found words are marked at.
    int MarkedCount() const;
    CCustomRichEdit* TextView() const { return m_text; }

private:
    void Mark(const QString& found);

    CCustomStatic* m_heading;
    CCustomRichEdit* m_text;
};
