/*
 * Saves and restores the entry editor's values as one binary file in the diary's folder. Write
 * serialises a header, the record with its password and questions blanked, a protected check text,
 * then each text's current and original form with its changed flag, and replaces the file through
 * QSaveFile. Read parses the same order, refuses on any mismatch of header, record size, type or
 * check text, and assigns the caller's values only after the whole stream read cleanly.
 * SetPassword must be called first so that the key matches the one the texts were protected with.
 */
#include "entries/EntryDraft.h"

#include "storage/CDiaryDatabase.h"
#include "storage/Cp1252.h"
#include "storage/TextProtection.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using quilla::storage::Cp1252FromUtf8;
using quilla::storage::ProtectText;
using quilla::storage::TextKey;
using quilla::storage::UnprotectText;

namespace {

constexpr quint32 kMagic = 0x514C4446; // "QLDF"
// Version 2 adds a protected check text, so that a draft read with another password than the
// one it was written with is refused instead of showing scrambled texts.
constexpr quint32 kVersion = 2;
constexpr quint32 kVersionWithoutCheck = 1;
constexpr char kCheckText[] = "Quilla entry draft";

// Text is encoded as UTF-8 and then protected in place with the one-byte key; Unprotected undoes
// the two steps in reverse.
QByteArray Protected(const QString& text, std::uint8_t key)
{
    const QByteArray utf8 = text.toUtf8();
    std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    ProtectText(key, bytes);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString Unprotected(const QByteArray& stored, std::uint8_t key)
{
    std::string bytes(stored.constData(), static_cast<std::size_t>(stored.size()));
    UnprotectText(key, bytes);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

EntryDraft::EntryDraft(const QString& indexPath, std::uint16_t extLoc)
{
    if (!indexPath.isEmpty()) {
        // The database object is built only to learn the diary's folder; an empty index path
        // leaves the path empty, so Exists, Write and Read return false and Remove does nothing.
        const CDiaryDatabase db(0, indexPath.toStdString(), extLoc,
                                DiaryOptions{true, nullptr, nullptr});
        m_path = QDir(QString::fromStdString(db.DiaryFolder())).filePath(QLatin1String(kFileName));
    }
}

void EntryDraft::SetPassword(const QString& password)
{
    // The password is converted to Windows-1252 before the key is derived from it.
    m_key = TextKey(Cp1252FromUtf8(password.toStdString()));
}

bool EntryDraft::Exists() const
{
    return !m_path.isEmpty() && QFile::exists(m_path);
}

bool EntryDraft::Write(const EntryEditorValues& values) const
{
    // The diary folder is created if it is missing.
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        return false;
    }
    // A copy, so the caller's record keeps its password and questions.
    EntryRecord record = values.record;
    // No secret goes into the draft.
    record.SetPassword("");
    for (int i = 0; i < EntryRecord::kQuestionCount; ++i) {
        record.SetQuestion(i, "", "");
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Read expects exactly this order of fields.
        out << kMagic << kVersion << qint32(values.position) << qint64(values.originalTime)
            << qint32(values.diaryType)
            << QByteArray(reinterpret_cast<const char*>(record.data()), EntryRecord::kSize)
            << Protected(QString::fromLatin1(kCheckText), m_key);
        for (int i = 0; i < EntryRecord::kTextCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            out << Protected(values.texts[k], m_key) << Protected(values.original[k], m_key)
                << values.changed[k];
        }
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Owner read and write only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write cancels the save, leaving any earlier draft file as it was; only commit
    // replaces it.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool EntryDraft::Read(EntryEditorValues& values) const
{
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QDataStream in(&file);
    quint32 magic = 0, version = 0;
    qint32 position = -1, type = 0;
    qint64 originalTime = 0;
    QByteArray record;
    in >> magic >> version >> position >> originalTime >> type >> record;
    // Version 1 drafts are still accepted; the diary type must be 0..5.
    if (magic != kMagic || (version != kVersion && version != kVersionWithoutCheck) ||
        record.size() != static_cast<qsizetype>(EntryRecord::kSize) || type < 0 || type > 5) {
        return false;
    }
    // Only version 2 carries the check text, so a version 1 draft is read without verifying the
    // password.
    if (version == kVersion) {
        QByteArray check;
        in >> check;
        if (Unprotected(check, m_key) != QLatin1String(kCheckText)) {
            return false; // another password, or damaged
        }
    }
    EntryEditorValues read;
    // The record bytes are copied raw; their count was checked to equal kSize above.
    std::copy(record.begin(), record.end(), reinterpret_cast<char*>(read.record.data()));
    read.position = position;
    read.originalTime = originalTime;
    read.diaryType = type;
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        QByteArray text, original;
        bool changed = false;
        in >> text >> original >> changed;
        read.texts[k] = Unprotected(text, m_key);
        read.original[k] = Unprotected(original, m_key);
        read.changed[k] = changed;
    }
    // A truncated file sets the stream status, so a partial draft is refused and the caller's
    // values stay untouched.
    if (in.status() != QDataStream::Ok) {
        return false;
    }
    values = read;
    return true;
}

void EntryDraft::Remove() const
{
    if (!m_path.isEmpty()) {
        QFile::remove(m_path);
    }
}
