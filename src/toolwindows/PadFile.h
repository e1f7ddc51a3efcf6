#pragma once

// The text file behind a scratch pad. A pad holds at most kEditorLimit characters; a longer
// file, or one whose bytes the editor could not give back unchanged (zero bytes), is shown
// read-only and never written, so no file is ever cut. Saving replaces the file in one step
// (written beside it, then renamed over it), in the encoding it was read in.

#include <QString>

class PadFile
{
public:
    static constexpr int kEditorLimit = 10239;

    enum class Encoding { Utf8, Cp1252 };
    struct Contents
    {
        bool opened = false;
        QString error; // why it could not be opened or read
        QString text;  // what the editor shows
        bool editable = true;
        QString note; // why it is read-only
        Encoding encoding = Encoding::Utf8;
        bool crlf = false; // lines end in CR LF on disk
    };

    // Opens the file, creating it empty when it is missing, and reads it. Read-only (a
    // read-only diary): a missing file is shown empty and nothing is created.
    static Contents Load(const QString& path, bool readOnly = false);
    // Writes the text as the file's whole contents; false with the reason on failure.
    static bool Save(const QString& path, const QString& text, const Contents& loaded,
                     QString& error);
};
