/*
 * Shared plumbing for the per-diary option pages: subclasses register their graph rows and
 * parameter groups by control id, and this base moves them between the controls, the working
 * DiaryConfig copy and the diary's graph settings. Graph rows are read from the diary each time a
 * page becomes active and written back on every leave after the first. Group values go through
 * TakeGroup into m_config and reach a stored record only when ApplyTo or CopyGroup copies them.
 * The text helpers give an empty string or do nothing when an id has no line edit, and each check
 * helper refuses with a warning and moves the focus.
 */
#include "options/CQuillaPPOptionsDiaryPage.h"

#include "controls/CColorButton.h"
#include "platform/MessageBox.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using quilla::platform::MessageBox;

namespace {

// Unpacks a stored colour with red in bits 0-7, green in bits 8-15 and blue in bits 16-23; for
// example 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, and any higher bits are ignored.
QColor FromColourRef(std::uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

std::uint32_t ToColourRef(const QColor& colour)
{
    // Alpha is dropped; only the three channels are passed on, in red, green, blue order.
    return QuillaRgb(static_cast<std::uint8_t>(colour.red()),
                     static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue()));
}

} // namespace

CQuillaPPOptionsDiaryPage::CQuillaPPOptionsDiaryPage(int templateId, DiarySession& session,
                                                     const DiaryConfig& config, bool configRead,
                                                     QWidget* parent)
    : CCustomPropertyPage(templateId, SkinBackground::kBackAll, parent), m_config(config),
      m_configRead(configRead), m_session(session)
{
}

void CQuillaPPOptionsDiaryPage::ApplyTo(DiaryConfig&) const
{
}

void CQuillaPPOptionsDiaryPage::AddGraphRow(int check, int colour, int type, int width, int series,
                                            bool fibro)
{
    // Rows keep insertion order, and ShowGraphRows and StoreGraphRows walk them in that order; a
    // row added twice is shown and stored twice.
    m_rows.push_back({check, colour, type, width, series, fibro});
}

bool CQuillaPPOptionsDiaryPage::OnSetActive()
{
    // The subclass hook runs before the rows are refreshed. The rows are read again on every
    // activation, so a change another page stored to the graph settings shows here.
    BecomeActive();
    ShowGraphRows();
    return true;
}

bool CQuillaPPOptionsDiaryPage::OnKillActive()
{
    if (!m_leftOnce) {
        // The sheet's opening cycle: nothing has been changed yet.
        m_leftOnce = true;
        return true;
    }
    // The rows are stored before a refused value keeps the page in front.
    const bool taken = CheckGraphWidths() && TakeValues();
    StoreGraphRows();
    return taken;
}

