/*
 * A dialog that edits the address book. Its list shows contacts in table order, and each row's
 * value is the contact's position. Two stamps guard against a contacts table that has changed:
 * m_listStamp for the list rows and m_targetStamp for the contact loaded into the form. Selecting
 * a row loads that contact as the target, and Modify writes over the target only if its stored
 * record still equals the one loaded. Session signals refill, empty or re-enable the dialog, and
 * every write ends in RefreshList and ClearForm.
 */
#include "contacts/CQuillaDlgAddress.h"

#include "contacts/ContactLinks.h"
#include "contacts/ContactPrintout.h"
#include "contacts/ContactTable.h"
#include "contacts/ContactTransfer.h"
#include "controls/CCustomListCtrl.h"
#include "controls/ListColumnWidths.h"
#include "controls/ListRowData.h"
#include "dialogkit/TitledMessage.h"
#include "modulekit/ShellServices.h"
#include "platform/AddressOpener.h"
#include "platform/SettingsStore.h"
#include "session/DiarySession.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <algorithm>

using namespace quilla::platform;

namespace {

const QString kWidthKey = QLatin1String(ListColumnWidths::kAddressList);
// Default column widths, one per contact field, in field order.
constexpr std::array<int, ContactFields::kFieldCount> kWidths = {128, 128, 256, 84, 84,
                                                                 84,  84,  64,  64, 96};

} // namespace

CQuillaDlgAddress::CQuillaDlgAddress(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent, true), m_session(session),
      m_listStamp(session, DiaryTable::Contacts), m_targetStamp(session, DiaryTable::Contacts)
{
    m_list = CCustomListCtrl::CreateIn(CCustomDialog::Item(kList));
    m_list->setAccessibleName(QStringLiteral("Contacts"));
    m_list->SetLabelEditing(false);
    m_list->SetFullRowSelect(true);
    for (int f = 0; f < ContactFields::kFieldCount; ++f) {
        m_list->InsertColumn(f, ContactFields::Label(f), kWidths[static_cast<std::size_t>(f)]);
    }
    for (int f = 0; f < ContactFields::kFieldCount; ++f) {
        CCustomDialog::Item(kFieldIds[static_cast<std::size_t>(f)])
            ->setAccessibleName(ContactFields::Label(f));
    }
    LimitMultiLine(kAddress, ContactFields::Limit(ContactFields::kAddress));
    LimitMultiLine(kMiscellaneous, ContactFields::Limit(ContactFields::kMiscellaneous));

    OnCommand(kAdd, [this] { Add(); });
    OnCommand(kNew, [this] { ClearForm(); });
    OnCommand(kModify, [this] { Modify(); });
    OnCommand(kDelete, [this] { Delete(); });
    OnCommand(kSendEmail, [this] { SendEmail(); });
    OnCommand(kVisitWebSite, [this] { VisitWebSite(); });
    OnCommand(kPrint, [this] { Print(); });
    OnCommand(kExport, [this] { Export(); });
    OnCommand(kImport, [this] { Import(); });
    OnCommand(kHelpCommand, [] { ShellServices::ShowHelp(QStringLiteral("hlpContacts.html")); });
    // Both the main Return key and the keypad Enter key add a contact.
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Return), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Enter), kAdd);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Delete), kDelete);
    AddAccelerator(QKeySequence(Qt::Key_F1), kHelpCommand);
    // Alt+1 to Alt+5 paste the session's shortcut texts 1 to 5, since PasteShortcut passes n + 1.
    for (int n = 0; n < 5; ++n) {
        OnCommand(kPasteFirst + n, [this, n] { PasteShortcut(n); });
        AddAccelerator(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + n)),
                       kPasteFirst + n);
    }
    connect(m_list, &CCustomListCtrl::rowSelectionChanged, this,
            &CQuillaDlgAddress::OnSelectionChanged);

    connect(&m_session, &DiarySession::opened, this, &CQuillaDlgAddress::Fill);
    connect(&m_session, &DiarySession::closed, this, &CQuillaDlgAddress::Empty);
    connect(&m_session, &DiarySession::stateChanged, this, &CQuillaDlgAddress::ApplyAccess);
    connect(&m_session, &DiarySession::changed, this, [this](DiaryTable table) {
        if (table == DiaryTable::Contacts) {
            OnTableChanged();
        }
    });
    // Saved widths are kept under kWidthKey, with kWidths as the defaults.
    m_list->PersistColumnWidths(kWidthKey, kWidths);
    ApplyAccess();
}

