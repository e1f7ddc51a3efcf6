#pragma once

// The hand of the end-to-end test inside a test build of the program: a local socket over
// which the test asks what is on the screen and clicks, types and presses keys the way a
// person would, addressing windows by their captions and controls by their template ids.
// It exists only in the test build; the shipped program has no such door.
//
// One request per line, fields separated by tabs; one answer line per request, "ok" or
// "error", a tab and a JSON text or a reason:
//
//     windows                        the visible top-level windows (caption, class, modal)
//     state                          the open diary and the main window's page and title
//     click    <caption> <id>        a mouse click on the control
//     type     <caption> <id> <text> the text typed into the (emptied) edit field
//     check    <caption> <id> <0|1>  a check box set by clicking it when it differs
//     type     <caption> <id> <text> also into a rich-text field (emptied)
//     write    <caption> <id> <text> the text typed at the end of a rich-text field
//     select   <caption> <id> <row>  the row of a list, report list or drop-down chosen
//     rows     <caption> <id>        the cell texts of a report list, row by row
//     cell     <caption> <id> <row> <column> <text>
//                                    an in-place edit of a report list's cell: the text
//                                    typed, or the drop-down's label of that text chosen
//     page     <caption> <index>     the page of a property sheet shown
//     key      <caption> <key>       a key pressed in the window ("F2", "Ctrl+F3", "Escape")
//     message                        the message box on the screen: its text and buttons
//     answer   <button>              a click on the message box's button with that text
//     choose   <path>                the path chosen in the file or folder dialog on the screen
//
// Actions that may open a modal window are answered first and performed at the next turn of
// the event loop, so the test keeps talking to the program while that window is open.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QWidget;

class TestDriver : public QObject
{
    Q_OBJECT
public:
    explicit TestDriver(const QString& socketPath, QObject* parent = nullptr);
    bool Listening() const;

private:
    void OnConnection();
    void OnReadable(QLocalSocket* socket);
    QString Handle(const QStringList& fields);

    static QList<QWidget*> WindowsCalled(const QString& caption);
    static QWidget* ControlOf(QWidget* window, int id);

    QLocalServer* m_server;
};