void CQuillaPPOptionsDiaryPage::ShowGraphRows()
{
    // With no diary selected the controls keep whatever they show.
    if (!m_session.IsSelected()) {
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    if (!db.ReadGraphConfig()) {
        return;
    }
    const GraphConfig& graph = db.graph_config;
    for (const GraphRow& row : m_rows) {
        const SeriesStyle style =
            row.fibro ? graph.FibroSeries(row.series) : graph.DiarySeries(row.series);
        SetChecked(row.check, style.visible);
        if (auto* button = Control<CColorButton>(row.colour)) {
            button->SetColour(FromColourRef(style.colour));
        }
        // Type and width go together: a row with type 0 never touches its width edit either.
        if (row.type != 0) {
            if (auto* combo = Control<QComboBox>(row.type)) {
                // A stored type above SeriesStyle::Point matches no entry, so the combo shows no
                // selection (-1).
                combo->setCurrentIndex(style.type <= SeriesStyle::Point ? style.type : -1);
            }
            SetText(row.width, QString::asprintf("%d", style.width));
        }
    }
    if (m_backgroundButton != 0) {
        if (auto* button = Control<CColorButton>(m_backgroundButton)) {
            button->SetColour(FromColourRef(graph.Background()));
        }
    }
}

void CQuillaPPOptionsDiaryPage::StoreGraphRows()
{
    // Read-only or with no diary, the rows are shown but never written.
    if (!m_session.IsSelected() || m_session.IsReadOnly()) {
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    if (!db.ReadGraphConfig()) {
        return;
    }
    GraphConfig& graph = db.graph_config;
    for (const GraphRow& row : m_rows) {
        // Starting from the stored style keeps every field the row has no working control for; a
        // missing colour button leaves the stored colour.
        SeriesStyle style =
            row.fibro ? graph.FibroSeries(row.series) : graph.DiarySeries(row.series);
        style.visible = IsChecked(row.check);
        if (auto* button = Control<CColorButton>(row.colour)) {
            style.colour = ToColourRef(button->Colour());
        }
        if (row.type != 0) {
            // An empty selection (index -1) keeps the stored type.
            if (auto* combo = Control<QComboBox>(row.type); combo && combo->currentIndex() >= 0) {
                style.type = static_cast<std::uint8_t>(combo->currentIndex());
            }
            bool ok = false;
            // Trimmed before parsing: " 3 " gives 3, while "3px" fails and keeps the stored width.
            const int width = Text(row.width).trimmed().toInt(&ok);
            // A refused width is not written: the graph could not draw it.
            if (ok && width >= 1 && width <= 7) {
                style.width = static_cast<std::uint8_t>(width);
            }
        }
        if (row.fibro) {
            graph.SetFibroSeries(row.series, style);
        } else {
            graph.SetDiarySeries(row.series, style);
        }
    }
    if (m_backgroundButton != 0) {
        if (auto* button = Control<CColorButton>(m_backgroundButton)) {
            graph.SetBackground(ToColourRef(button->Colour()));
        }
    }
    // One write, after every row and the background have been merged in.
    db.WriteGraphConfig();
}

void CQuillaPPOptionsDiaryPage::ShowGroup(const GroupIds& ids)
{
    // ids.group indexes kGroups directly, so it must be a valid Group value.
    const DiaryConfig::GroupLayout& layout = DiaryConfig::kGroups[ids.group];
    SetChecked(ids.enable, m_config.Enabled(ids.group));
    if (ids.caption != 0) {
        SetText(ids.caption, FromRecord(m_config.Caption(ids.group)));
    }
    // A firstName of 0 ends the loop at once and leaves the name edits alone; otherwise the edits
    // are firstName, firstName + 1 and so on, nameCount of them.
    for (int i = 0; ids.firstName != 0 && i < layout.nameCount; ++i) {
        SetText(ids.firstName + i, FromRecord(m_config.ValueName(ids.group, i)));
    }
}

bool CQuillaPPOptionsDiaryPage::TakeGroup(const GroupIds& ids)
{
    const DiaryConfig::GroupLayout& layout = DiaryConfig::kGroups[ids.group];
    // Every length is checked before anything is set, so a refused caption or name leaves this
    // group in m_config exactly as it was.
    if (ids.caption != 0 && !CheckLength(ids.caption, kMaxName)) {
        return false;
    }
    for (int i = 0; ids.firstName != 0 && i < layout.nameCount; ++i) {
        if (!CheckLength(ids.firstName + i, kMaxName)) {
            return false;
        }
    }
    // The Enabled box has no limit and is only taken once all edits have passed.
    m_config.SetEnabled(ids.group, IsChecked(ids.enable));
    if (ids.caption != 0) {
        m_config.SetCaption(ids.group, ToRecord(Text(ids.caption)));
    }
    for (int i = 0; ids.firstName != 0 && i < layout.nameCount; ++i) {
        m_config.SetValueName(ids.group, i, ToRecord(Text(ids.firstName + i)));
    }
    return true;
}

void CQuillaPPOptionsDiaryPage::CopyGroup(const GroupIds& ids, const DiaryConfig& from,
                                          DiaryConfig& to)
{
    const DiaryConfig::GroupLayout& layout = DiaryConfig::kGroups[ids.group];
    // Copies only the fields this group has controls for; with a caption id of 0 the record keeps
    // its own caption.
    to.SetEnabled(ids.group, from.Enabled(ids.group));
    if (ids.caption != 0) {
        to.SetCaption(ids.group, from.Caption(ids.group));
    }
    for (int i = 0; ids.firstName != 0 && i < layout.nameCount; ++i) {
        to.SetValueName(ids.group, i, from.ValueName(ids.group, i));
    }
}

bool CQuillaPPOptionsDiaryPage::CheckGraphWidths()
{
    int width = 0;
    for (const GraphRow& row : m_rows) {
        // Rows with width 0 are skipped, and the first refused width ends the loop, so at most one
        // prompt appears.
        if (row.width != 0 && !CheckRange(row.width, 1, 7, &width)) {
            return false;
        }
    }
    return true;
}

QLineEdit* CQuillaPPOptionsDiaryPage::Edit(int id) const
{
    return Control<QLineEdit>(id);
}

QString CQuillaPPOptionsDiaryPage::Text(int id) const
{
    const QLineEdit* edit = Edit(id);
    // A missing control, or one that is not a line edit, reads as an empty string, which passes
    // CheckLength and fails CheckRange.
    return edit != nullptr ? edit->text() : QString();
}

void CQuillaPPOptionsDiaryPage::SetText(int id, const QString& text)
{
    if (QLineEdit* edit = Edit(id)) {
        edit->setText(text);
    }
}

void CQuillaPPOptionsDiaryPage::EnableItem(int id, bool enabled)
{
    if (QWidget* item = Item(id)) {
        item->setEnabled(enabled);
    }
}

bool CQuillaPPOptionsDiaryPage::Refuse(int id, const QString& text)
{
    // Always ends in false, so a check can return Refuse directly. The focus moves only when the
    // control exists, and its text is selected only when it is a line edit.
    MessageBox::Show(this, {text, QString(), quilla::platform::MessageIcon::Warning,
                            quilla::platform::MessageButtons::Ok, false});
    if (QWidget* item = Item(id)) {
        item->setFocus(Qt::OtherFocusReason);
        if (QLineEdit* edit = Edit(id)) {
            edit->selectAll();
        }
    }
    return false;
}

bool CQuillaPPOptionsDiaryPage::CheckLength(int id, int maxChars)
{
    // size() counts UTF-16 code units, so with kMaxName 14 a 15-unit text is refused, and a
    // character outside the Basic Multilingual Plane counts as two.
    if (Text(id).size() > maxChars) {
        return Refuse(id, QStringLiteral("Please enter no more than %1 characters.").arg(maxChars));
    }
    return true;
}

bool CQuillaPPOptionsDiaryPage::CheckRange(int id, int lo, int hi, int* value)
{
    bool ok = false;
    // " 7 " passes once trimmed; with lo 1 and hi 7, "8", "" or "seven" are refused and *value is
    // left untouched.
    const int number = Text(id).trimmed().toInt(&ok);
    if (!ok || number < lo || number > hi) {
        return Refuse(id,
                      QStringLiteral("Please enter an integer between %1 and %2.").arg(lo).arg(hi));
    }
    *value = number;
    return true;
}