QString CQuillaDlgAddress::SelectionGoneMessage()
{
    return QStringLiteral("The selected contact has changed since it was chosen (the address "
                          "book was sorted or changed elsewhere), so nothing was written. Please "
                          "select it again.");
}

std::int32_t CQuillaDlgAddress::Target() const
{
    // -1 whenever the target's stamp is no longer current, so a stale position is never written
    // to.
    return m_targetStamp.IsCurrent() ? m_target : -1;
}

void CQuillaDlgAddress::DropTarget()
{
    m_target = -1;
    m_targetStamp.Clear();
    ApplyAccess();
}

void CQuillaDlgAddress::ApplyAccess()
{
    const bool writable = !m_session.IsReadOnly();
    for (const int id : {kAdd, kDelete, kImport}) {
        CCustomDialog::Item(id)->setEnabled(writable);
    }
    // Modify is enabled only in a writable session with a current target.
    CCustomDialog::Item(kModify)->setEnabled(writable && Target() >= 0);
}

void CQuillaDlgAddress::OnTableChanged()
{
    // The list is rebuilt only when its stamp is stale and the session can be read.
    if (!m_listStamp.IsCurrent() && m_session.IsAvailable()) {
        RefreshList();
    }
    if (!m_targetStamp.IsCurrent()) {
        DropTarget();
    }
}

void CQuillaDlgAddress::LimitMultiLine(int id, int limit)
{
    // Multi-line fields have no length limit of their own: a longer text (typed or pasted)
    // is cut back at once, keeping the cursor where it was.
    auto* edit = Control<QPlainTextEdit>(id);
    if (edit == nullptr) {
        return;
    }
    edit->setTabChangesFocus(true); // Tab goes on to the next field, as in every other field
    connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const QString text = edit->toPlainText();
        if (text.size() <= limit) {
            return;
        }
        // Example: limit 100, with text pasted to 130 characters and the cursor at 120; the text
        // is cut to 100 and the cursor set to 100. setPlainText raises textChanged again, but the
        // text is then within the limit.
        const int position = std::min(edit->textCursor().position(), limit);
        edit->setPlainText(text.left(limit));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    });
}

void CQuillaDlgAddress::Fill()
{
    RefreshList();
    ClearForm();
}

void CQuillaDlgAddress::Empty()
{
    // m_refreshing makes OnSelectionChanged ignore the selection changes caused by deleting the
    // rows.
    m_refreshing = true;
    m_list->DeleteAllRows();
    m_refreshing = false;
    m_previousSelection.clear();
    m_listStamp.Clear();
    SetForm(ContactFields());
    DropTarget();
}

void CQuillaDlgAddress::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // The list is reloaded each time the dialog is shown.
    RefreshList();
}

ContactFields CQuillaDlgAddress::Form() const
{
    ContactFields contact;
    for (int f = 0; f < ContactFields::kFieldCount; ++f) {
        // kFieldIds maps each field index to its control, in the same order as ContactFields.
        contact[f] = ItemText(kFieldIds[static_cast<std::size_t>(f)]);
    }
    return contact;
}

void CQuillaDlgAddress::SetForm(const ContactFields& contact)
{
    for (int f = 0; f < ContactFields::kFieldCount; ++f) {
        SetItemText(kFieldIds[static_cast<std::size_t>(f)], contact[f]);
    }
}

void CQuillaDlgAddress::RefreshList()
{
    if (!m_session.IsSelected()) {
        return;
    }
    // Taken before loading, so the stamp and the rows describe the same state of the table.
    m_listStamp.Take();
    CDiaryDatabase db = m_session.Storage();
    const std::vector<ContactFields> contacts = ContactTable::Load(db);
    std::vector<ListRowData> rows;
    rows.reserve(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        ListRowData row;
        row.texts = QStringList(contacts[i].text.begin(), contacts[i].text.end());
        // The row value is the contact's position in table order, used later to read, delete,
        // print or export it.
        row.value = static_cast<int>(i);
        rows.push_back(std::move(row));
    }
    m_refreshing = true;
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllRows();
    m_list->AppendRows(std::move(rows));
    m_list->setUpdatesEnabled(true);
    m_refreshing = false;
    m_previousSelection.clear();
    // A target loaded before a change to the table is dropped along with the old rows.
    if (!m_targetStamp.IsCurrent()) {
        DropTarget();
    }
}

