/*
 * Decides whether an entry's text still reads as written and recovers what it can of a damaged
 * one. Find runs its checks from cheapest to dearest. It starts with the stored bytes through the
 * storage's own check. For rich text only, one tokenizer pass (ReadStructure) then looks for stray
 * characters, an unclosed document group and trailing content. Last, a full parse collects
 * pictures for PngDamage and JpegDamage. Readable uses the kind of byte damage to pick a recovery:
 * re-reading the text after a damaged start, or undoing a key difference the storage reports.
 */
#include "richtext/TextCheck.h"

#include "richtext/CodePage.h"
#include "richtext/PictureFormat.h"
#include "richtext/RichText.h"
#include "richtext/RtfParser.h"
#include "richtext/RtfSink.h"
#include "richtext/RtfTokenizer.h"
#include "storage/EntryTextCheck.h"

#include <QBuffer>
#include <QImageReader>
#include <array>
#include <vector>

namespace quilla::richtext {

namespace {

using StorageDamage = quilla::storage::TextDamage;

// Characters no writer of rich text puts outside binary data: control characters but tab (line
// ends only lay the source out) and the bytes Windows-1252 leaves undefined.
bool IsStray(char16_t c)
{
    // Below 0x20 only tab, CR and LF pass; above it, DEL and the five code points Windows-1252
    // leaves undefined are stray, since each stored byte is one character.
    return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F || c == 0x81 ||
           c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool IsBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

// Where the document's group ends, and the first stray character before it.
struct Structure
{
    qsizetype end = -1;   // just after the document's closing brace; -1 when it never closes
    qsizetype stray = -1; // the first stray character, -1 when none
    qsizetype after = -1; // the first thing that is not blank after the end, -1 when none
};

// Reads tokens while tracking brace depth; `before` keeps each token's start, so every position
// reported is a character of text and so a stored byte.
Structure ReadStructure(QStringView text)
{
    Structure found;
    RtfTokenizer tokens(text);
    int depth = 0;
    for (;;) {
        const qsizetype before = tokens.position();
        const RtfTokenizer::Token token = tokens.next();
        if (token.kind == RtfTokenizer::Kind::End) {
            return found;
        }
        // Once the document has closed, only blank text may follow; the first other token, even a
        // brace, becomes `after`.
        if (found.end >= 0) {
            if (token.kind != RtfTokenizer::Kind::Text || !IsBlank(token.text)) {
                found.after = before;
                return found;
            }
            continue;
        }
        switch (token.kind) {
        case RtfTokenizer::Kind::GroupOpen:
            ++depth;
            break;
        case RtfTokenizer::Kind::GroupClose:
            // With `<=`, a close brace with no group open also ends the document, so in "}x" the x
            // is reported as after the end.
            if (--depth <= 0) {
                found.end = tokens.position();
            }
            break;
        case RtfTokenizer::Kind::Word:
            // Binary data may hold any byte; it is no text.
            if (token.text == u"bin" && token.hasParameter && token.parameter > 0) {
                tokens.skip(token.parameter);
            }
            break;
        case RtfTokenizer::Kind::Symbol:
            if (found.stray < 0 && IsStray(token.symbol)) {
                // `before` is the backslash, so +1 points at the symbol's character.
                found.stray = before + 1;
            }
            break;
        case RtfTokenizer::Kind::Text:
            for (qsizetype i = 0; found.stray < 0 && i < token.text.size(); ++i) {
                if (IsStray(token.text[i].unicode())) {
                    // The index comes from where the token's view lies within text; the loop
                    // condition stops at the first stray one.
                    found.stray = (token.text.data() - text.data()) + i;
                }
            }
            break;
        case RtfTokenizer::Kind::Byte:
        case RtfTokenizer::Kind::End:
            break;
        }
    }
}

// The pictures a document shows, with where their groups begin.
class PictureSink : public RtfSink
{
public:
    struct Found
    {
        EmbeddedPicture picture;
        qsizetype start = 0;
    };

    // Only pictures are wanted; formats are not tracked and text and paragraph ends are dropped.
    bool wantsFormats() const override { return false; }
    bool wantsPictures() const override { return true; }
    void text(QStringView, const CharFormat&) override {}
    void picture(const EmbeddedPicture& picture, const CharFormat&) override
    {
        found.push_back(Found{picture, parser != nullptr ? parser->pictureStart() : 0});
    }
    void endParagraph(const ParagraphFormat&, const CharFormat&) override {}
    void finish(const ParagraphFormat&, const CharFormat&) override {}

    const RtfParser* parser = nullptr;
    std::vector<Found> found;
};

// A 256-entry table is built on first use, so each byte costs one lookup and one shift; this is
// the checksum PNG chunks carry.
std::uint32_t Crc32(const char* data, qsizetype size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc = table[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t BigEndian(const char* p)
{
    return (std::uint32_t{static_cast<std::uint8_t>(p[0])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(p[1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(p[2])} << 8) |
           std::uint32_t{static_cast<std::uint8_t>(p[3])};
}

// A PNG's chunks each carry a checksum: any damaged byte shows without decoding the image.
QString PngDamage(const QByteArray& bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n");
    if (!bytes.startsWith(signature)) {
        return QStringLiteral("it does not start as a PNG picture");
    }
    qsizetype at = signature.size();
    bool first = true;
    // Each chunk takes 12 bytes beyond its data: length, type and checksum, 4 each. Running out
    // before IEND means the data is cut short.
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = BigEndian(bytes.constData() + at);
        // Example: at 8 in a 33-byte array, 25 bytes remain, so lengths up to 13 pass.
        if (length > static_cast<std::uint64_t>(bytes.size() - at - 12)) {
            return QStringLiteral("its data is cut short");
        }
        const QByteArrayView type(bytes.constData() + at + 4, 4);
        // The first chunk must be IHDR holding at least its width and height, its first 8 data
        // bytes, both non-zero.
        if (first && (type != "IHDR" || length < 8 || BigEndian(bytes.constData() + at + 8) == 0 ||
                      BigEndian(bytes.constData() + at + 12) == 0)) {
            return QStringLiteral("it does not start as a PNG picture");
        }
        first = false;
        const auto chunk = static_cast<qsizetype>(length);
        // The checksum covers type and data, chunk + 4 bytes from at + 4, and follows the data.
        if (Crc32(bytes.constData() + at + 4, chunk + 4) !=
            BigEndian(bytes.constData() + at + 8 + chunk)) {
            return QStringLiteral("its data does not match its checksums");
        }
        if (type == "IEND") {
            return {};
        }
        at += 12 + chunk;
    }
    return QStringLiteral("its data is cut short");
}

// A JPEG has no checksums: it must start and end with its markers and decode, as the windows
// decode it, at a small size (which decoders do without building the whole image).
QString JpegDamage(const EmbeddedPicture& picture)
{
    const QByteArray& bytes = picture.bytes;
    if (!bytes.startsWith("\xff\xd8")) {
        return QStringLiteral("it does not start as a JPEG picture");
    }
    // The end marker is looked for anywhere after the first two bytes.
    if (bytes.indexOf("\xff\xd9", 2) < 0) {
        return QStringLiteral("its data is cut short");
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // size() reads the header only, so this measures a picture without decoding it.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return QStringLiteral("it cannot be decoded");
    }
    // Pictures above MaxDecodedPixels pass on their header alone; smaller ones must decode when
    // scaled to 64 by 64.
    if (qint64(size.width()) * size.height() <= PictureFormat::MaxDecodedPixels &&
        PictureFormat::Decode(picture, QSize(64, 64)).isNull()) {
        return QStringLiteral("it cannot be decoded");
    }
    return {};
}

// Parses the whole text into a PictureSink and checks the pictures in order, numbered from 1 in
// the message; kinds other than PNG and JPEG are not checked. The first damaged one is reported at
// its group's start.
std::optional<TextDamage> PictureDamage(QStringView text)
{
    PictureSink sink;
    RtfParser parser(sink);
    sink.parser = &parser;
    parser.parse(text);
    int number = 0;
    for (const PictureSink::Found& found : sink.found) {
        ++number;
        QString why;
        if (found.picture.kind == EmbeddedPicture::Kind::Png) {
            why = PngDamage(found.picture.bytes);
        } else if (found.picture.kind == EmbeddedPicture::Kind::Jpeg) {
            why = JpegDamage(found.picture);
        }
        if (!why.isEmpty()) {
            return TextDamage{
                QStringLiteral("holds a damaged picture (picture %1: %2)").arg(number).arg(why),
                found.start};
        }
    }
    return std::nullopt;
}

std::optional<StorageDamage> BytesDamage(QStringView text)
{
    // Each character stands for one stored byte, so the Windows-1252 bytes are the bytes as
    // stored, which the storage's own check expects.
    const QByteArray bytes = CodePage::windows1252Bytes(text);
    return quilla::storage::FindTextDamage(std::string_view(bytes.constData(), bytes.size()));
}

// The rich text after a damaged start: from its first control word on, in a document group of
// its own, without the closing braces that would end that group early.
QString AfterDamagedStart(QStringView text)
{
    // Everything before the first backslash is dropped; without one, nothing is left.
    const qsizetype firstWord = text.indexOf(u'\\');
    if (firstWord < 0) {
        return {};
    }
    // A fresh document group opens the rest. A close brace that brings the depth to 0 while more
    // than blanks follow is cut out, and the depth is set back to 1. Example: "xx\b hi}} \par
    // end}" becomes "{\rtf1 \b hi \par end}".
    const QString rest = QStringLiteral("{\\rtf1 ") + text.sliced(firstWord).toString();
    QString kept;
    RtfTokenizer tokens(rest);
    int depth = 0;
    qsizetype copied = 0;
    for (;;) {
        const qsizetype before = tokens.position();
        const RtfTokenizer::Token token = tokens.next();
        if (token.kind == RtfTokenizer::Kind::End) {
            break;
        }
        if (token.kind == RtfTokenizer::Kind::GroupOpen) {
            ++depth;
        } else if (token.kind == RtfTokenizer::Kind::GroupClose && --depth == 0) {
            if (IsBlank(QStringView(rest).sliced(tokens.position()))) {
                break; // the document's own end
            }
            // Text since the last cut is kept up to this brace; moving copied past it drops the
            // brace.
            kept += QStringView(rest).sliced(copied, before - copied);
            copied = tokens.position();
            depth = 1;
        } else if (token.kind == RtfTokenizer::Kind::Word && token.text == u"bin" &&
                   token.hasParameter && token.parameter > 0) {
            tokens.skip(token.parameter);
        }
    }
    kept += QStringView(rest).sliced(copied);
    return kept;
}

} // namespace

std::optional<TextDamage> TextCheck::Find(QStringView text)
{
    // An empty text is how an empty entry is stored, so it is sound.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Storage damage wins over every rich-text check; its byte position is the character position,
    // as each stored byte is one character.
    if (const std::optional<StorageDamage> damage = BytesDamage(text)) {
        return TextDamage{QString::fromStdString(damage->what), static_cast<qsizetype>(damage->at)};
    }
    if (!IsRtf(text)) {
        return std::nullopt;
    }
    const Structure structure = ReadStructure(text);
    // Stray characters are only looked for before the end, so they are reported ahead of a missing
    // end or trailing content.
    if (structure.stray >= 0 && (structure.end < 0 || structure.stray < structure.end)) {
        return TextDamage{QStringLiteral("holds characters no rich text holds (damaged text)"),
                          structure.stray};
    }
    if (structure.end < 0) {
        // An unclosed document is reported at the text's end.
        return TextDamage{QStringLiteral("is cut short (its rich text does not end)"), text.size()};
    }
    if (structure.after >= 0) {
        return TextDamage{QStringLiteral("goes on after the end of its rich text (damaged text)"),
                          structure.after};
    }
    return PictureDamage(text);
}

QString TextCheck::Readable(QStringView text)
{
    // Damage that only Find sees, such as a missing end or a bad picture, leaves the text returned
    // as it is.
    const std::optional<StorageDamage> damage = BytesDamage(text);
    if (!damage) {
        return text.toString(); // sound, or rich text the reader reads around its damage
    }
    switch (damage->kind) {
    case StorageDamage::Kind::DamagedStart:
        return AfterDamagedStart(text);
    case StorageDamage::Kind::OtherKey: {
        QByteArray bytes = CodePage::windows1252Bytes(text);
        // The storage gives one difference byte for the whole text; each byte is XORed with it,
        // except where that would give a zero byte, which is kept as stored.
        const auto difference = static_cast<char>(
            quilla::storage::OtherKeyDifference(std::string_view(bytes.constData(), bytes.size())));
        for (char& byte : bytes) {
            if ((byte ^ difference) != 0) {
                byte = static_cast<char>(byte ^ difference);
            }
        }
        return CodePage::fromWindows1252Bytes(bytes);
    }
    case StorageDamage::Kind::ZeroBytes:
    case StorageDamage::Kind::NotText:
        break;
    }
    return {};
}

} // namespace quilla::richtext
