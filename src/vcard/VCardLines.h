#pragma once

// The byte level of a vCard file: its lines unfolded (continuation lines and quoted-printable
// soft line breaks joined, in time linear in the file's size), quoted-printable decoded to
// bytes, and bytes decoded to text by the character set a value names. Plain Qt Core.

#include <QByteArray>
#include <QString>
#include <vector>

class VCardLines
{
public:
    struct Line
    {
        QByteArray text;
        int number = 0; // of the line's first physical line, counted from 1
    };

    // The logical lines of a file, line ends (CR LF, LF or CR) removed. A file in UTF-16 (with
    // its byte order mark) is read as UTF-8; a UTF-8 byte order mark is dropped.
    static std::vector<Line> Unfold(const QByteArray& file);

    // "=XX" becomes the byte XX; a soft line break left in the value ("=" at its end) goes; an
    // "=" that starts no valid pair stays as it is.
    static QByteArray DecodeQuotedPrintable(const QByteArray& value);

    // Text from the bytes of a value in the character set a CHARSET parameter names (empty:
    // UTF-8, the vCard default). UTF-8 that is not valid, and the single-byte Western sets,
    // are read as Windows-1252 (a superset of ISO-8859-1's characters), as old phones wrote.
    static QString Decode(const QByteArray& bytes, const QString& charset = {});
};
