#pragma once

#include "richtext/RichDocument.h"

#include <QString>
#include <QTextDocument>
#include <ostream>

namespace quilla::richtext::test {

// The text of a file under tests/data/richtext/, read as UTF-8 as the storage hands texts over.
QString ReadFixture(const QString& relativePath);
QString FixtureDir();

// The document's text and formats as QTextDocument would hold them after loading `text`, then
// read back; font and size defaults are filled in so that documents can be compared.
RichDocument ThroughQTextDocument(const QString& text);
RichDocument WithDefaults(RichDocument document, const QString& family, int halfPoints);

// toPlainText() without the object replacement characters that stand for pictures.
QString PlainTextOf(const QTextDocument& document);

} // namespace quilla::richtext::test

// Readable failure messages.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os);
QT_END_NAMESPACE
