/*
 * Helpers shared by the rich-text tests. They locate and read fixture files, and push text through
 * a QTextDocument and back into a RichDocument. They also fill in font defaults so that documents
 * compare equal, and strip picture placeholders from plain text. PrintTo lets gtest print QStrings
 * readably in failure messages.
 */
#include "RichTextTestSupport.h"

#include "richtext/QtDocumentBridge.h"
#include "richtext/RichText.h"

#include <QFile>
#include <QTextDocument>

namespace quilla::richtext::test {

QString FixtureDir()
{
    // When QUILLA_TEST_DATA is set it overrides the directory compiled in as
    // QUILLA_SOURCE_TEST_DATA; the fixtures live in its richtext subdirectory.
    return qEnvironmentVariable("QUILLA_TEST_DATA", QStringLiteral(QUILLA_SOURCE_TEST_DATA)) +
           QStringLiteral("/richtext");
}

QString ReadFixture(const QString& relativePath)
{
    QFile file(FixtureDir() + u'/' + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file yields a marker text instead of an error, so the test that uses it fails
        // on its comparison and names the path.
        return QStringLiteral("<missing fixture %1>").arg(relativePath);
    }
    return QString::fromUtf8(file.readAll());
}

RichDocument ThroughQTextDocument(const QString& text)
{
    QTextDocument document;
    LoadIntoDocument(text, document);
    return QtDocumentBridge::read(document);
}

RichDocument WithDefaults(RichDocument document, const QString& family, int halfPoints)
{
    // Only an empty family and a size of zero count as unset; any other value, even one equal to
    // the default, is kept.
    auto fill = [&](CharFormat& format) {
        if (format.family.isEmpty()) {
            format.family = family;
        }
        if (format.halfPoints == 0) {
            format.halfPoints = halfPoints;
        }
    };
    // Rebuilt run by run, so that runs that differed only by a default merge.
    RichDocument filled;
    bool first = true;
    for (Paragraph& paragraph : document.paragraphs()) {
        // The first paragraph is not added here: its format goes onto the filled document's last
        // paragraph. Each later paragraph gets a new paragraph first.
        if (!first) {
            filled.paragraphs().emplace_back();
        }
        first = false;
        fill(paragraph.mark);
        filled.setLastParagraphFormat(paragraph.format, paragraph.mark);
        for (TextRun& run : paragraph.runs) {
            fill(run.format);
            filled.appendText(run.text, run.format);
        }
    }
    return filled;
}

QString PlainTextOf(const QTextDocument& document)
{
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

} // namespace quilla::richtext::test

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
