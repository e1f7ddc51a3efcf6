#include "app/RegisterModules.h"

#include "contacts/ContactsModule.h"
#include "dialogkit/ModalRunner.h"
#include "entries/EntriesModule.h"
#include "modulekit/ShellServices.h"
#include "nutrition/NutritionModule.h"
#include "platform/SettingsStore.h"
#include "reminders/RemindersModule.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/HelpViewer.h"
#include "toolwindows/ToolWindowsModule.h"

namespace {

// The shell's windows that modules use without knowing the shell.
void InstallShellServices()
{
    ShellServices::SetNewPasswordPrompt([](QWidget* parent) -> std::optional<NewDiaryPassword> {
        CQuillaDlgSec prompt(parent);
        prompt.SetNewPasswordMode(true);
        prompt.SetDiaryName(
            quilla::platform::SettingsStore::ReadSettingString(QStringLiteral("shortFile")));
        if (ModalRunner::Exec(prompt) != QDialog::Accepted) {
            return std::nullopt;
        }
        NewDiaryPassword typed{prompt.TypedPassword(), prompt.Questions(), prompt.Answers()};
        prompt.ForgetSecrets();
        return typed;
    });
    ShellServices::SetHelpOpener([](const QString& topic) { HelpViewer::ShowTopic(topic); });
}

} // namespace

// One line per module, each calling the registration function that its folder offers.
// A module that is not registered here shows as a placeholder page or an empty drawer.
void RegisterModules()
{
    InstallShellServices();
    RegisterEntriesModule();
    RegisterRemindersModule();
    RegisterToolWindowsModule();
    RegisterContactsModule();
    RegisterNutritionModule();
}
