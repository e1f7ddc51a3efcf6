// Folder backups built from fuzzed bytes: the list of files (".quilla-backup"), the index, the
// text file and the graph settings, with the pad file made a link to a file outside when the
// first byte says so. Restores of them, partial ones included, must keep the restore rules.

#include "FuzzDiary.h"
#include "FuzzRestoreSupport.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const auto pieces = SplitInput(data + 1, size - 1, 4);
    FuzzRestoreScene& scene = FuzzRestoreScene::Instance();
    scene.Reset();
    const std::string src = scene.Source();
    fs::create_directories(src + "/S");
    Write(src + "/S/.quilla-backup", pieces[0]);
    Write(src + "/S.qli", pieces[1]);
    Write(src + "/S/S.qld", pieces[2]);
    Write(src + "/S/S.qlg", pieces[3]);
    if ((flags & 1) != 0) {
        Write(src + "/secret.txt", "outside the backup");
        fs::create_symlink(src + "/secret.txt", src + "/S/S.ql0");
    }
    scene.RestoreAndCheck(src + "/S.qli", {}, (flags & 2) != 0, (flags & 4) != 0);
    // A link to a file outside is never restored as a copy of that file.
    const std::string pad =
        scene.Destination() + ((flags & 2) != 0 ? "/S/S.ql0" : "/Copy/Copy.ql0");
    if ((flags & 1) != 0 && fs::exists(pad)) {
        std::abort();
    }
    return 0;
}
