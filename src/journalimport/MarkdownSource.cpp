/*
 * Imports Markdown notes into an ImportBatch, either from one file or from every .md and .markdown
 * file under a folder. A single file goes first to ReadQuillaExport, which splits it into one
 * entry per dated "##" heading. If that fails, ReadNote reads it as one note. In a folder, files
 * below a dot-named part are skipped, and the rest are read in sorted path order. ReadNote dates
 * each note from YAML front matter or the file name, and both paths build the body with
 * MarkdownReader and report unloadable pictures through batch.Lose.
 */
#include "journalimport/MarkdownSource.h"

#include "journalimport/MarkdownReader.h"
#include "journalimport/SourceText.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <yaml-cpp/yaml.h>

namespace quilla::journalimport {

namespace {

const QRegularExpression& DatedName()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    return re;
}

// Quilla's export heads each entry "## 05 - Jan - 2023, Thu, 14:30 - description", with
// Markdown's characters escaped.
const QRegularExpression& ExportHeading()
{
    // Captures day, month abbreviation, year, hour, minute and, in group 6, the optional
    // description; the weekday is matched but never checked. "05 - Jan - 2023, Thu, 14:30" gives
    // 05, Jan, 2023, 14 and 30, with no group 6.
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{2}) - ([A-Za-z]{3}) - (\\d{4}), [A-Za-z]{3}, (\\d{2}):(\\d{2})(?: - (.*))?$"));
    return re;
}

// Drops a backslash only before punctuation, so "\#" becomes "#" and "\\" becomes one backslash,
// because the escaped character is skipped past. A backslash before a letter or at the end stays.
QString Unescape(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1].isPunct()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

// Tries a plain date, then a local date-time with and without seconds, and leaves anything else to
// SourceText::IsoMoment. An empty optional means none of these fit.
std::optional<std::int64_t> MomentFromText(const QString& text)
{
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) {
        return SourceText::LocalMoment(date);
    }
    for (const QString& pattern :
         {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime local = QDateTime::fromString(t, pattern);
        if (local.isValid()) {
            return local.toSecsSinceEpoch();
        }
    }
    return SourceText::IsoMoment(t);
}

// Flattens a YAML value to text: a scalar as written, a sequence as its items joined with ", ",
// and anything else (a map or null) as empty text. So "tags: [a, b]" gives "a, b".
QString ScalarText(const YAML::Node& node)
{
    if (node.IsScalar()) {
        return QString::fromStdString(node.Scalar());
    }
    QStringList parts;
    if (node.IsSequence()) {
        for (const auto& item : node) {
            parts << ScalarText(item);
        }
    }
    return parts.join(QStringLiteral(", "));
}

