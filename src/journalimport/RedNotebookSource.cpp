/*
 * Imports a folder of YYYY-MM.txt month files, each a YAML map from day numbers to a mapping that
 * holds the day's "text" and other fields. Read walks the month files in name order and the days
 * in file order. Each field other than text becomes a tag, and the text goes through
 * RedNotebookMarkup::ToMarkdown and MarkdownReader into an entry dated that day. Any unreadable or
 * malformed file or day stops the import with a SourceProblem, and days with neither text nor tags
 * are skipped.
 */
#include "journalimport/RedNotebookSource.h"

#include "journalimport/MarkdownReader.h"
#include "journalimport/RedNotebookMarkup.h"
#include "journalimport/SourceText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <yaml-cpp/yaml.h>

namespace quilla::journalimport {

namespace {

QString Scalar(const YAML::Node& node)
{
    return node.IsScalar() ? QString::fromStdString(node.Scalar()) : QString();
}

} // namespace

bool RedNotebookSource::Read(const std::string& path, ImportBatch& batch, SourceProblem& problem)
{
    const QString folder = QString::fromStdString(path);
    if (!QFileInfo(folder).isDir()) {
        problem = SourceProblem{path, 0, "there is no such folder (RedNotebook's data folder)"};
        return false;
    }
    static const QRegularExpression monthName(QStringLiteral("^(\\d{4})-(\\d{2})\\.txt$"));
    // Only names of exactly the form YYYY-MM.txt are kept, and QDir::Name order puts them in date
    // order, with 2022-12.txt before 2023-01.txt.
    QStringList months = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    months = months.filter(monthName);
    if (months.isEmpty()) {
        problem = SourceProblem{path, 0, "no month file (YYYY-MM.txt) is in it"};
        return false;
    }
    // One loader serves every month, with pictures resolved relative to the data folder.
    const PictureLoader pictures(PictureLoader::FilesBeside(folder));
    for (const QString& month : months) {
        const std::string file = month.toStdString();
        const auto name = monthName.match(month);
        // The month number is not range-checked; a month such as 13 makes every QDate below
        // invalid, so the first day is reported as no day of that month.
        const int year = name.captured(1).toInt();
        const int monthNumber = name.captured(2).toInt();
        QByteArray bytes;
        QString text;
        if (!SourceText::ReadFile(QDir(folder).filePath(month), bytes, problem) ||
            !SourceText::DecodeUtf8(bytes, file, text, problem)) {
            problem.file = file;
            return false;
        }
        YAML::Node root;
        try {
            root = YAML::Load(text.toStdString());
        } catch (const YAML::Exception& e) {
            // yaml-cpp marks are zero-based, so 1 is added; with no mark the line is 0.
            problem = SourceProblem{file, e.mark.line >= 0 ? e.mark.line + 1 : 0,
                                    "the month file is damaged (" + e.msg + ")"};
            return false;
        }
        // An empty file loads as null and counts as a month with no days.
        if (root.IsNull()) {
            continue; // an empty month
        }
        if (!root.IsMap()) {
            problem = SourceProblem{file, 1, "it does not map days to their texts"};
            return false;
        }
        for (const auto& day : root) {
            const int line = day.first.Mark().line + 1;
            bool number = false;
            const int dayNumber =
                QString::fromStdString(day.first.as<std::string>("")).toInt(&number);
            // A key that is not a whole number gives day 0, which QDate rejects like "32" in
            // January.
            const QDate date(year, monthNumber, number ? dayNumber : 0);
            if (!date.isValid()) {
                problem = SourceProblem{file, line,
                                        "\"" + day.first.as<std::string>("") +
                                            "\" is no day of this month"};
                return false;
            }
            if (!day.second.IsMap() && !day.second.IsNull()) {
                problem = SourceProblem{file, line, "the day's content is no mapping"};
                return false;
            }
            ImportedEntry entry;
            entry.when = SourceText::LocalMoment(date);
            entry.origin = file + ", day " + std::to_string(dayNumber);
            QString dayText;
            for (const auto& field : day.second) {
                const QString key = QString::fromStdString(field.first.as<std::string>(""));
                if (key == QStringLiteral("text")) {
                    dayText = Scalar(field.second);
                    continue;
                }
                // A category with its entries ("Work: meeting"), or a tag alone.
                QStringList values;
                // A map field yields its keys, a sequence its scalar items and a scalar itself, so
                // "Work: {meeting: }" gives the tag "Work: meeting", and a field with no values
                // gives just its name.
                if (field.second.IsMap()) {
                    for (const auto& value : field.second) {
                        values << QString::fromStdString(value.first.as<std::string>(""));
                    }
                } else if (field.second.IsSequence()) {
                    for (const auto& value : field.second) {
                        values << Scalar(value);
                    }
                } else if (!Scalar(field.second).isEmpty()) {
                    values << Scalar(field.second);
                }
                entry.tags << (values.isEmpty() ? key
                                                : key + QStringLiteral(": ") +
                                                      values.join(QStringLiteral(", ")));
            }
            // Only days with blank text and no tags are skipped; a day with tags but no text still
            // becomes an entry with an empty body.
            if (dayText.trimmed().isEmpty() && entry.tags.isEmpty()) {
                continue; // RedNotebook keeps days that were opened and left empty
            }
            MarkdownReader::Result read =
                MarkdownReader::Read(RedNotebookMarkup::ToMarkdown(dayText), pictures);
            entry.body = std::move(read.document);
            for (const QString& missing : read.missingPictures) {
                batch.Lose("picture not found: " + missing.toStdString());
            }
            batch.entries.push_back(std::move(entry));
        }
    }
    return true;
}

} // namespace quilla::journalimport
