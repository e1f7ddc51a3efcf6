/*
 * Carries the selected diary's state and turns storage change reports into per-table generations
 * and batched changed() signals. Every storage object made here has NoteChanged chained into its
 * options. NoteChanged raises the table's generation at once and marks it pending. One queued
 * FlushChanges per event-loop turn then sends changed() for each pending table. Selecting,
 * deselecting or restoring a diary raises every generation, so positions stamped before no longer
 * match.
 */
#include "session/DiarySession.h"

#include "session/DiaryAccess.h"

#include <QMetaObject>
#include <functional>
#include <utility>

namespace {

// Every table letter, used to raise all generations at once and to report each table as changed.
constexpr std::array<DiaryTable, 13> kAllTables = {
    DiaryTable::Entries,     DiaryTable::EntryTexts,  DiaryTable::Voice,
    DiaryTable::Reminders,   DiaryTable::Planner,     DiaryTable::Contacts,
    DiaryTable::Recipes,     DiaryTable::Ingredients, DiaryTable::RecipeIngredients,
    DiaryTable::Medication,  DiaryTable::Config,      DiaryTable::GraphConfig,
    DiaryTable::ScratchPads,
};

constexpr std::array<const char*, DiarySession::kPainKindCount> kPainKinds = {
    "Shooting", "Stabbing", "Burning", "Numbness", "Aching", "Pinning"};

// Casting through unsigned char maps any letter to 0..255, the size of the generation and pending
// arrays, with no negative index.
std::size_t Slot(char letter)
{
    return static_cast<unsigned char>(letter);
}

// The storage tells of each change it made; a caller's own listener hears it too.
void InstallChangeHook(DiaryOptions& options, std::function<void(char)> hook)
{
    // The caller's own listener runs first, then the session's.
    if (options.onChanged) {
        options.onChanged = [first = std::move(options.onChanged),
                             then = std::move(hook)](char letter) {
            first(letter);
            then(letter);
        };
    } else {
        options.onChanged = std::move(hook);
    }
}

} // namespace

DiarySession::DiarySession(QObject* parent) : QObject(parent)
{
}

DiarySession::~DiarySession() = default;

void DiarySession::ForgetPositions()
{
    // Another diary, or none: no position read before names the same record any more, and the
    // texts of the one before are not this one's.
    for (const DiaryTable table : kAllTables) {
        ++m_generations[Slot(static_cast<char>(table))];
    }
    for (QString& text : m_shortcutTexts) {
        text.clear();
    }
}

void DiarySession::Select(const QString& path, std::uint16_t extLoc, const QString& shortName,
                          bool forceReadOnly)
{
    // Closing first sends closed() for the diary before, so windows empty before the new path is
    // set.
    Close();
    ForgetPositions();
    m_state.path = path;
    m_state.extLoc = extLoc;
    m_state.shortName = shortName;
    m_state.needsPassword = false;
    m_state.readOnlyReason =
        forceReadOnly ? DiaryAccess::RequestedReason() : DiaryAccess::ReadOnlyReason(path, extLoc);
    m_state.readOnly = !m_state.readOnlyReason.isEmpty();
    emit stateChanged();
}

void DiarySession::Deselect()
{
    if (!IsSelected() && !m_state.open) {
        return; // nothing to close
    }
    Close();
    ForgetPositions();
    m_state = State();
    emit stateChanged();
}

void DiarySession::Close()
{
    // closed() goes out whether or not the diary was open.
    m_state.open = false;
    emit closed();
    emit stateChanged();
}

void DiarySession::MarkOpened()
{
    m_state.open = true;
    m_state.needsPassword = false;
    emit opened();
    emit stateChanged();
}

void DiarySession::SetNeedsPassword(bool needs)
{
    m_state.needsPassword = needs;
    emit stateChanged();
}

void DiarySession::MarkFirstEntryStored()
{
    // opened() is not sent here, so pages are not filled again.
    m_state.needsPassword = false;
    m_state.open = true;
    emit stateChanged();
}

