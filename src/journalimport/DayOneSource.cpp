/*
 * Imports Day One journal exports. Read gathers every top-level .json journal from a zip archive,
 * a folder or a single file, and sets up a FileReader that fetches photo files from the same
 * place. ReadJournal turns each journal's entries into ImportedEntry values, loading photos
 * through the markdown reader and appending those the text did not place. It reports in the batch
 * whatever cannot be carried over. The first failure ends the import with a SourceProblem.
 */
#include "journalimport/DayOneSource.h"

#include "journalimport/JsonSource.h"
#include "journalimport/MarkdownReader.h"
#include "journalimport/SourceText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <map>
#include <memory>
#include <zip.h>

namespace quilla::journalimport {

namespace {

struct ZipCloser
{
    // zip_discard closes the archive without writing any changes back.
    void operator()(zip_t* z) const { zip_discard(z); }
};

std::optional<QByteArray> ZipFile(zip_t* zip, const QString& name)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    const QByteArray utf8 = name.toUtf8();
    // An entry with no known size, or one larger than kMaxFileBytes, is refused before any bytes
    // are read.
    if (zip_stat(zip, utf8.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > static_cast<zip_uint64_t>(SourceText::kMaxFileBytes)) {
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen(zip, utf8.constData(), 0);
    if (file == nullptr) {
        return std::nullopt;
    }
    QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    // A short read counts as failure, so partial bytes are never returned.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        return std::nullopt;
    }
    return bytes;
}

// Entry fields with no counterpart in the diary, each paired with the words reported when an entry
// uses it.
const char* const kLostFields[][2] = {
    {"weather", "Day One weather"}, {"location", "Day One places"},
    {"starred", "Day One stars"},   {"audios", "Day One audio recordings"},
    {"videos", "Day One videos"},   {"pdfAttachments", "Day One PDF attachments"},
};

} // namespace

bool DayOneSource::Read(const std::string& path, ImportBatch& batch, SourceProblem& problem)
{
    const QString source = QString::fromStdString(path);
    const QFileInfo info(source);
    std::map<QString, QByteArray> journals; // by name, in name order
    FileReader files;
    std::unique_ptr<zip_t, ZipCloser> zip;
    if (info.isFile() && info.suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) == 0) {
        int error = 0;
        zip.reset(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!zip) {
            zip_error_t why;
            zip_error_init_with_code(&why, error);
            problem = SourceProblem{info.fileName().toStdString(), 0,
                                    std::string("the zip file is damaged (") +
                                        zip_error_strerror(&why) + ")"};
            zip_error_fini(&why);
            return false;
        }
        const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const QString name =
                QString::fromUtf8(zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0));
            // Only .json files at the archive root count as journals. Photos are read on demand
            // later.
            if (name.endsWith(QStringLiteral(".json")) && !name.contains(u'/')) {
                const auto bytes = ZipFile(zip.get(), name);
                if (!bytes) {
                    problem =
                        SourceProblem{info.fileName().toStdString() + ": " + name.toStdString(), 0,
                                      "it cannot be read from the zip file"};
                    return false;
                }
                journals[name] = *bytes;
            }
        }
        zip_t* z = zip.get();
        // The reader holds the raw pointer. The unique_ptr keeps the archive open until Read
        // returns, which covers every call of the reader.
        files = [z](const QString& relative) { return ZipFile(z, relative); };
    } else {
        // A folder is searched for .json files. A single file is read alone, and photos are looked
        // up in its folder.
        const QString folder = info.isDir() ? source : info.absolutePath();
        QStringList names = info.isDir()
                                ? QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files)
                                : QStringList{info.fileName()};
        for (const QString& name : names) {
            QByteArray bytes;
            if (!SourceText::ReadFile(QDir(folder).filePath(name), bytes, problem)) {
                // Names the journal in place of the path that ReadFile reported.
                problem.file = name.toStdString();
                return false;
            }
            journals[name] = bytes;
        }
        files = [folder](const QString& relative) {
            return PictureLoader::ReadFile(QDir(folder).filePath(relative));
        };
    }
    // An archive or folder without a journal is an error, not an empty import.
    if (journals.empty()) {
        problem = SourceProblem{info.fileName().toStdString(), 0,
                                "no journal (a .json file such as Journal.json) is in it"};
        return false;
    }
    for (const auto& [name, bytes] : journals) {
        if (!ReadJournal(name, bytes, files, batch, problem)) {
            return false;
        }
    }
    return true;
}

