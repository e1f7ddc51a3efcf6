// Figures for the rich text engine. The body search of the entries list turns every entry text
// into plain text: 10,000 entries of about 2 KB each should take well under half a second.
// Opening an entry with ten photos of 1600 pixels (read, and into a QTextDocument with their
// images decoded) should take under 0.2 s.

#include "richtext/RichText.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

using namespace quilla::richtext;

// An entry as a rich-edit control writes it: formatting changes, accented characters, a euro
// sign outside Latin-1, now and then a link, paragraphs of a few lines.
QString MakeEntry(std::mt19937& random)
{
    static const char* const words[] = {
        "today",  "we",      "walked", "along",   "the",    "river", "and",   "talked",
        "about",  "nothing", "much",   "weather", "was",    "mild",  "pain",  "in",
        "my",     "back",    "eased",  "after",   "lunch",  "slept", "badly", "garden",
        "doctor", "tablets", "tea",    "friends", "called", "tired"};
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 "
        "Arial;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n{\\colortbl "
        ";\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n{\\*\\generator Msftedit "
        "5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs24 ");
    int wordsInParagraph = 0;
    while (rtf.size() < 2048) {
        const int pick = static_cast<int>(random() % 100);
        const QString word = QString::fromLatin1(words[random() % std::size(words)]);
        if (pick < 5) {
            rtf += QStringLiteral("\\b ") + word + QStringLiteral("\\b0  ");
        } else if (pick < 9) {
            rtf += QStringLiteral("\\i ") + word + QStringLiteral("\\i0  ");
        } else if (pick < 11) {
            rtf += QStringLiteral("\\cf1 ") + word + QStringLiteral("\\cf0  ");
        } else if (pick < 13) {
            rtf += QStringLiteral("caf\\'e9 cr\\'e8me ");
        } else if (pick < 14) {
            rtf += QStringLiteral("12 \\u8364? ");
        } else if (pick < 15) {
            rtf += QStringLiteral("{\\field{\\*\\fldinst{HYPERLINK \"http://www.example.com/\"}}"
                                  "{\\fldrslt{\\ul\\cf2 ") +
                   word + QStringLiteral("}}}\\f0\\fs24  ");
        } else {
            rtf += word + u' ';
        }
        if (++wordsInParagraph > 40 + static_cast<int>(random() % 40)) {
            rtf += QStringLiteral("\\par\r\n");
            wordsInParagraph = 0;
        }
    }
    rtf += QStringLiteral("\\par\r\n}\r\n");
    return rtf;
}

const std::vector<QString>& Entries()
{
    static const std::vector<QString> entries = [] {
        std::mt19937 random(20240101);
        std::vector<QString> made;
        for (int i = 0; i < 10000; ++i) {
            made.push_back(MakeEntry(random));
        }
        return made;
    }();
    return entries;
}

qint64 TotalBytes()
{
    qint64 bytes = 0;
    for (const QString& entry : Entries()) {
        bytes += entry.size();
    }
    return bytes;
}

// The body search: plain text of every entry.
void BM_PlainTextOf10000Entries(benchmark::State& state)
{
    const auto& entries = Entries();
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const QString& entry : entries) {
            characters += PlainText(entry).size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
    state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_PlainTextOf10000Entries)->Unit(benchmark::kMillisecond);

// Exports: formatted runs of every entry, then Markdown.
void BM_MarkdownOf10000Entries(benchmark::State& state)
{
    const auto& entries = Entries();
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const QString& entry : entries) {
            characters += ToMarkdown(entry).size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_MarkdownOf10000Entries)->Unit(benchmark::kMillisecond);

// The viewer and the editor: one entry into a QTextDocument, and saved back.
void BM_LoadOneEntryIntoDocument(benchmark::State& state)
{
    const QString& entry = Entries().front();
    QTextDocument document;
    for (auto _ : state) {
        LoadIntoDocument(entry, document);
    }
}
BENCHMARK(BM_LoadOneEntryIntoDocument)->Unit(benchmark::kMicrosecond);

void BM_SaveOneEntryFromDocument(benchmark::State& state)
{
    QTextDocument document;
    LoadIntoDocument(Entries().front(), document);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToRtf(document));
    }
}
BENCHMARK(BM_SaveOneEntryFromDocument)->Unit(benchmark::kMicrosecond);

// An entry with ten photos as the editor stores them: JPEG, 1600 pixels on the long side,
// each shown at a quarter of its size, with a paragraph of text between them.
const QString& EntryWithTenPhotos()
{
    static const QString entry = [] {
        std::mt19937 random(7);
        QString rtf = QStringLiteral(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs24 ");
        for (int photo = 0; photo < 10; ++photo) {
            // Something like a photo: gradients, shapes and fine noise, so JPEG has work to do.
            QImage image(1600, 1200, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(static_cast<int>(random() % 360), 120, 200));
            QPainter painter(&image);
            for (int shape = 0; shape < 60; ++shape) {
                painter.setBrush(QColor::fromHsv(static_cast<int>(random() % 360), 180, 220));
                painter.drawEllipse(
                    static_cast<int>(random() % 1600), static_cast<int>(random() % 1200),
                    static_cast<int>(random() % 400), static_cast<int>(random() % 300));
            }
            painter.end();
            for (int y = 0; y < 1200; y += 3) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < 1600; ++x) {
                    line[x] ^= random() & 0x0F0F0F;
                }
            }
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 85);
            rtf +=
                QStringLiteral("Photo %1 of the day, taken at the lake.\\par\r\n").arg(photo + 1);
            rtf += QStringLiteral(
                "{\\pict\\jpegblip\\picw1600\\pich1200\\picwgoal6000\\pichgoal4500\r\n");
            const QByteArray hex = jpeg.toHex();
            for (qsizetype at = 0; at < hex.size(); at += 128) {
                rtf += QString::fromLatin1(hex.mid(at, 128)) + QStringLiteral("\r\n");
            }
            rtf += QStringLiteral("}\\par\r\n");
        }
        rtf += QStringLiteral("}\r\n");
        return rtf;
    }();
    return entry;
}

// The same photos shown at their whole size of 1600 pixels: every one is decoded whole.
QString ShownWhole(QString entry)
{
    return entry.replace(QStringLiteral("\\picwgoal6000\\pichgoal4500"),
                         QStringLiteral("\\picwgoal24000\\pichgoal18000"));
}

void BM_OpenEntryWithTenPhotos(benchmark::State& state)
{
    static const QString whole = ShownWhole(EntryWithTenPhotos());
    const QString& entry = state.range(0) == 0 ? EntryWithTenPhotos() : whole;
    state.SetLabel(state.range(0) == 0 ? "shown at 4 inches" : "shown at 1600 pixels");
    for (auto _ : state) {
        QTextDocument document; // a new one each time: decoded images are the document's
        LoadIntoDocument(entry, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["MB"] = static_cast<double>(entry.size()) / 2 / 1e6;
}
BENCHMARK(BM_OpenEntryWithTenPhotos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The part of it that is reading the RTF, without decoding.
void BM_ReadEntryWithTenPhotos(benchmark::State& state)
{
    const QString& entry = EntryWithTenPhotos();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadRichText(entry));
    }
}
BENCHMARK(BM_ReadEntryWithTenPhotos)->Unit(benchmark::kMillisecond);

void BM_SaveEntryWithTenPhotos(benchmark::State& state)
{
    QTextDocument document;
    LoadIntoDocument(EntryWithTenPhotos(), document);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToRtf(document));
    }
}
BENCHMARK(BM_SaveEntryWithTenPhotos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