void DiarySession::Restore(const State& state)
{
    ForgetPositions();
    m_state = state;
    // Only an open state sends opened(); restoring a closed one sends no closed().
    if (m_state.open) {
        emit opened();
    }
    emit stateChanged();
}

void DiarySession::SetShortName(const QString& name)
{
    m_state.shortName = name;
    emit stateChanged();
}

QString DiarySession::ShortcutText(int k) const
{
    if (!IsSelected() || k < 1 || k > kShortcutCount) {
        return QString();
    }
    // k is 1-based: shortcut 1 is at index 0.
    return m_shortcutTexts[static_cast<std::size_t>(k - 1)];
}

QString DiarySession::PainKindName(int kind)
{
    if (kind < 1 || kind > kPainKindCount) {
        return QString();
    }
    return QLatin1String(kPainKinds[static_cast<std::size_t>(kind - 1)]);
}

void DiarySession::LoadNames(StorageReporter* reporter)
{
    if (!IsSelected()) {
        return;
    }
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = reporter;
    // A read-only object, so a missing diary is not created; on a failed read the texts stay as
    // ForgetPositions left them, empty after a Select.
    CDiaryDatabase db(0, m_state.path.toStdString(), m_state.extLoc, options);
    if (!db.ReadConfig()) {
        return;
    }
    for (int i = 0; i < kShortcutCount; ++i) {
        m_shortcutTexts[static_cast<std::size_t>(i)] =
            QString::fromStdString(db.config.ShortcutText(i))
                .left(static_cast<int>(DiaryConfig::kShortcutSize));
    }
    emit stateChanged();
}

void DiarySession::SetFirstPromptClosed()
{
    m_firstPromptClosed = true;
    emit stateChanged();
}

DiaryOptions DiarySession::StorageOptions(DiaryOptions options)
{
    // A caller may ask for read-only but cannot lift it for a read-only diary.
    options.readOnly = options.readOnly || m_state.readOnly;
    InstallChangeHook(options, [this](char letter) { NoteChanged(letter); });
    return options;
}

CDiaryDatabase DiarySession::Storage(DiaryOptions options, std::int32_t startIndex)
{
    return CDiaryDatabase(startIndex, m_state.path.toStdString(), m_state.extLoc,
                          StorageOptions(std::move(options)));
}

std::unique_ptr<CDiaryDatabase> DiarySession::NewStorage(DiaryOptions options,
                                                         std::int32_t startIndex)
{
    return std::make_unique<CDiaryDatabase>(startIndex, m_state.path.toStdString(), m_state.extLoc,
                                            StorageOptions(std::move(options)));
}

std::uint64_t DiarySession::Generation(DiaryTable table) const
{
    return m_generations[Slot(static_cast<char>(table))];
}

void DiarySession::NoteChanged(char letter)
{
    // The generation rises at once, so a position stamped before this write is stale even before
    // changed() is sent.
    ++m_generations[Slot(letter)];
    m_pending[Slot(letter)] = true;
    QueueFlush();
}

void DiarySession::NoteAllChanged()
{
    for (const DiaryTable table : kAllTables) {
        NoteChanged(table);
    }
}

void DiarySession::QueueFlush()
{
    // At most one flush is queued, however many changes come in one turn.
    if (m_flushQueued) {
        return;
    }
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, &DiarySession::FlushChanges, Qt::QueuedConnection);
}

void DiarySession::FlushChanges()
{
    // The flag is cleared first, so a change noted by a changed() handler queues a new flush. A
    // queued call that runs after a direct FlushChanges finds nothing pending and sends nothing.
    m_flushQueued = false;
    for (std::size_t slot = 0; slot < m_pending.size(); ++slot) {
        if (std::exchange(m_pending[slot], false)) {
            // Tables are signalled in the order of their letter codes.
            emit changed(static_cast<DiaryTable>(static_cast<char>(slot)));
        }
    }
}
