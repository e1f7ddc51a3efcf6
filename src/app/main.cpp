// Quilla: the diary suite's main program.

#include "dialogkit/ModalRunner.h"
#include "entries/EntriesModule.h"
#include "modulekit/ShellServices.h"
#include "platform/SettingsStore.h"
#include "shell/CQuillaApp.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/HelpViewer.h"

#include <QApplication>

namespace {

// The shell's windows that modules use without knowing the shell.
void InstallShellServices()
{
    // The prompt gets no session; the diary name it shows is read from the stored "shortFile"
    // setting, and cancelling yields no password at all.
    ShellServices::SetNewPasswordPrompt([](QWidget* parent) -> std::optional<NewDiaryPassword> {
        CQuillaDlgSec prompt(parent);
        prompt.SetNewPasswordMode(true);
        prompt.SetDiaryName(
            quilla::platform::SettingsStore::ReadSettingString(QStringLiteral("shortFile")));
        if (ModalRunner::Exec(prompt) != QDialog::Accepted) {
            return std::nullopt;
        }
        NewDiaryPassword typed{prompt.TypedPassword(), prompt.Questions(), prompt.Answers()};
        // Runs only after the typed password, questions and answers have been copied into typed.
        prompt.ForgetSecrets();
        return typed;
    });
    ShellServices::SetHelpOpener([](const QString& topic) { HelpViewer::ShowTopic(topic); });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    // Installed before the module registers and before the application runs, so the prompt and the
    // help opener are there whenever a module asks.
    InstallShellServices();
    RegisterEntriesModule();
    return CQuillaApp().Run();
}