void CQuillaDlgAddress::OnSelectionChanged()
{
    const std::vector<int> now = m_list->GetSelectedRows();
    std::vector<int> fresh;
    // Yields the rows selected now that were not selected before; std::set_difference requires
    // both lists in ascending order.
    std::set_difference(now.begin(), now.end(), m_previousSelection.begin(),
                        m_previousSelection.end(), std::back_inserter(fresh));
    m_previousSelection = now;
    // Nothing loads during a rebuild, on a deselection, or when the rows may no longer match the
    // table.
    if (m_refreshing || fresh.empty() || !m_session.IsSelected() || !m_listStamp.IsCurrent()) {
        return;
    }
    LoadContact(fresh.front());
}

void CQuillaDlgAddress::LoadContact(int row)
{
    // Dropped first, so a failed read leaves no target and Modify stays disabled.
    DropTarget();
    const std::int32_t position = m_list->GetRowValue(row);
    CDiaryDatabase db = m_session.Storage();
    const std::optional<ContactFields> contact = ContactTable::Read(db, position);
    if (!contact) {
        SetForm(ContactFields());
        return;
    }
    m_target = position;
    // The raw record as read, compared byte for byte in Modify before anything is written.
    m_targetRecord = db.address;
    m_targetStamp.Take();
    SetForm(*contact);
    ApplyAccess();
}

void CQuillaDlgAddress::Add()
{
    if (!m_session.IsSelected()) {
        return;
    }
    {
        // The block ends db's lifetime before RefreshList opens storage again.
        CDiaryDatabase db = m_session.Storage();
        ContactTable::AddAndSort(db, {Form()});
    }
    RefreshList();
    ClearForm();
}

void CQuillaDlgAddress::ClearForm()
{
    SetForm(ContactFields());
    CCustomDialog::Item(kName)->setFocus(Qt::OtherFocusReason);
    DropTarget();
}

void CQuillaDlgAddress::Modify()
{
    if (!m_session.IsSelected()) {
        return;
    }
    {
        const ContactFields form = Form();
        const std::int32_t target = Target();
        CDiaryDatabase db = m_session.Storage();
        // Only over the contact that was loaded: never over whichever now sits there.
        if (target < 0 || !ContactTable::Read(db, target) ||
            db.address.bytes != m_targetRecord.bytes) {
            DropTarget();
            RefreshList();
            TitledMessage::Warn(this, SelectionGoneMessage());
            return;
        }
        db.address_write = form.ToRecord();
        // The table is sorted again only after a successful write.
        if (db.WriteAddress(target)) {
            db.SortAddresses();
        }
    }
    RefreshList();
    ClearForm();
}

void CQuillaDlgAddress::Delete()
{
    const std::vector<int> rows = m_list->GetSelectedRows();
    if (rows.empty()) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one address selected in "
                                                 "order to delete it!"));
        return;
    }
    // Row values are positions only while the list stamp is current, so a stale list is reloaded
    // instead of deleting by its values.
    if (!m_listStamp.IsCurrent()) {
        RefreshList();
        TitledMessage::Warn(this, QStringLiteral("The address book has changed; please select the "
                                                 "contacts to delete again."));
        return;
    }
    // The "deleteContacts" setting asks for confirmation unless it is set to something other than
    // 1 (default 1).
    const bool ask = SettingsStore::ReadSettingInt(QStringLiteral("deleteContacts"), 1) == 1;
    {
        CDiaryDatabase db = m_session.Storage();
        for (const int row : rows) {
            if (ask &&
                !TitledMessage::Ask(this, QStringLiteral("Are you sure you wish to delete %1?")
                                              .arg(m_list->GetCellText(row, 0)))) {
                // Answering No stops at this contact; those already marked are still purged below.
                break;
            }
            db.MarkAddressDeleted(m_list->GetRowValue(row));
        }
        db.PurgeAddresses();
    }
    RefreshList();
    ClearForm();
}

void CQuillaDlgAddress::SendEmail()
{
    const int row = m_list->GetSelectedRow();
    if (row < 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have an address selected in order to "
                                                 "send an e-mail!"));
        return;
    }
    const QString email = m_list->GetCellText(row, ContactFields::kEmail);
    if (email.trimmed().isEmpty()) {
        TitledMessage::Warn(this, QStringLiteral("The e-mail address is empty!"));
        return;
    }
    // The mail address is built from the cell text and refused when ContactLinks cannot make one
    // from it.
    const std::optional<QString> address = ContactLinks::MailAddress(email);
    if (!address) {
        TitledMessage::Warn(this, QStringLiteral("The e-mail address \"%1\" holds characters "
                                                 "that no e-mail address has.")
                                      .arg(email.simplified()));
        return;
    }
    AddressOpener::Open(this, *address);
}

