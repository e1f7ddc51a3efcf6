#include "app/RegisterModules.h"

#include "contacts/ContactsModule.h"
#include "controls/CCustomListCtrl.h"
#include "dialogkit/ModalRunner.h"
#include "entries/CQuillaDlgDiary.h"
#include "entries/EntriesModule.h"
#include "graph/GraphModule.h"
#include "modulekit/ShellServices.h"
#include "nutrition/NutritionModule.h"
#include "platform/SettingsStore.h"
#include "reminders/RemindersModule.h"
#include "shell/CQuillaDlg.h"
#include "shell/ModulePages.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/HelpViewer.h"
#include "toolwindows/ToolWindowsModule.h"

namespace {

// The shell's windows that modules use without knowing the shell.
void InstallShellServices()
{
    ShellServices::SetNewPasswordPrompt(
        [](QWidget* parent, DiarySession& session) -> std::optional<NewDiaryPassword> {
            CQuillaDlgSec prompt(session, parent);
            prompt.SetNewPasswordMode(true);
            prompt.SetDiaryName(session.ShortName());
            if (ModalRunner::Exec(prompt) != QDialog::Accepted) {
                return std::nullopt;
            }
            NewDiaryPassword typed{prompt.TypedPassword(), prompt.Questions(), prompt.Answers()};
            prompt.ForgetSecrets();
            return typed;
        });
    ShellServices::SetHelpOpener([](const QString& topic) { HelpViewer::ShowTopic(topic); });
    // An entry picked on another page (a point of the graph): the diary page shows it, found in
    // its list by the entry's index position (a search may have left it out of the list).
    ShellServices::SetEntryShower([](QWidget* from, int entryIndex) {
        auto* main = from != nullptr ? qobject_cast<CQuillaDlg*>(from->window()) : nullptr;
        if (main == nullptr) {
            return;
        }
        main->ShowPage(ModulePages::kDiaryPage);
        auto* diary = dynamic_cast<CQuillaDlgDiary*>(main->Pages().Page(ModulePages::kDiaryPage));
        if (diary == nullptr || main->CurrentPage() != ModulePages::kDiaryPage) {
            return;
        }
        CCustomListCtrl* list = diary->List();
        for (int row = 0; row < list->GetRowCount(); ++row) {
            if (list->GetRowValue(row) == entryIndex) {
                list->DeselectAll();
                list->SelectRow(row);
                list->EnsureVisible(row);
                main->Pages().ShowEntryOfRow(row);
                return;
            }
        }
    });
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
    RegisterGraphModule();
}
