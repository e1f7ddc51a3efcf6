/*
 * Serves test requests over a local socket. The constructor listens at the given path, and
 * OnConnection connects each new client's readyRead to OnReadable. OnReadable splits every
 * complete line on tabs, passes the fields to Handle and writes back the one answer line that Ok
 * or Error builds. Handle first answers the requests that need no window (windows, state, message,
 * answer, choose). For the rest it finds the visible top-level windows by caption with
 * WindowsCalled, and for every request but page and key it also finds a visible control by id with
 * ControlOf. Clicks, file choices and key presses go through Later, so the answer is written
 * before any modal window they open starts its own loop.
 */
#include "TestDriver.h"

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomPropertySheet.h"
#include "controls/CCustomTitleBar.h"
#include "controls/ControlId.h"
#include "shell/CQuillaApp.h"
#include "shell/CQuillaDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Builds a success answer: "ok", a tab, then the value as compact JSON, which has no line breaks
// and so fits on the single answer line; anything that is neither an object nor an array,
// including the default empty value, gives "ok" and a bare tab.
QString Ok(const QJsonValue& value = {})
{
    if (value.isObject()) {
        return QStringLiteral("ok\t") +
               QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    if (value.isArray()) {
        return QStringLiteral("ok\t") +
               QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    }
    return QStringLiteral("ok\t");
}

// The reason follows the tab as plain text, not JSON.
QString Error(const QString& reason)
{
    return QStringLiteral("error\t") + reason;
}

// Removes every '&', so a button shown as "&Yes" compares equal to the "Yes" a test sends.
QString WithoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The first visible message box in the order QApplication lists top-level widgets; null when none
// is showing.
QMessageBox* VisibleMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// The same search as VisibleMessageBox, but for the file dialog that the "choose" request fills
// in.
QFileDialog* VisibleFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget);
            dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The report list of a control: the list itself, or the one filling a template's placeholder.
CCustomListCtrl* ReportListOf(QWidget* control)
{
    if (auto* list = qobject_cast<CCustomListCtrl*>(control)) {
        return list;
    }
    // Otherwise the first CCustomListCtrl found anywhere below the control (findChild searches
    // recursively), or null, which every caller checks.
    return control->findChild<CCustomListCtrl*>();
}

// Runs the action once the answer has gone out.
void Later(QObject* context, std::function<void()> action)
{
    // A zero-delay single shot queues the action for the next event-loop turn. OnReadable writes
    // the answer before control returns to the loop, so the test gets its reply even if the action
    // then blocks inside a modal dialog. If the context object is destroyed first, the queued
    // action is dropped.
    QTimer::singleShot(0, context, std::move(action));
}

} // namespace

TestDriver::TestDriver(const QString& socketPath, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    // Only the current user may connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Removes a socket file left at the same path, which would otherwise make listen fail.
    QLocalServer::removeServer(socketPath);
    // Success is reported by Listening rather than by the constructor.
    m_server->listen(socketPath);
    connect(m_server, &QLocalServer::newConnection, this, &TestDriver::OnConnection);
}

bool TestDriver::Listening() const
{
    return m_server->isListening();
}

void TestDriver::OnConnection()
{
    // Takes every pending connection, so clients that arrive before the signal is handled are all
    // served; each socket is read on its own and deletes itself once it disconnects.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestDriver::OnReadable(QLocalSocket* socket)
{
    // Only complete lines are handled, and a partial line waits in the buffer until more data
    // arrives; chopped(1) drops the newline that canReadLine guarantees, and each answer is
    // flushed at once, so replies come back in request order.
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
        const QString answer = Handle(line.split(QLatin1Char('\t')));
        socket->write(answer.toUtf8() + '\n');
        socket->flush();
    }
}

// Exact, case-sensitive caption match over the visible top-level windows; several may match, in
// the order QApplication returns them.
QList<QWidget*> TestDriver::WindowsCalled(const QString& caption)
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == caption) {
            windows << widget;
        }
    }
    return windows;
}

