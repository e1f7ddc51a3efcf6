#pragma once

// A diary in a temporary folder selected as the open diary, every platform seam on and the
// nested modal windows run by scripts.

#include "DiaryFixture.h"
#include "controls/CCustomDialog.h"
#include "dialogkit/ModalRunner.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class DialogTest : public DiaryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An entry with the password, the reset questions (question, answer pairs) and texts.
    void AddSecuredEntry(std::int64_t date, const std::string& password,
                         const std::array<std::pair<std::string, std::string>, 3>& questions,
                         const std::string& mainText, const std::string& extra = {});
    // Three entries with the password "secret", one reset question "Pet?" / "Rex".
    void AddThreeEntries();

    // Points an entry's main text past the end of the text file, as a damaged index would.
    static void PointTextPastTheEnd(const std::string& indexPath, int entry);

    // Texts of the message boxes shown so far.
    static QStringList Messages();
    static void ClearMessages();

    // Queues a script for the next modal window, typed as the window it expects.
    template <class Window> static void Next(std::function<void(Window&)> script)
    {
        ModalRunner::QueueScript([script](QDialog& dialog) {
            auto* window = dynamic_cast<Window*>(&dialog);
            ASSERT_NE(window, nullptr)
                << "another window opened: " << dialog.windowTitle().toStdString();
            script(*window);
        });
    }

    static void Set(CCustomDialog& dialog, int id, const QString& text)
    {
        dialog.SetItemText(id, text);
    }
    static QLineEdit* Edit(CCustomDialog& dialog, int id) { return dialog.Control<QLineEdit>(id); }

    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    // The diary of the folder, selected but not open (its password not given).
    DiarySession session;
};
