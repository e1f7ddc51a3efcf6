// Figures for the rich text engine. The body search of the entries list turns every entry text
// into plain text: 10,000 entries of about 2 KB each should take well under half a second.

#include "richtext/RichText.h"

#include <QGuiApplication>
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