bool DayOneSource::ReadJournal(const QString& name, const QByteArray& bytes,
                               const FileReader& files, ImportBatch& batch, SourceProblem& problem)
{
    const std::string file = name.toStdString();
    QJsonObject root;
    if (!JsonSource::Parse(bytes, file, root, problem)) {
        return false;
    }
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject e = entries[i].toObject();
        const QString created = e.value(QStringLiteral("creationDate")).toString();
        const std::optional<std::int64_t> when = SourceText::IsoMoment(created);
        // A non-object entry converts to an empty object. Either that or an unparsable creation
        // date stops the import, reporting the entry's line and its one-based number.
        if (!entries[i].isObject() || !when) {
            problem = SourceProblem{file, JsonSource::EntryLine(bytes, i),
                                    "entry " + std::to_string(i + 1) + ": the creation date \"" +
                                        created.toStdString() + "\" is not a date"};
            return false;
        }
        // Photos by identifier, and the files that hold them.
        std::map<QString, QString> photoFiles;
        // Keeps the photos in listing order for appending; a repeated identifier keeps only its
        // last file in photoFiles.
        QStringList order;
        for (const QJsonValue p : e.value(QStringLiteral("photos")).toArray()) {
            const QJsonObject photo = p.toObject();
            const QString id = photo.value(QStringLiteral("identifier")).toString();
            const QString md5 = photo.value(QStringLiteral("md5")).toString();
            QString type = photo.value(QStringLiteral("type")).toString();
            if (type.isEmpty()) {
                type = QStringLiteral("jpeg");
            }
            // Photo files sit under photos/ and are named by their md5 and type.
            photoFiles[id] = QStringLiteral("photos/") + md5 + u'.' + type;
            order << id;
        }
        QSet<QString> placed;
        auto resolver = [&](const QString& address) -> std::optional<QByteArray> {
            static const QString scheme = QStringLiteral("dayone-moment://");
            if (!address.startsWith(scheme)) {
                return std::nullopt;
            }
            const QString id = address.mid(scheme.size());
            const auto found = photoFiles.find(id);
            if (found == photoFiles.end()) {
                return std::nullopt;
            }
            placed.insert(id);
            return files(found->second);
        };
        const PictureLoader pictures(resolver);
        QString text = e.value(QStringLiteral("text")).toString();
        MarkdownReader::Result read = MarkdownReader::Read(text, pictures);
        // Photos the text never referenced are appended, each in a paragraph of its own. Those
        // whose file is missing or unreadable as a picture are listed as missing.
        for (const QString& id : order) {
            if (placed.contains(id)) {
                continue;
            }
            if (auto picture =
                    PictureLoader::FromBytes(files(photoFiles[id]).value_or(QByteArray()))) {
                read.document.endParagraph({}, {});
                read.document.appendPicture(*picture, {});
            } else {
                read.missingPictures << photoFiles[id];
            }
        }
        ImportedEntry entry;
        entry.when = *when;
        entry.body = std::move(read.document);
        entry.origin = file + ", entry " + std::to_string(i + 1);
        for (const QString& missing : read.missingPictures) {
            batch.Lose("picture not found or not readable: " + missing.toStdString());
        }
        for (const QJsonValue tag : e.value(QStringLiteral("tags")).toArray()) {
            entry.tags << tag.toString();
        }
        // A field counts as used when it is true, a non-empty array, or any other defined non-null
        // value, so a false "starred" loses nothing.
        for (const auto& [field, label] : kLostFields) {
            const QJsonValue value = e.value(QLatin1StringView(field));
            const bool present = value.isBool()    ? value.toBool()
                                 : value.isArray() ? !value.toArray().isEmpty()
                                                   : !value.isUndefined() && !value.isNull();
            if (present) {
                batch.Lose(label);
            }
        }
        batch.entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace quilla::journalimport