// Asks CCustomDialog::Item first and takes the result only if it is visible. Otherwise it falls
// back to any visible descendant whose ControlId matches, which covers controls on embedded pages.
// Returns null when neither search finds a visible control.
QWidget* TestDriver::ControlOf(QWidget* window, int id)
{
    if (auto* dialog = qobject_cast<CCustomDialog*>(window)) {
        if (QWidget* item = dialog->Item(id); item != nullptr && item->isVisible()) {
            return item;
        }
    }
    // Controls of the pages embedded in the window: the one on the screen.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    // The first visible match in findChildren order wins, so controls with the same id on hidden
    // pages are passed over.
    for (QWidget* child : children) {
        if (ControlId::Of(child) == id && child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

QString TestDriver::Handle(const QStringList& fields)
{
    // value() gives an empty string for a missing field, so a short request falls through to the
    // matching error instead of reading past the list.
    const QString command = fields.value(0);
    if (command == QLatin1String("windows")) {
        QJsonArray windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) {
                continue;
            }
            // modal compares each window with activeModalWidget, so at most one listed window is
            // marked modal.
            windows.append(QJsonObject{
                {"caption", widget->windowTitle()},
                {"class", QString::fromLatin1(widget->metaObject()->className())},
                {"modal", widget == QApplication::activeModalWidget()},
            });
        }
        return Ok(windows);
    }
    if (command == QLatin1String("state")) {
        CQuillaApp* application = CQuillaApp::Current();
        CQuillaDlg* main = application != nullptr ? application->MainWindow() : nullptr;
        QJsonObject state{{"shortcuts", app::MainShortcutsEnabled}};
        // Session fields are added only when both the application and its main window exist;
        // otherwise the answer holds just the shortcuts flag.
        if (main != nullptr) {
            const DiarySession& session = main->Session();
            state.insert("path", session.Path());
            state.insert("extLoc", session.ExtLoc());
            state.insert("loaded", session.IsOpen());
            state.insert("needsPassword", session.NeedsPassword());
            state.insert("firstPromptClosed", session.FirstPromptClosed());
            state.insert("readOnly", session.IsReadOnly());
            state.insert("page", main->CurrentPage());
            state.insert("visible", main->isVisible());
            // The title is empty when the main window has no title strip.
            state.insert("title",
                         main->TitleStrip() != nullptr ? main->TitleStrip()->text() : QString());
        }
        return Ok(state);
    }
    if (command == QLatin1String("message")) {
        QMessageBox* box = VisibleMessageBox();
        if (box == nullptr) {
            return Error(QStringLiteral("no message box"));
        }
        QJsonArray buttons;
        for (QAbstractButton* button : box->buttons()) {
            // Texts are reported without mnemonic marks, so a test can send one back unchanged in
            // an "answer" request.
            buttons.append(WithoutMnemonic(button->text()));
        }
        return Ok(QJsonObject{
            {"text", box->text()}, {"caption", box->windowTitle()}, {"buttons", buttons}});
    }
    if (command == QLatin1String("answer")) {
        QMessageBox* box = VisibleMessageBox();
        if (box == nullptr) {
            return Error(QStringLiteral("no message box"));
        }
        for (QAbstractButton* button : box->buttons()) {
            // The first button whose text matches the second field is clicked on the next loop
            // turn, so the reply goes out before the box closes.
            if (WithoutMnemonic(button->text()) == fields.value(1)) {
                Later(button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
                return Ok();
            }
        }
        return Error(QStringLiteral("no button ") + fields.value(1));
    }
    if (command == QLatin1String("choose")) {
        QFileDialog* dialog = VisibleFileDialog();
        if (dialog == nullptr) {
            return Error(QStringLiteral("no file dialog"));
        }
        const QString path = fields.value(1);
        Later(dialog, [dialog, path] {
            // The path typed into the file name box, then Enter, as a person would.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                return;
            }
            name->setFocus(Qt::OtherFocusReason);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        return Ok();
    }

    // Every remaining request names a window by the caption in the second field; an unknown or
    // hidden caption ends the request here.
    const QList<QWidget*> windows = WindowsCalled(fields.value(1));
    if (windows.isEmpty()) {
        return Error(QStringLiteral("no window called ") + fields.value(1));
    }
    if (command == QLatin1String("page")) {
        for (QWidget* window : windows) {
            if (auto* sheet = qobject_cast<CCustomPropertySheet*>(window)) {
                // Only the first property sheet among the windows with that caption is used. The
                // third field is the page index, and a non-numeric value reads as 0.
                return sheet->SetActivePage(fields.value(2).toInt())
                           ? Ok()
                           : Error(QStringLiteral("the page was not shown"));
            }
        }
        return Error(QStringLiteral("not a property sheet"));
    }
    if (command == QLatin1String("key")) {
        // Parses key text such as "Ctrl+F3"; only the first combination of a multi-key sequence is
        // pressed.
        const QKeySequence keys = QKeySequence::fromString(fields.value(2));
        if (keys.isEmpty()) {
            return Error(QStringLiteral("no such key ") + fields.value(2));
        }
        const QKeyCombination combination = keys[0];
        QWidget* window = windows.constFirst();
        // The key goes to the focus widget of the first matching window, or to the window itself
        // when nothing in it has focus.
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        Later(target, [target, combination] {
            QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        });
        return Ok();
    }
    // Two windows may share a caption (the splash, while it shrinks away, and the main
    // window): the control decides which one is meant.
    bool numeric = false;
    // A non-numeric id leaves numeric false, so no window yields a control and the request ends
    // with the "no control" error.
    const int id = fields.value(2).toInt(&numeric);
    QWidget* control = nullptr;
    for (QWidget* window : windows) {
        control = numeric ? ControlOf(window, id) : nullptr;
        if (control != nullptr) {
            break;
        }
    }
    if (control == nullptr) {
        return Error(QStringLiteral("no control %1 on the screen in %2")
                         .arg(fields.value(2), fields.value(1)));
    }
    if (command == QLatin1String("click")) {
        Later(control, [control] { QTest::mouseClick(control, Qt::LeftButton); });
        return Ok();
    }
    if (command == QLatin1String("type") || command == QLatin1String("write")) {
        if (auto* rich = qobject_cast<QTextEdit*>(control)) {
            rich->setFocus(Qt::OtherFocusReason);
            // "type" empties the field with select-all and Delete before typing; "write" only
            // moves to the end, and only when the cursor is not already there.
            if (command == QLatin1String("type")) {
                rich->selectAll();
                QTest::keyClick(rich, Qt::Key_Delete);
            } else if (!rich->textCursor().atEnd()) {
                // Only when needed: moving the cursor forgets a format chosen for what follows.
                rich->moveCursor(QTextCursor::End);
            }
            // keyClicks sends one key event per character, so the field's own key handling runs as
            // it would for a person typing.
            QTest::keyClicks(rich, fields.value(3));
            return Ok();
        }
        // Appending is offered for rich text only; a plain edit field can only be replaced with
        // "type".
        if (command == QLatin1String("write")) {
            return Error(QStringLiteral("not a rich-text field"));
        }
        auto* edit = qobject_cast<QLineEdit*>(control);
        if (edit == nullptr) {
            return Error(QStringLiteral("not an edit field"));
        }
        const QString text = fields.value(3);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Reads the field back; if the field holds anything other than the text sent, the error
        // names what it holds.
        return edit->text() == text ? Ok()
                                    : Error(QStringLiteral("the field took ") + edit->text());
    }
    if (command == QLatin1String("check")) {
        auto* box = qobject_cast<QAbstractButton*>(control);
        if (box == nullptr || !box->isCheckable()) {
            return Error(QStringLiteral("not a check box"));
        }
        // Clicks only when the current state differs from the wanted one ("1" means checked,
        // anything else unchecked), so repeating a request leaves the state as it is.
        if (box->isChecked() != (fields.value(3) == QLatin1String("1"))) {
            QTest::mouseClick(box, Qt::LeftButton);
        }
        return Ok();
    }
    if (command == QLatin1String("select")) {
        const int row = fields.value(3).toInt();
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if (row < 0 || row >= combo->count()) {
                return Error(QStringLiteral("no such row"));
            }
            combo->setCurrentIndex(row);
            // setCurrentIndex never emits activated, which Qt sends only on user interaction, so
            // it is emitted here for the code that listens to it.
            emit combo->activated(row);
            return Ok();
        }
        if (auto* report = ReportListOf(control)) {
            // As a plain click does: that row alone.
            report->DeselectAll();
            return report->SelectRow(row) ? Ok() : Error(QStringLiteral("no such row"));
        }
        auto* list = qobject_cast<QListWidget*>(control);
        if (list == nullptr) {
            return Error(QStringLiteral("not a list"));
        }
        list->setCurrentRow(row);
        return Ok();
    }
    if (command == QLatin1String("rows")) {
        auto* report = ReportListOf(control);
        if (report == nullptr) {
            return Error(QStringLiteral("not a report list"));
        }
        QJsonArray rows;
        // Each row becomes an array of its cell texts in column order, so the answer is an array
        // of arrays.
        for (int r = 0; r < report->GetRowCount(); ++r) {
            QJsonArray cells;
            for (int c = 0; c < report->GetColumnCount(); ++c) {
                cells.append(report->GetCellText(r, c));
            }
            rows.append(cells);
        }
        return Ok(rows);
    }
    if (command == QLatin1String("cell")) {
        // An in-place edit as a person makes it: the row selected, a click on the cell, the
        // text typed or the label chosen, then Enter.
        auto* report = ReportListOf(control);
        if (report == nullptr) {
            return Error(QStringLiteral("not a report list"));
        }
        const int row = fields.value(3).toInt();
        const int column = fields.value(4).toInt();
        const QString text = fields.value(5);
        // Clears any earlier selection so that only the target row is selected when the cell is
        // clicked.
        report->DeselectAll();
        if (!report->SelectRow(row)) {
            return Error(QStringLiteral("no such row"));
        }
        // The click lands at the centre of the cell in viewport coordinates; ActiveEditor is read
        // straight after it, without a turn of the event loop, so the editor has to open during
        // the click itself.
        QTest::mouseClick(report->viewport(), Qt::LeftButton, {},
                          report->CellRect(row, column).center());
        QWidget* editor = report->ActiveEditor();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The label must match exactly and with the same case; if none does, the request fails
            // before anything is committed.
            const int index = combo->findText(text);
            if (index < 0) {
                return Error(QStringLiteral("no label ") + text);
            }
            combo->setCurrentIndex(index);
            emit combo->activated(index);
            QTest::keyClick(combo, Qt::Key_Return);
        } else {
            return Error(QStringLiteral("no edit or drop-down opened on the cell"));
        }
        // The cell is read back after Enter, so an edit the list rejects or changes comes back as
        // an error naming what the cell holds.
        return report->GetCellText(row, column) == text
                   ? Ok()
                   : Error(QStringLiteral("the cell took ") + report->GetCellText(row, column));
    }
    return Error(QStringLiteral("unknown request ") + command);
}
