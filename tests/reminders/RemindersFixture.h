#pragma once

// A diary in a temporary folder selected and opened as the main window would have it, every
// platform seam on, the clock fixed, and nested modal windows run by scripts.

#include "DiaryFixture.h"
#include "controls/CCustomDialog.h"
#include "dialogkit/ModalRunner.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class RemindersFixture : public DiaryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a reminder to the diary's table.
    void AddReminder(std::uint8_t interval, const QDateTime& date, const QDateTime& time,
                     std::uint8_t weekday, const std::string& text);
    std::vector<ReminderRecord> Table();
    // Puts a shortcut text (1 to 5) into the diary's configuration and has the session read it.
    void SetShortcutText(int k, const std::string& text);

    static QStringList Messages();
    // Every control that takes the keyboard focus and has no accessible name.
    static QStringList UnnamedFocusable(QWidget& window);

    template <class Window> static void Next(std::function<void(Window&)> script)
    {
        ModalRunner::QueueScript([script](QDialog& dialog) {
            auto* window = dynamic_cast<Window*>(&dialog);
            ASSERT_NE(window, nullptr) << "another window opened";
            script(*window);
        });
    }

    // Wednesday 10 March 2027, 10:00 local time.
    static QDateTime Now() { return QDateTime(QDate(2027, 3, 10), QTime(10, 0)); }

    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    // The diary of the folder, open.
    DiarySession session;
};
