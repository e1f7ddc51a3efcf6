#pragma once

// Small helpers the source readers share: files read as UTF-8 with the line of a fault, JSON
// parse errors turned into lines, and local dates made into moments.

#include "journalimport/ImportedEntry.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

namespace quilla::journalimport {

class SourceText
{
public:
    static constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

    // Reads a whole file; false with the reason in `problem` when it cannot be read.
    static bool ReadFile(const QString& path, QByteArray& bytes, SourceProblem& problem);
    // UTF-8 text (a byte order mark dropped); false with the line of the first malformed
    // sequence.
    static bool DecodeUtf8(const QByteArray& bytes, const std::string& file, QString& text,
                           SourceProblem& problem);
    // The line (from 1) that holds byte `offset`.
    static int LineOf(const QByteArray& bytes, qsizetype offset);

    // The moment of a local date and time; a day without a time is taken at noon, which every
    // time zone's day has.
    static std::int64_t LocalMoment(QDate date, QTime time = QTime(12, 0));
    // Parses an ISO 8601 date and time; one without a zone is local.
    static std::optional<std::int64_t> IsoMoment(const QString& text);
};

} // namespace quilla::journalimport
