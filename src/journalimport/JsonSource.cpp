/*
 * Parses a JSON export whole and checks that it has an "entries" list. When a message needs it, it
 * finds the line where a given entry starts by scanning the raw bytes.
 */
#include "journalimport/JsonSource.h"

#include "journalimport/SourceText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace quilla::journalimport {

bool JsonSource::Parse(const QByteArray& bytes, const std::string& file, QJsonObject& root,
                       SourceProblem& problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt's byte offset of the parse error is turned into a line number.
        problem = SourceProblem{file, SourceText::LineOf(bytes, error.offset),
                                "the JSON is damaged (" + error.errorString().toStdString() + ")"};
        return false;
    }
    if (!document.isObject() || !document.object().value(QStringLiteral("entries")).isArray()) {
        problem = SourceProblem{file, 1, "there is no \"entries\" list in it"};
        return false;
    }
    root = document.object();
    return true;
}

int JsonSource::EntryLine(const QByteArray& bytes, qsizetype index)
{
    // Walks the text after "entries": [ and counts the objects at the list's own depth.
    qsizetype at = bytes.indexOf("\"entries\"");
    if (at < 0) {
        return 0;
    }
    at = bytes.indexOf('[', at);
    if (at < 0) {
        return 0;
    }
    int depth = 0;
    qsizetype seen = -1;
    bool inString = false;
    for (qsizetype i = at + 1; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\') {
                // The escaped character is skipped, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Only a '{' met at the list's own depth starts an entry. In [ {..}, {..} ] index 1 is
            // the second such '{'; braces nested inside entries raise depth and are not counted.
            if (depth == 0 && c == '{' && ++seen == index) {
                return SourceText::LineOf(bytes, i);
            }
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) {
                // A closing bracket at depth 0 ends the list, so index is past the last entry.
                return 0;
            }
            --depth;
        }
    }
    return 0;
}

} // namespace quilla::journalimport
