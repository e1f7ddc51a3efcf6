/*
 * Reads a jrnl JSON export into an ImportBatch. JsonSource parses the file and finds lines for
 * messages, and MarkdownReader turns each body into rich text with pictures looked up beside the
 * export. Any entry that is not an object, or that has a bad date or time, fails the whole read,
 * with the entry's number and line.
 */
#include "journalimport/JrnlSource.h"

#include "journalimport/JsonSource.h"
#include "journalimport/MarkdownReader.h"
#include "journalimport/SourceText.h"

#include <QFileInfo>
#include <QJsonArray>

namespace quilla::journalimport {

bool JrnlSource::Read(const std::string& path, ImportBatch& batch, SourceProblem& problem)
{
    const QString file = QString::fromStdString(path);
    const std::string shortName = QFileInfo(file).fileName().toStdString();
    QByteArray bytes;
    QJsonObject root;
    if (!SourceText::ReadFile(file, bytes, problem) ||
        !JsonSource::Parse(bytes, shortName, root, problem)) {
        return false;
    }
    const PictureLoader pictures(PictureLoader::FilesBeside(QFileInfo(file).absolutePath()));
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject e = entries[i].toObject();
        auto refuse = [&](const std::string& why) {
            // The line is found by rescanning the text for entry i. The message counts entries
            // from 1.
            problem = SourceProblem{shortName, JsonSource::EntryLine(bytes, i),
                                    "entry " + std::to_string(i + 1) + ": " + why};
            return false;
        };
        if (!entries[i].isObject()) {
            return refuse("it is not an object");
        }
        const QString dateText = e.value(QStringLiteral("date")).toString();
        const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) {
            return refuse("the date \"" + dateText.toStdString() + "\" is not a date");
        }
        // Entries without "time" are placed at noon local time.
        QTime time(12, 0);
        if (e.contains(QStringLiteral("time"))) {
            const QString timeText = e.value(QStringLiteral("time")).toString();
            // "HH:mm" is tried first and "HH:mm:ss" second. A value present but in neither form
            // refuses the entry.
            time = QTime::fromString(timeText, QStringLiteral("HH:mm"));
            if (!time.isValid()) {
                time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
            }
            if (!time.isValid()) {
                return refuse("the time \"" + timeText.toStdString() + "\" is not a time");
            }
        }
        ImportedEntry entry;
        entry.when = SourceText::LocalMoment(date, time);
        entry.title = e.value(QStringLiteral("title")).toString().trimmed();
        MarkdownReader::Result body =
            MarkdownReader::Read(e.value(QStringLiteral("body")).toString(), pictures);
        entry.body = std::move(body.document);
        for (const QString& missing : body.missingPictures) {
            // Each missing picture is counted under its own name.
            batch.Lose("picture not found: " + missing.toStdString());
        }
        for (const QJsonValue tag : e.value(QStringLiteral("tags")).toArray()) {
            entry.tags << tag.toString();
        }
        if (e.value(QStringLiteral("starred")).toBool()) {
            // Counted once for each starred entry; the star itself is dropped.
            batch.Lose("jrnl stars");
        }
        entry.origin = shortName + ", entry " + std::to_string(i + 1);
        batch.entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace quilla::journalimport
