#include "entries/EntryRows.h"

#include "storage/EntryRecord.h"

#include <QDateTime>
#include <QLocale>

QString EntryRows::DateText(std::int64_t seconds)
{
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds),
                                 QStringLiteral("dd - MMM - yyyy, ddd"));
}

QString EntryRows::TimeText(std::int64_t seconds)
{
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds),
                                 QStringLiteral("HH:mm:ss"));
}

QStringList EntryRows::RowTexts(const EntryRecord& record)
{
    const QString description = QString::fromStdString(record.Description());
    QStringList texts = {DateText(record.DateTime()), TimeText(record.DateTime()),
                         description.isEmpty() ? QStringLiteral("n/a") : description,
                         record.HasVoice() ? QStringLiteral("X") : QStringLiteral("-")};
    for (int i = 1; i < EntryRecord::kTextCount; ++i) {
        texts << (record.TextLength(i) != 0 ? QStringLiteral("X") : QStringLiteral("-"));
    }
    return texts;
}

QString EntryRows::Heading(const EntryRecord& record)
{
    const QString description = QString::fromStdString(record.Description());
    QString heading =
        DateText(record.DateTime()) + QStringLiteral("  ") + TimeText(record.DateTime()).left(5);
    if (!description.isEmpty()) {
        heading += QStringLiteral("  -  ") + description;
    }
    return heading;
}
