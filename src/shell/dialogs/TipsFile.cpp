#include "shell/dialogs/TipsFile.h"

#include "storage/Cp1252.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

bool TipsFile::Open(const QString& path)
{
    m_file.close();
    m_file.setFileName(path);
    m_inSkippedLine = false;
    return QFileInfo(path).isFile() && m_file.open(QIODevice::ReadOnly);
}

bool TipsFile::Seek(qint64 position)
{
    m_inSkippedLine = false;
    return m_file.isOpen() && position >= 0 && m_file.seek(position);
}

bool TipsFile::ReadPiece(QByteArray& piece, bool& lineEnded)
{
    piece.clear();
    lineEnded = false;
    int chars = 0;
    int continuations = 0; // bytes still due to the UTF-8 sequence begun last
    char c = 0;
    while (m_file.getChar(&c)) {
        if (c == '\n') {
            lineEnded = true;
            if (piece.endsWith('\r')) {
                piece.chop(1);
            }
            return true;
        }
        // Count characters, not bytes: a UTF-8 sequence is one character. A continuation byte
        // that no sequence asked for (Windows-1252 text) is a character of its own, so a piece
        // never grows beyond four bytes a character, whatever the line holds.
        const auto byte = static_cast<unsigned char>(c);
        const bool continues = (byte & 0xC0) == 0x80 && continuations > 0;
        if (!continues && chars == kMaxPieceChars) {
            m_file.ungetChar(c);
            return true;
        }
        if (continues) {
            --continuations;
        } else {
            ++chars;
            continuations = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        }
        piece.append(c);
    }
    lineEnded = true;
    if (piece.endsWith('\r')) {
        piece.chop(1);
    }
    return !piece.isEmpty();
}

QString TipsFile::Decode(const QByteArray& bytes)
{
    // Stateless: a sequence cut by the end of the bytes is an error, not a character held back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return QString::fromStdString(quilla::storage::Utf8FromCp1252(bytes.toStdString()));
}

TipsFile::Result TipsFile::Next(QString& tip)
{
    if (!m_file.isOpen()) {
        return Result::Corrupt;
    }
    const qint64 start = m_file.pos();
    bool wrapped = false;
    QByteArray piece;
    for (;;) {
        const qint64 pieceStart = m_file.pos();
        if (wrapped && pieceStart >= start) {
            return Result::NoTip;
        }
        bool lineEnded = false;
        if (!ReadPiece(piece, lineEnded)) {
            if (m_file.error() != QFileDevice::NoError && !m_file.atEnd()) {
                return Result::Corrupt;
            }
            if (wrapped || !m_file.seek(0)) {
                return wrapped ? Result::NoTip : Result::Corrupt;
            }
            wrapped = true;
            m_inSkippedLine = false;
            continue;
        }
        const bool continuation = m_inSkippedLine;
        const char first = piece.isEmpty() ? '\n' : piece.front();
        const bool comment =
            continuation || first == '\t' || first == ' ' || first == ';' || first == '\n';
        m_inSkippedLine = comment && !lineEnded;
        if (!comment) {
            tip = Decode(piece);
            return Result::Tip;
        }
    }
}

QString TipsFile::TimeStamp() const
{
    return TimeStampOf(QFileInfo(m_file.fileName()).lastModified());
}

QString TipsFile::TimeStampOf(const QDateTime& modified)
{
    return QLocale::c().toString(modified.toLocalTime(),
                                 QStringLiteral("ddd MMM dd HH:mm:ss yyyy"));
}
