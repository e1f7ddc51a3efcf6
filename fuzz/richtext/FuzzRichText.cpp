// Feeds arbitrary text to the rich text reader and checks what must hold for any input: the
// streaming plain text equals the document's, and what we write reads back to the same text and
// writes again to the same bytes, with the same pictures and objects. No QTextDocument here: it
// would need a GUI application.

#include "richtext/CodePage.h"
#include "richtext/HtmlWriter.h"
#include "richtext/MarkdownWriter.h"
#include "richtext/RichText.h"
#include "richtext/TextCheck.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "richtext invariant broken: %s\n", what);
        std::abort();
    }
}

// Kind and bytes of each picture; shown sizes are rounded to twips when written.
std::vector<std::pair<int, QByteArray>> Pictures(const quilla::richtext::RichDocument& document)
{
    std::vector<std::pair<int, QByteArray>> pictures;
    for (const auto& paragraph : document.paragraphs()) {
        for (const auto& run : paragraph.runs) {
            if (run.picture) {
                pictures.emplace_back(static_cast<int>(run.picture->kind), run.picture->bytes);
            }
        }
    }
    return pictures;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quilla::richtext;
    if (size == 0) {
        return 0;
    }
    // The first byte chooses how the bytes become text: as UTF-8 (what the storage hands over)
    // or one character per byte, which reaches every raw character below 256.
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    const QString text =
        (data[0] & 1) ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);

    const QString plain = PlainText(text);
    const RichDocument document = ReadRichText(text);
    Check(document.plainText() == plain, "streamed plain text differs from the document's");

    const QString once = ToRtf(document);
    // 7-bit ASCII but for objects kept as they were read; every character has its byte.
    Check(CodePage::fromWindows1252Bytes(CodePage::windows1252Bytes(once)) == once,
          "written RTF holds characters the storage cannot write");
    const RichDocument reread = ReadRichText(once);
    Check(reread.plainText() == plain, "written RTF reads back to another text");
    Check(Pictures(reread) == Pictures(document), "written RTF reads back to other pictures");
    Check(ToRtf(reread) == once, "writing what was read back gives other bytes");

    MarkdownWriter::write(document);
    HtmlWriter::write(document);

    // The damage check reads any text, and what it finds readable is read like any text.
    if (const std::optional<TextDamage> damage = TextCheck::Find(text)) {
        Check(damage->at >= 0 && damage->at <= text.size(), "damage placed outside the text");
    }
    PlainText(TextCheck::Readable(text));
    return 0;
}
