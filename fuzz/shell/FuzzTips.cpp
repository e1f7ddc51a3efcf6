// A tips file from anywhere, read from a position the first two bytes of the input give:
// with the first byte odd, any byte (a stored position may point anywhere once the file has
// changed behind the program's back); with it even, the start of a line (where the program
// leaves off). What must hold: each tip is one line's piece that is no comment (it starts
// with no tab, space or ";"), of at most 999 characters, or four bytes a character in a file
// that is no UTF-8; reading always ends; and, starting at a line, a file that holds a tip
// never answers "no tip".

#include "FuzzFolder.h"
#include "shell/dialogs/TipsFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzFolder folder("tips");
    if (size < 2) {
        return 0;
    }
    const bool anywhere = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    qint64 start = data[0] | (data[1] << 8);
    if (!anywhere) {
        // The start of line number data[1] (counted round the file).
        std::vector<qint64> lines{0};
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                lines.push_back(static_cast<qint64>(i + 1));
            }
        }
        start = lines[data[1] % lines.size()];
    }
    folder.Put("TIPS.TXT", bytes);

    TipsFile tips;
    FuzzCheck(tips.Open(QString::fromStdString(folder / "TIPS.TXT")), "the tips file did not open");
    if (!tips.Seek(start)) {
        return 0;
    }
    bool found = false;
    bool none = false;
    // One read per line and piece of the file and a few more: enough to go round it twice.
    const std::size_t reads =
        bytes.size() / TipsFile::kMaxPieceChars + 4 +
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    for (std::size_t i = 0; i < std::min<std::size_t>(reads, 64); ++i) {
        QString tip;
        const TipsFile::Result result = tips.Next(tip);
        FuzzCheck(result != TipsFile::Result::Corrupt, "a readable tips file read as corrupt");
        if (result == TipsFile::Result::NoTip) {
            none = true;
            continue;
        }
        found = true;
        FuzzCheck(!tip.isEmpty() && !tip.contains(QLatin1Char('\n')), "a tip is no line piece");
        FuzzCheck(tip.front() != QLatin1Char(' ') && tip.front() != QLatin1Char('\t') &&
                      tip.front() != QLatin1Char(';'),
                  "a comment line was shown as a tip");
        // 999 characters of UTF-8 are at most four bytes each, read as Windows-1252 when
        // the piece is no UTF-8 after all.
        FuzzCheck(tip.size() <= 4 * TipsFile::kMaxPieceChars, "a tip longer than a piece");
        FuzzCheck(tips.Position() <= static_cast<qint64>(bytes.size()), "read past the end");
    }
    FuzzCheck(anywhere || !(found && none), "a file with a tip answered that it has none");
    return 0;
}
