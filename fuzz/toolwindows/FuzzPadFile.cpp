// A scratch pad file from anywhere. What must hold: the pad never shows more than it holds;
// a pad shown for editing and saved unchanged leaves the file byte for byte as it was, and
// one saved with a line added reads back with exactly that text; a pad shown read-only is
// never written.

#include "FuzzFolder.h"
#include "toolwindows/PadFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzFolder folder("pad");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    folder.Put("pad.txt", bytes);
    const QString path = QString::fromStdString(folder / "pad.txt");

    const PadFile::Contents loaded = PadFile::Load(path);
    FuzzCheck(loaded.opened, "a pad file could not be read");
    FuzzCheck(loaded.text.size() <= PadFile::kEditorLimit, "the pad shows more than it holds");
    QString error;
    const bool saved = PadFile::Save(path, loaded.text, loaded, error);
    FuzzCheck(saved == loaded.editable, "a read-only pad was written, or an editable one not");
    FuzzCheck(folder.Snapshot().at("pad.txt") == bytes,
              "saving the unchanged pad changed the file");
    if (!loaded.editable || loaded.text.size() + 6 > PadFile::kEditorLimit) {
        return 0;
    }
    const QString edited = loaded.text + QStringLiteral("\nadded");
    FuzzCheck(PadFile::Save(path, edited, loaded, error), "an edited pad was not saved");
    const PadFile::Contents back = PadFile::Load(path);
    FuzzCheck(back.opened && back.editable && back.text == edited,
              "an edited pad does not read back as it was typed");
    return 0;
}
