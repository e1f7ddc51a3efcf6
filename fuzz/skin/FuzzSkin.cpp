// A skin from anywhere: its index file and two of its pictures ("back_all", the window's
// background, and "diary_normal", whose height sets the buttons') from the input, the other
// pictures a small valid bitmap. What must hold: the skin loads exactly when its index holds
// the colour table and every picture reads, with the buttons between 20 and 200 pixels high;
// an accepted picture is no larger than a skin picture may be; a refusal says why; the author
// text never runs into the colours; and loading writes nothing.

#include "FuzzDiary.h"
#include "FuzzFolder.h"
#include "skin/SkinFiles.h"

#include <QBuffer>
#include <QImage>
#include <cstdint>

namespace {

QByteArray SmallBitmap()
{
    QImage image(24, 30, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzFolder folder("skin");
    static const QByteArray filler = SmallBitmap();
    const auto pieces = SplitInput(data, size, 3);
    folder.Clear();
    folder.Put("QLSkins/Fuzz.QLS", pieces[0]);
    for (const char* picture : SkinFiles::PictureNames()) {
        const std::string name = picture;
        const std::string_view bytes =
            name == "back_all" ? pieces[1]
            : name == "diary_normal"
                ? pieces[2]
                : std::string_view(filler.constData(), static_cast<std::size_t>(filler.size()));
        folder.Put("QLSkins/Fuzz/" + name + ".qls", bytes);
    }
    const auto before = folder.Snapshot();
    const QString skins = QString::fromStdString(folder / "QLSkins/");

    const SkinFiles::Loaded loaded = SkinFiles::Load(skins, QStringLiteral("Fuzz"));
    FuzzCheck(folder.Snapshot() == before, "loading a skin wrote a file");
    const QImage back = SkinFiles::ReadPicture(skins + QStringLiteral("Fuzz/back_all.qls"));
    const QImage diary = SkinFiles::ReadPicture(skins + QStringLiteral("Fuzz/diary_normal.qls"));
    for (const QImage* picture : {&back, &diary}) {
        FuzzCheck(picture->isNull() || (picture->width() > 0 && picture->height() > 0 &&
                                        qint64{picture->width()} * picture->height() <=
                                            SkinFiles::kMaxPicturePixels),
                  "a picture larger than a skin picture may be was read");
    }
    const bool expected = pieces[0].size() >= static_cast<std::size_t>(SkinIndex::kSize) &&
                          !back.isNull() && !diary.isNull() &&
                          diary.height() >= SkinFiles::kMinButtonHeight &&
                          diary.height() <= SkinFiles::kMaxButtonHeight;
    FuzzCheck(loaded.ok == expected, "a skin was taken or refused for the wrong reason");
    FuzzCheck(loaded.ok || !loaded.message.isEmpty(), "a refused skin says nothing");
    if (loaded.indexRead) {
        FuzzCheck(loaded.index.Author().size() <=
                      SkinIndex::kFirstColourOffset - SkinIndex::kAuthorOffset,
                  "the author text runs into the colours");
    }
    return 0;
}