void CQuillaDlgAddress::VisitWebSite()
{
    const int row = m_list->GetSelectedRow();
    if (row < 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have an address selected in order to "
                                                 "visit the WWW site!"));
        return;
    }
    const QString site = m_list->GetCellText(row, ContactFields::kWebSite);
    if (site.trimmed().isEmpty()) {
        TitledMessage::Warn(this, QStringLiteral("The WWW address is empty!"));
        return;
    }
    // Only addresses that ContactLinks accepts as web addresses are opened.
    const std::optional<QString> address = ContactLinks::WebAddress(site);
    if (!address) {
        TitledMessage::Warn(this, QStringLiteral("\"%1\" is not a web address: only web sites "
                                                 "(http or https) are opened.")
                                      .arg(site.simplified()));
        return;
    }
    AddressOpener::Open(this, *address);
}

void CQuillaDlgAddress::Print()
{
    if (m_list->GetRowCount() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one contact present in "
                                                 "order to print it!"));
        return;
    }
    std::vector<ContactFields> contacts;
    {
        CDiaryDatabase db = m_session.Storage();
        contacts = ContactTable::Load(db);
    }
    // Rows are in table order, so a row's number is its contact's position.
    std::vector<bool> selected(contacts.size(), false);
    // Selected rows become flags by position; a position outside the loaded table is ignored.
    for (const int row : m_list->GetSelectedRows()) {
        const int position = m_list->GetRowValue(row);
        if (position >= 0 && static_cast<std::size_t>(position) < selected.size()) {
            selected[static_cast<std::size_t>(position)] = true;
        }
    }
    ContactPrintout::Print(this, contacts, selected);
    // The column widths are read back from settings after printing, falling back to kWidths.
    ApplyColumnWidths();
}

void CQuillaDlgAddress::ApplyColumnWidths()
{
    for (int c = 0; c < ContactFields::kFieldCount; ++c) {
        m_list->SetColumnWidth(c,
                               SettingsStore::ReadSettingInt(ListColumnWidths::Name(kWidthKey, c),
                                                             kWidths[static_cast<std::size_t>(c)]));
    }
}

void CQuillaDlgAddress::Export()
{
    if (!m_session.IsSelected()) {
        return;
    }
    if (m_list->GetRowCount() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one contact present in "
                                                 "order to export it!"));
        return;
    }
    std::vector<ContactFields> contacts;
    {
        CDiaryDatabase db = m_session.Storage();
        contacts = ContactTable::Load(db);
    }
    const std::vector<int> rows = m_list->GetSelectedRows();
    // The question is asked only when some but not all contacts are selected; No or no selection
    // exports every contact.
    if (!rows.empty() && rows.size() < contacts.size() &&
        TitledMessage::Ask(this, QStringLiteral("Export only the %1 selected contacts? Choose "
                                                "No to export all %2.")
                                     .arg(rows.size())
                                     .arg(contacts.size()))) {
        std::vector<ContactFields> chosen;
        for (const int row : rows) {
            const int position = m_list->GetRowValue(row);
            if (position >= 0 && static_cast<std::size_t>(position) < contacts.size()) {
                chosen.push_back(contacts[static_cast<std::size_t>(position)]);
            }
        }
        contacts = std::move(chosen);
    }
    ContactTransfer::Export(this, contacts);
}

void CQuillaDlgAddress::Import()
{
    if (!m_session.IsSelected() || m_session.IsReadOnly()) {
        return;
    }
    // The list is rebuilt only when Import reports that it changed the table.
    if (ContactTransfer::Import(this, m_session)) {
        RefreshList();
        ClearForm();
    }
}

void CQuillaDlgAddress::PasteShortcut(int n)
{
    const QString text = m_session.ShortcutText(n + 1);
    QWidget* focus = focusWidget();
    // The text goes only into a focused field that can be edited; with any other focus nothing
    // happens.
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit != nullptr && !edit->isReadOnly()) {
        edit->insert(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus);
               plain != nullptr && !plain->isReadOnly()) {
        plain->insertPlainText(text);
    }
}
