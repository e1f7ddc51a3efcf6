/*
 * Gives every fuzz target one scratch diary in a private temporary folder, made once per process
 * and reused by every run. A run calls Reset to empty it, then Put for each piece of the input,
 * and only then Open; Put needs the "Fuzz" subfolder that Reset recreates. SplitInput cuts the raw
 * input into the pieces that are put.
 */
#include "FuzzDiary.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

FuzzDiary& FuzzDiary::Instance()
{
    // A function-local static, so the folder is made on the first call only and every later run
    // reuses it.
    static FuzzDiary diary;
    return diary;
}

FuzzDiary::FuzzDiary()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quilla-fuzz-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place in the string's own buffer, so pattern then holds the
    // real folder name; without a folder no run could work, hence the abort.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    folder_ = pattern;
    index_ = folder_ + "/Fuzz.qli";
}

void FuzzDiary::Reset()
{
    std::error_code ec;
    // The error_code overloads keep a missing file or folder, as on the first run, from throwing.
    std::filesystem::remove(index_, ec);
    std::filesystem::remove_all(folder_ + "/Fuzz", ec);
    std::filesystem::create_directory(folder_ + "/Fuzz", ec);
}

void FuzzDiary::Put(char letter, std::string_view bytes)
{
    // For example 'd' writes <folder>/Fuzz/Fuzz.qld, and '\0' writes the index itself.
    const std::string path = letter == '\0' ? index_ : folder_ + "/Fuzz/Fuzz.ql" + letter;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<CDiaryDatabase> FuzzDiary::Open(bool readOnly)
{
    // Passes the index path's length less three, which is its last three characters "qli";
    // "/tmp/x/Fuzz.qli" gives 15 - 3 = 12.
    return std::make_unique<CDiaryDatabase>(0, index_,
                                            static_cast<std::uint16_t>(index_.size() - 3),
                                            DiaryOptions{readOnly, &reporter_, nullptr});
}

std::vector<std::string_view> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t n)
{
    std::vector<std::string_view> pieces;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // Stops after n - 1 cuts, so the last piece keeps the rest, later separators included; "a", FF
    // FE FD, "b" with n = 3 gives "a", "b", "".
    while (pieces.size() + 1 < n) {
        const std::size_t sep = all.find("\xFF\xFE\xFD", start);
        if (sep == std::string_view::npos) {
            break;
        }
        pieces.push_back(all.substr(start, sep - start));
        start = sep + 3;
    }
    pieces.push_back(all.substr(start));
    // Pads with empty pieces, so callers may always index pieces[0] to pieces[n - 1].
    while (pieces.size() < n) {
        pieces.emplace_back();
    }
    return pieces;
}
