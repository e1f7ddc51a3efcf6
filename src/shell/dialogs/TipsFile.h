#pragma once

// The tips file: plain text, one tip per line. A line that starts with a tab, a space or ";",
// or is empty, is a comment. Lines are read in pieces of at most 999 characters, so a longer
// line gives several tips (the pieces of a comment line are all comment). Reading goes on
// from a byte position, wraps at the end of the file once, and gives up after a whole pass
// without a tip. Text is UTF-8; a piece that is not valid UTF-8 is read as Windows-1252.

#include <QDateTime>
#include <QFile>
#include <QString>

class TipsFile
{
public:
    static constexpr int kMaxPieceChars = 999;

    enum class Result {
        Tip,     // the next tip was read
        NoTip,   // a whole pass found none
        Corrupt, // the file could not be read or positioned
    };

    bool Open(const QString& path);
    bool IsOpen() const { return m_file.isOpen(); }
    void Close() { m_file.close(); }

    // False when the position cannot be taken (a negative one, a read error).
    bool Seek(qint64 position);
    // The byte after the tip read last (where the next reading starts).
    qint64 Position() const { return m_file.pos(); }

    Result Next(QString& tip);

    // The file's last change as text, in the form "Wed Jan 02 02:03:55 1980", local time.
    QString TimeStamp() const;
    static QString TimeStampOf(const QDateTime& modified);

private:
    // Reads one piece of a line; false at the end of the file. `lineEnded`: the piece ended
    // its line (so the next piece starts a new one).
    bool ReadPiece(QByteArray& piece, bool& lineEnded);
    static QString Decode(const QByteArray& bytes);

    QFile m_file;
    bool m_inSkippedLine = false;
};
