/*
 * Take records the table's generation from the session; IsCurrent holds only after Take, with a
 * diary selected and that generation unchanged.
 */
#include "session/TableStamp.h"

#include "session/DiarySession.h"

TableStamp::TableStamp(const DiarySession& session, DiaryTable table)
    : m_session(&session), m_table(table)
{
}

void TableStamp::Take()
{
    m_generation = m_session->Generation(m_table);
    m_taken = true;
}

void TableStamp::Clear()
{
    m_taken = false;
}

bool TableStamp::IsCurrent() const
{
    return m_taken && m_session->IsSelected() && m_session->Generation(m_table) == m_generation;
}
