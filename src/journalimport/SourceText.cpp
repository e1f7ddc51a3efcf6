#include "journalimport/SourceText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace quilla::journalimport {

bool SourceText::ReadFile(const QString& path, QByteArray& bytes, SourceProblem& problem)
{
    QFile file(path);
    problem = SourceProblem{path.toStdString(), 0, {}};
    if (!QFileInfo(path).isFile()) {
        problem.message = "the file does not exist or is no file";
        return false;
    }
    if (QFileInfo(path).size() > kMaxFileBytes) {
        problem.message = "the file is too large to be a journal";
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem.message = "the file cannot be read: " + file.errorString().toStdString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        problem.message = "the file cannot be read: " + file.errorString().toStdString();
        return false;
    }
    return true;
}

int SourceText::LineOf(const QByteArray& bytes, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    return static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n')) + 1;
}

bool SourceText::DecodeUtf8(const QByteArray& bytes, const std::string& file, QString& text,
                            SourceProblem& problem)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        if (text.startsWith(QChar::ByteOrderMark)) {
            text.remove(0, 1);
        }
        return true;
    }
    // Find the first line that does not decode, to point at it.
    const QList<QByteArray> lines = bytes.split('\n');
    // Each line gets a fresh decoder, so an error in one line does not carry into the next; lines
    // count from 1, as in LineOf.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder line(QStringDecoder::Utf8);
        const QString decoded = line.decode(lines[i]);
        if (line.hasError()) {
            problem = SourceProblem{file, static_cast<int>(i) + 1, "the text is not valid UTF-8"};
            return false;
        }
    }
    problem = SourceProblem{file, 0, "the text is not valid UTF-8"};
    return false;
}

std::int64_t SourceText::LocalMoment(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
}

std::optional<std::int64_t> SourceText::IsoMoment(const QString& text)
{
    // The form with milliseconds is tried first, then the plain ISO form; surrounding whitespace
    // is ignored in both.
    QDateTime moment = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid()) {
        moment = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    }
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment.toSecsSinceEpoch();
}

} // namespace quilla::journalimport
