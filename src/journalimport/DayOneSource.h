#pragma once

// Day One's JSON export, as a folder or as the zip Day One writes: one or more journals
// ("Journal.json") whose "entries" hold "creationDate" (ISO 8601, UTC), "text" (Markdown, with
// photos as "![](dayone-moment://ID)"), "photos" (each file in "photos/" named by its "md5")
// and "tags". Photos the text does not place are added at the end of the entry. Weather,
// places, stars, audio, video and PDF attachments have no place in an entry and are counted
// as lost.

#include "journalimport/SourceReader.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace quilla::journalimport {

class DayOneSource : public SourceReader
{
public:
    bool Read(const std::string& path, ImportBatch& batch, SourceProblem& problem) override;

private:
    // The file of the export at a path relative to its top ("Journal.json", "photos/x.jpeg").
    using FileReader = std::function<std::optional<QByteArray>(const QString& relative)>;

    bool ReadJournal(const QString& name, const QByteArray& bytes, const FileReader& files,
                     ImportBatch& batch, SourceProblem& problem);
};

} // namespace quilla::journalimport