// Obsidian's "![[picture.png|200]]" as a Markdown image that the reader loads.
QString ObsidianEmbeds(const QString& text)
{
    // Everything after a "|" inside the brackets, such as a width, is dropped: "![[my
    // pic.png|200]]" becomes "![](my%20pic.png)".
    static const QRegularExpression embed(QStringLiteral("!\\[\\[([^\\]|]+)(?:\\|[^\\]]*)?\\]\\]"));
    QString out;
    qsizetype last = 0;
    for (auto it = embed.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        // Percent-encoding keeps "/" but escapes spaces and parentheses that would end a Markdown
        // destination; the resolvers decode them again.
        out += QStringLiteral("![](") +
               QString::fromUtf8(QUrl::toPercentEncoding(m.captured(1), "/")) + u')';
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Looks beside the note first. Only if that fails is a bare name (no "/") searched for in every
// folder under root, and the first file found is read. With an empty root, as for a single file,
// nothing beyond the note's folder is tried.
PictureLoader::Resolver NoteResolver(const QString& folder, const QString& root)
{
    const PictureLoader::Resolver beside = PictureLoader::FilesBeside(folder);
    return [beside, root](const QString& address) -> std::optional<QByteArray> {
        if (auto bytes = beside(address)) {
            return bytes;
        }
        // Obsidian finds an attachment by its name anywhere in the vault.
        if (root.isEmpty() || address.contains(u'/')) {
            return std::nullopt;
        }
        QDirIterator it(root, QStringList{QUrl::fromPercentEncoding(address.toUtf8())}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? PictureLoader::ReadFile(it.next()) : std::nullopt;
    };
}

} // namespace

bool MarkdownSource::Read(const std::string& path, ImportBatch& batch, SourceProblem& problem)
{
    const QString source = QString::fromStdString(path);
    const QFileInfo info(source);
    if (info.isFile()) {
        QByteArray bytes;
        QString text;
        if (!SourceText::ReadFile(source, bytes, problem) ||
            !SourceText::DecodeUtf8(bytes, info.fileName().toStdString(), text, problem)) {
            return false;
        }
        if (ReadQuillaExport(source, text, batch)) {
            return true;
        }
        return ReadNote(source, QString(), batch, problem);
    }
    if (!info.isDir()) {
        problem = SourceProblem{path, 0, "there is no such folder or file"};
        return false;
    }
    QStringList files;
    QDirIterator it(source, QStringList{QStringLiteral("*.md"), QStringLiteral("*.markdown")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Obsidian's settings and trash are no notes.
        if (!QDir(source)
                 .relativeFilePath(file)
                 .split(u'/')
                 .filter(QRegularExpression(QStringLiteral("^\\.")))
                 .isEmpty()) {
            continue;
        }
        files << file;
    }
    // Sorted paths give date order for date-named files in one folder; the first note that fails
    // stops the whole read.
    files.sort();
    for (const QString& file : files) {
        if (!ReadNote(file, source, batch, problem)) {
            return false;
        }
    }
    return true;
}

// root is empty for a single file; otherwise it makes the reported name relative and widens the
// picture search. Returns false only for an unreadable file or bad front matter; an undated note
// goes to batch.refused and the read goes on.
bool MarkdownSource::ReadNote(const QString& file, const QString& root, ImportBatch& batch,
                              SourceProblem& problem)
{
    const QFileInfo info(file);
    const std::string name = root.isEmpty() ? info.fileName().toStdString()
                                            : QDir(root).relativeFilePath(file).toStdString();
    QByteArray bytes;
    QString text;
    if (!SourceText::ReadFile(file, bytes, problem) ||
        !SourceText::DecodeUtf8(bytes, name, text, problem)) {
        problem.file = name;
        return false;
    }
    ImportedEntry entry;
    entry.origin = name;
    std::optional<std::int64_t> when;
    QStringList extra; // front matter fields shown as lines of the text
    QStringList lines = text.split(u'\n');
    // Front matter counts only when the first line is "---", and it ends at the next "---" or
    // "..." line.
    if (!lines.isEmpty() && lines.front().trimmed() == QStringLiteral("---")) {
        qsizetype end = 1;
        while (end < lines.size() && lines[end].trimmed() != QStringLiteral("---") &&
               lines[end].trimmed() != QStringLiteral("...")) {
            ++end;
        }
        if (end == lines.size()) {
            problem = SourceProblem{name, 1, "the front matter that starts here is never closed"};
            return false;
        }
        const QString yaml = lines.mid(1, end - 1).join(u'\n');
        YAML::Node front;
        try {
            front = YAML::Load(yaml.toStdString());
        } catch (const YAML::Exception& e) {
            problem = SourceProblem{name, e.mark.line >= 0 ? e.mark.line + 2 : 1,
                                    "the front matter is damaged (" + e.msg + ")"};
            return false;
        }
        if (front.IsMap()) {
            for (const auto& field : front) {
                const QString key = QString::fromStdString(field.first.as<std::string>(""));
                const QString value = ScalarText(field.second);
                if (key == QStringLiteral("date")) {
                    when = MomentFromText(value);
                    if (!when) {
                        problem = SourceProblem{name, 2,
                                                "the front matter date \"" + value.toStdString() +
                                                    "\" is not a date"};
                        return false;
                    }
                } else if (key == QStringLiteral("title")) {
                    entry.title = value.trimmed();
                } else if (key == QStringLiteral("tags")) {
                    // Commas and whitespace both separate tags, so "[a b, c]" and "a, b c" each
                    // give a, b and c.
                    for (const QString& tag : value.split(
                             QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
                        entry.tags << tag;
                    }
                } else if (!value.isEmpty()) {
                    extra << key + QStringLiteral(": ") + value;
                }
            }
        }
        lines = lines.mid(end + 1);
    }
    if (!when) {
        const auto match = DatedName().match(info.fileName());
        const QDate date = match.hasMatch()
                               ? QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                                       match.captured(3).toInt())
                               : QDate();
        // QDate rejects impossible days, so "2023-02-30.md" is refused like a name without a date.
        if (!date.isValid()) {
            batch.refused.push_back(
                SourceProblem{name, 0, "no date in its name (YYYY-MM-DD) or its front matter"});
            return true;
        }
        when = SourceText::LocalMoment(date);
    }
    entry.when = *when;
    QString body = ObsidianEmbeds(lines.join(u'\n'));
    // Two trailing spaces make a Markdown hard line break, so each extra field stays on its own
    // line after a blank line.
    if (!extra.isEmpty()) {
        body += QStringLiteral("\n\n") + extra.join(QStringLiteral("  \n"));
    }
    const PictureLoader pictures(NoteResolver(info.absolutePath(), root));
    MarkdownReader::Result read = MarkdownReader::Read(body, pictures);
    entry.body = std::move(read.document);
    for (const QString& missing : read.missingPictures) {
        batch.Lose("picture not found: " + missing.toStdString());
    }
    batch.entries.push_back(std::move(entry));
    return true;
}

// A file counts as an export only when its first line starts with "# " and its "##" lines all
// match ExportHeading after unescaping; text before the first "##" is dropped. Every rejection
// happens before anything is added to batch, so the caller can still read the file as one note.
bool MarkdownSource::ReadQuillaExport(const QString& file, const QString& text, ImportBatch& batch)
{
    const QStringList lines = text.split(u'\n');
    if (lines.isEmpty() || !lines.front().startsWith(QStringLiteral("# "))) {
        return false;
    }
    struct Section
    {
        std::int64_t when;
        QString description;
        QStringList lines;
    };
    std::vector<Section> sections;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("## "))) {
            const auto m = ExportHeading().match(Unescape(line.mid(3).trimmed()));
            if (!m.hasMatch()) {
                return false; // not our export: read as one note
            }
            // The captures are rejoined as "05 Jan 2023". An impossible date such as 31 Feb, or an
            // hour of 25, makes the file no export.
            const QDate date =
                QDate::fromString(m.captured(1) + u' ' + m.captured(2) + u' ' + m.captured(3),
                                  QStringLiteral("dd MMM yyyy"));
            const QTime time(m.captured(4).toInt(), m.captured(5).toInt());
            if (!date.isValid() || !time.isValid()) {
                return false;
            }
            sections.push_back(Section{SourceText::LocalMoment(date, time), m.captured(6), {}});
        } else if (!sections.empty()) {
            sections.back().lines << line;
        }
    }
    if (sections.empty()) {
        return false;
    }
    const QFileInfo info(file);
    const PictureLoader pictures(PictureLoader::FilesBeside(info.absolutePath()));
    int number = 0;
    for (Section& section : sections) {
        ImportedEntry entry;
        entry.when = section.when;
        entry.description = section.description;
        entry.origin = info.fileName().toStdString() + ", entry " + std::to_string(++number);
        MarkdownReader::Result read = MarkdownReader::Read(section.lines.join(u'\n'), pictures);
        entry.body = std::move(read.document);
        for (const QString& missing : read.missingPictures) {
            batch.Lose("picture not found: " + missing.toStdString());
        }
        batch.entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace quilla::journalimport
