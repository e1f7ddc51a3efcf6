#pragma once

// The basic parameters of an entry in the editor's list: one row per parameter that the
// diary's configuration enables, in a fixed order, its value edited in place (stepped, chosen
// or typed). A disabled parameter has no row, so collecting leaves its stored value alone.

#include "storage/DiaryConfig.h"
#include "storage/EntryRecord.h"

#include <QObject>
#include <array>

class CCustomListCtrl;

class ParameterList : public QObject
{
    Q_OBJECT
public:
    // The parameters in the order of their rows.
    enum Parameter {
        Mood,
        Scale5,
        Scale3,
        Scale4,
        CheckMark1,
        CheckMark2,
        Float1,
        Float2,
        Integer1,
        Integer2,
        Weather,
        Spin1,
        Spin2,
        Spin3,
        Combo1,
        Combo2,
        Combo3,
        Count
    };

    explicit ParameterList(CCustomListCtrl* list);

    // A new entry starts with each spin parameter at its configured lower bound.
    static void ApplyNewEntryDefaults(const DiaryConfig& config, EntryRecord& record);

    // Rows for the enabled parameters with the record's values; without a configuration
    // (configured false) no row at all.
    void Load(const DiaryConfig& config, bool configured, const EntryRecord& record);
    void Collect(EntryRecord& record) const;

    // The row that shows a parameter, -1 when it is disabled.
    int RowOf(Parameter p) const { return m_rows[p]; }
    static int ValueOf(Parameter p, const EntryRecord& record);

signals:
    // The mood row stepped to a new value.
    void moodChanged(int mood);

private:
    CCustomListCtrl* m_list;
    std::array<int, Count> m_rows;
};
