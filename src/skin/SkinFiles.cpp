/*
 * Reads one skin from disk into a Loaded record and touches no global state. Load opens the index
 * file and wraps its first 164 bytes in a SkinIndex. It then walks PictureNames in order and
 * passes each path to ReadPicture, which refuses non-regular, oversized or undecodable files. The
 * walk stops at the first failing picture. The record then keeps what was gathered up to that
 * point, plus a message that names the failure.
 */
#include "skin/SkinFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

const std::array<const char*, SkinFiles::kPictureCount>& SkinFiles::PictureNames()
{
    static const std::array<const char*, kPictureCount> names = {
        "back_all",        "back_large",      "diary_normal",    "diary_pushed",
        "reminder_normal", "reminder_pushed", "planner_normal",  "planner_pushed",
        "contacts_normal", "contacts_pushed", "cookbook_normal", "cookbook_pushed",
        "graph_normal",    "graph_pushed",    "tools_normal",    "tools_pushed",
        "open_normal",     "open_pushed",     "create_normal",   "create_pushed",
        "options_normal",  "options_pushed",  "help_normal",     "help_pushed",
        "radio_normal",    "radio_pushed",    "about_normal",    "about_pushed",
        "minimize_normal", "minimize_pushed", "exit_normal",     "exit_pushed",
        "body_back",       "body_front",
    };
    return names;
}

QImage SkinFiles::ReadPicture(const QString& path, QString* why)
{
    // Every refusal goes through this lambda, so the reason is stored only when the caller asked
    // for it, and the result is always a null image.
    const auto refuse = [why](const QString& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return QImage();
    };
    const QFileInfo info(path);
    // The checks run cheapest first: existence and file type come from metadata, then byte size,
    // all before the file is opened.
    if (!info.exists()) {
        return refuse(QStringLiteral("it does not exist"));
    }
    if (!info.isFile()) {
        return refuse(QStringLiteral("it is not a regular file"));
    }
    if (info.size() > kMaxPictureBytes) {
        return refuse(QStringLiteral("it is %1 bytes long, more than a skin picture may be")
                          .arg(info.size()));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(file.errorString());
    }
    // The format is forced to BMP, so the file's extension plays no part in decoding.
    QImageReader reader(&file, "BMP");
    // The header says how large the picture is before a byte of it is decoded.
    const QSize size = reader.size();
    // The product is taken in 64 bits, so huge header dimensions cannot wrap. When the header
    // gives no valid size, the check is skipped and the allocation limit below still caps
    // decoding.
    if (size.isValid() && qint64{size.width()} * size.height() > kMaxPicturePixels) {
        return refuse(QStringLiteral("it is %1 by %2 pixels, more than a skin picture may be")
                          .arg(size.width())
                          .arg(size.height()));
    }
    // The limit is in megabytes at four bytes per pixel: 25 Mi pixels times 4 is 100 MiB, shifted
    // down by 20 gives 100, plus 1 gives 101.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 >> 20) + 1);
    const QImage image = reader.read();
    if (image.isNull()) {
        return refuse(reader.errorString());
    }
    return image;
}

SkinFiles::Loaded SkinFiles::Load(const QString& skinsFolder, const QString& name,
                                  const Progress& progress)
{
    Loaded loaded;
    // No separator is added, so skinsFolder must already end in "/". The picture folder and the
    // index file share this path stem.
    const QString folder = skinsFolder + name;
    const QString indexPath = folder + QStringLiteral(".QLS");
    if (!QFileInfo::exists(indexPath)) {
        return loaded;
    }
    QFile index(indexPath);
    if (!QFileInfo(indexPath).isFile()) {
        loaded.message =
            QStringLiteral("%1: it is not a regular file").arg(QDir::toNativeSeparators(indexPath));
        return loaded;
    }
    if (!index.open(QIODevice::ReadOnly)) {
        loaded.message =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(indexPath), index.errorString());
        return loaded;
    }
    // Only the first 164 bytes are read; a longer index file is accepted and its tail is ignored.
    const QByteArray bytes = index.read(SkinIndex::kSize);
    if (bytes.size() < SkinIndex::kSize) {
        loaded.message = QStringLiteral("The index size is incorrect!");
        return loaded;
    }
    loaded.index = SkinIndex(bytes);
    loaded.indexRead = true;

    for (const char* picture : PictureNames()) {
        const QString fileName = QString::fromLatin1(picture) + QStringLiteral(".qls");
        if (progress) {
            progress(QStringLiteral("Loading ") + fileName);
        }
        const QString path = folder + QLatin1Char('/') + fileName;
        const QImage image = ReadPicture(path);
        if (image.isNull()) {
            loaded.message = QStringLiteral("Unable to load ") + fileName;
            return loaded;
        }
        const QLatin1String pictureName(picture);
        if (pictureName == QLatin1String("diary_normal")) {
            // The height is kept before the range check, so a rejected skin still hands back the
            // height it had.
            loaded.buttonHeight = image.height();
            if (image.height() < kMinButtonHeight || image.height() > kMaxButtonHeight) {
                loaded.message = QStringLiteral("Invalid button size! The main buttons must be "
                                                "between 20 and 200 pixels high!");
                return loaded;
            }
        } else if (pictureName == QLatin1String("body_back")) {
            loaded.bodyBackPicture = path;
        } else if (pictureName == QLatin1String("body_front")) {
            loaded.bodyFrontPicture = path;
        }
    }
    loaded.ok = true;
    return loaded;
}
