#include "toolwindows/PadFile.h"

#include "storage/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// More bytes than the editor's characters can take in any encoding used here.
constexpr qint64 kReadCap = 4 * (PadFile::kEditorLimit + 1);

} // namespace

PadFile::Contents PadFile::Load(const QString& path, bool readOnly)
{
    Contents contents;
    QFile file(path);
    if (file.exists() && !QFileInfo(path).isFile()) {
        // A device or a pipe named in the pad table would never end, or never answer.
        contents.error = QStringLiteral("It is not a regular file.");
        return contents;
    }
    if (!file.exists() && readOnly) {
        contents.opened = true;
        contents.editable = false;
        return contents;
    }
    if (!file.exists()) {
        // A new pad is private, as the diary is.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            contents.error = file.errorString();
            return contents;
        }
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = file.errorString();
        return contents;
    }
    const qint64 size = file.size();
    QByteArray bytes = file.read(kReadCap);
    if (bytes.size() < qMin(size, kReadCap) || file.error() != QFileDevice::NoError) {
        contents.error = file.errorString();
        return contents;
    }
    contents.opened = true;
    const bool readWhole = size <= kReadCap;
    contents.crlf = bytes.contains("\r\n");
    // A file read in part may end inside a UTF-8 character: the part of it is left out.
    if (!readWhole) {
        qsizetype cut = bytes.size();
        while (cut > bytes.size() - 4 && cut > 0 &&
               (static_cast<unsigned char>(bytes.at(cut - 1)) & 0xC0) == 0x80) {
            --cut;
        }
        const auto lead = cut > 0 ? static_cast<unsigned char>(bytes.at(cut - 1)) : 0;
        const qsizetype needs = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (needs > bytes.size() - (cut - 1)) {
            bytes.truncate(cut - 1);
        }
    }
    // Stateless: a sequence cut by the end of the bytes is an error, not a character held back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        contents.encoding = Encoding::Cp1252;
        const std::string decoded =
            quilla::storage::Utf8FromCp1252(std::string_view(bytes.constData(), bytes.size()));
        text = QString::fromStdString(decoded);
    }
    if (contents.crlf) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    if (!readWhole || text.size() > kEditorLimit) {
        contents.editable = false;
        contents.note = QStringLiteral("This file is longer than a scratch pad holds (%1 bytes): "
                                       "it is shown in part and read-only, and stays as it is.")
                            .arg(size);
        text.truncate(kEditorLimit);
    } else if (bytes.contains('\0') || text.contains(QLatin1Char('\r'))) {
        contents.editable = false;
        contents.note = QStringLiteral("This file holds characters a scratch pad cannot keep: it "
                                       "is shown read-only and stays as it is.");
    } else if (contents.crlf && bytes.count('\n') != bytes.count("\r\n")) {
        // Saved, every line would end the same way: the file would change unedited.
        contents.editable = false;
        contents.note = QStringLiteral("This file ends its lines in two different ways: it is "
                                       "shown read-only and stays as it is.");
    }
    contents.text = text;
    return contents;
}

bool PadFile::Save(const QString& path, const QString& text, const Contents& loaded, QString& error)
{
    if (!loaded.opened || !loaded.editable) {
        error = QStringLiteral("The file was not opened for editing.");
        return false;
    }
    QString onDisk = text;
    if (loaded.crlf) {
        onDisk.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    QByteArray bytes = onDisk.toUtf8();
    if (loaded.encoding == Encoding::Cp1252) {
        std::string cp1252;
        // A character the code page lacks keeps the file in UTF-8 rather than becoming "?".
        if (quilla::storage::Cp1252FromUtf8Exact(bytes.toStdString(), cp1252) || bytes.isEmpty()) {
            bytes = QByteArray::fromStdString(cp1252);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
