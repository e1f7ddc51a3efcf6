/*
 * Holds the skin in force as one function-local static record. The Skin getters read its fields,
 * the setters overwrite single fields, and Reset swaps in a default-built record. Colour lookups
 * decode the stored index bytes on each call, so a SetColours is seen by the next read.
 */
#include "skin/Skin.h"

namespace {

struct SkinState
{
    SkinIndex colours;
    QString folder;
    int buttonHeight = 0;
    QString bodyBack;
    QString bodyFront;
};

SkinState& State()
{
    static SkinState state;
    return state;
}

} // namespace

const SkinIndex& Skin::Colours()
{
    return State().colours;
}

QColor Skin::Colour(SkinColour entry)
{
    return State().colours.Colour(entry);
}

QColor Skin::Colour(int offset)
{
    // Example: 96 passes, while 93 fails the step-of-4 test and 164 lies past the last entry; both
    // give black without touching the table.
    if (offset < SkinIndex::kFirstColourOffset || offset > SkinIndex::kLastColourOffset ||
        offset % 4 != 0) {
        return QColor(0, 0, 0);
    }
    return SkinIndex::FromColourRef(State().colours.Field(offset));
}

QString Skin::Author()
{
    return State().colours.Author();
}

QString Skin::Folder()
{
    return State().folder;
}

QString Skin::PicturePath(const QString& fileName)
{
    QString name = fileName;
    // Leading separators are stripped, so "/back_all.qls" and "back_all.qls" both give folder +
    // "/back_all.qls" without a doubled slash.
    while (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) {
        name.remove(0, 1);
    }
    return State().folder + QLatin1Char('/') + name;
}

int Skin::ButtonHeight()
{
    return State().buttonHeight;
}

QString Skin::BodyBackPicture()
{
    return State().bodyBack;
}

QString Skin::BodyFrontPicture()
{
    return State().bodyFront;
}

void Skin::SetColours(const SkinIndex& index)
{
    State().colours = index;
}

void Skin::SetFolder(const QString& folder)
{
    State().folder = folder;
}

void Skin::SetButtonHeight(int height)
{
    State().buttonHeight = height;
}

void Skin::SetBodyBackPicture(const QString& path)
{
    State().bodyBack = path;
}

void Skin::SetBodyFrontPicture(const QString& path)
{
    State().bodyFront = path;
}

void Skin::Reset()
{
    State() = SkinState{};
}
