/*
 * Converts between bytes in a code page and Qt strings. UTF-8 goes to Qt directly, and single-byte
 * pages decode through a 128-entry upper-half table. The four double-byte pages go through Qt
 * decoders cached per thread, and any other page decodes as Windows-1252. Encoding back is offered
 * only for Windows-1252, through a reverse table built once from that page's upper half.
 */
#include "richtext/CodePage.h"

#include "richtext/CodePageTables.h"

#include <QStringDecoder>
#include <array>
#include <map>
#include <memory>

namespace quilla::richtext {

namespace {

// Double-byte code pages are decoded by Qt's converters; these are their names there.
const char* multiByteName(int codePage)
{
    switch (codePage) {
    case 932:
        return "windows-31j";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    default:
        return nullptr;
    }
}

// One decoder per code page and thread: opening a converter costs more than most runs of text.
QStringDecoder* multiByteDecoder(int codePage)
{
    // Failed or unnamed pages are cached as null too, so each page is looked up only once per
    // thread.
    thread_local std::map<int, std::unique_ptr<QStringDecoder>> decoders;
    auto it = decoders.find(codePage);
    if (it == decoders.end()) {
        std::unique_ptr<QStringDecoder> decoder;
        if (const char* name = multiByteName(codePage)) {
            decoder = std::make_unique<QStringDecoder>(name);
            if (!decoder->isValid()) {
                decoder.reset();
            }
        }
        it = decoders.emplace(codePage, std::move(decoder)).first;
    }
    return it->second.get();
}

std::array<short, 0x2200> buildWindows1252Encoding()
{
    // Indexed by UTF-16 unit below 0x2200, each entry holding the byte for that character or -1;
    // characters at or above 0x2200 are never encodable.
    std::array<short, 0x2200> table{};
    table.fill(-1);
    for (int c = 0; c < 0x80; ++c) {
        table[static_cast<std::size_t>(c)] = static_cast<short>(c);
    }
    const char16_t* upper = SingleByteUpperHalf(CodePage::Windows1252);
    for (int b = 0x80; b < 0x100; ++b) {
        const char16_t c = upper[b - 0x80];
        // Undefined bytes decode to C1 controls; those are not characters worth writing back.
        if (c >= 0xA0 && c < table.size()) {
            // If two bytes decode to one character, the higher byte is kept.
            table[c] = static_cast<short>(b);
        }
    }
    return table;
}

} // namespace

bool CodePage::isSupported(int codePage)
{
    return codePage == Utf8 || SingleByteUpperHalf(codePage) != nullptr ||
           multiByteDecoder(codePage) != nullptr;
}

int CodePage::forCharset(int charset)
{
    switch (charset) {
    case 0: // ANSI: Western, whatever the document's code page
        return Windows1252;
    case 2: // symbol fonts: their bytes are glyph numbers, read as Windows-1252 like rich edit
        return Windows1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        // Any charset not listed gives 0.
        return 0;
    }
}

void CodePage::appendDecoded(QString& out, QByteArrayView bytes, int codePage)
{
    if (codePage == Utf8) {
        out.append(QString::fromUtf8(bytes));
        return;
    }
    const char16_t* upper = SingleByteUpperHalf(codePage);
    if (upper == nullptr) {
        if (QStringDecoder* decoder = multiByteDecoder(codePage)) {
            out.append(decoder->decode(bytes));
            // Clearing the state means a character whose bytes are split across two calls is not
            // joined, so each run must hold whole characters.
            decoder->resetState();
            return;
        }
        // A page with neither a table nor a decoder falls back to Windows-1252.
        upper = SingleByteUpperHalf(Windows1252);
    }
    const qsizetype start = out.size();
    // Each byte gives exactly one UTF-16 unit, so the string is grown once and written in place.
    out.resize(start + bytes.size());
    QChar* p = out.data() + start;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *p++ = QChar(b < 0x80 ? char16_t(b) : upper[b - 0x80]);
    }
}

int CodePage::toWindows1252(char16_t c)
{
    static const std::array<short, 0x2200> table = buildWindows1252Encoding();
    return c < table.size() ? table[c] : -1;
}

QByteArray CodePage::windows1252Bytes(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        int byte = c < 0x80 ? int(c) : toWindows1252(c);
        // These five C1 code points have no entry in the table and are written as the byte of
        // equal value. The remaining ones between U+0080 and U+009F become '?'.
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
            byte = c;
        }
        *p++ = static_cast<char>(byte >= 0 ? byte : '?');
    }
    return out;
}

QString CodePage::fromWindows1252Bytes(QByteArrayView bytes)
{
    QString out;
    appendDecoded(out, bytes, Windows1252);
    return out;
}

} // namespace quilla::richtext
