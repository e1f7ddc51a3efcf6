/*
 * Builds Qt palettes and a scroll bar style sheet from the skin's colour table, and installs both
 * for the whole application. SkinLoaded gates these steps: without a skin, Make returns its base
 * unchanged, the style sheet is empty and ApplyToApplication does nothing. ForIndicators works on
 * a palette that Make has already produced.
 */
#include "controls/SkinPalette.h"

#include "skin/Skin.h"

#include <QApplication>

namespace {

// Blends each channel linearly: t of 0 gives a, 1 gives b and 0.5 the midpoint; the result is
// always opaque.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace

bool SkinPalette::SkinLoaded()
{
    const QByteArray& bytes = Skin::Colours().Bytes();
    // True when at least one byte after the first 92 of the colour table is non-zero; a table that
    // is all zero past that point counts as no skin.
    return bytes.mid(92).count('\0') != bytes.size() - 92;
}

QPalette SkinPalette::Make(const QPalette& base)
{
    if (!SkinLoaded()) {
        return base;
    }
    QPalette palette = base;
    const QColor face = Skin::Colour(SkinColour::ButtonFace);
    const QColor text = Skin::Colour(SkinColour::ButtonText);
    const QColor disabled = Skin::Colour(SkinColour::ButtonTextDisabled);
    const QColor listBack = Skin::Colour(SkinColour::ListBackground);
    const QColor listText = Skin::Colour(SkinColour::ListText);
    const QColor active = Skin::Colour(SkinColour::ButtonTextActive);

    // Active and Inactive get identical colours, so a window looks the same whether or not it has
    // focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Base, listBack);
        palette.setColor(group, QPalette::AlternateBase, Mix(listBack, face, 0.5));
        palette.setColor(group, QPalette::Text, listText);
        palette.setColor(group, QPalette::Highlight, active);
        // Selected text in whichever of black and white reads better on the highlight.
        palette.setColor(group, QPalette::HighlightedText,
                         active.lightnessF() > 0.55 ? QColor(0x12, 0x14, 0x18) : Qt::white);
        palette.setColor(group, QPalette::Link, active);
        palette.setColor(group, QPalette::PlaceholderText, disabled);
        palette.setColor(group, QPalette::ToolTipBase, listBack);
        palette.setColor(group, QPalette::ToolTipText, listText);
    }
    // Disabled keeps the window and button faces, blends the list background 60% toward the face,
    // and greys every text role with the disabled text colour.
    palette.setColor(QPalette::Disabled, QPalette::Window, face);
    palette.setColor(QPalette::Disabled, QPalette::Button, face);
    palette.setColor(QPalette::Disabled, QPalette::Base, Mix(listBack, face, 0.6));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    // Set without a group, these bevel roles apply to all groups; Mid and Dark share the border
    // shadow.
    palette.setColor(QPalette::Light, Skin::Colour(SkinColour::BorderHighlight));
    palette.setColor(QPalette::Midlight, Skin::Colour(SkinColour::BorderLight));
    palette.setColor(QPalette::Mid, Skin::Colour(SkinColour::BorderShadow));
    palette.setColor(QPalette::Dark, Skin::Colour(SkinColour::BorderShadow));
    palette.setColor(QPalette::Shadow, Skin::Colour(SkinColour::BorderDarkShadow));
    return palette;
}

QPalette SkinPalette::ForIndicators(const QPalette& skinned)
{
    QPalette palette = skinned;
    const QColor window = skinned.color(QPalette::Active, QPalette::Window);
    // Only a dark window (lightness under 0.5) is changed: its Window colour becomes the window
    // text colour in the Active and Inactive groups, while Disabled keeps the skinned one.
    if (window.lightnessF() < 0.5) {
        const QColor text = skinned.color(QPalette::Active, QPalette::WindowText);
        palette.setColor(QPalette::Active, QPalette::Window, text);
        palette.setColor(QPalette::Inactive, QPalette::Window, text);
    }
    return palette;
}

QString SkinPalette::ScrollBarStyleSheet()
{
    if (!SkinLoaded()) {
        return QString();
    }
    const QColor face = Skin::Colour(SkinColour::ButtonFace);
    const QColor text = Skin::Colour(SkinColour::ButtonText);
    // The groove lies halfway between list background and face, and the thumb 45% of the way from
    // face to text.
    const QColor groove = Mix(Skin::Colour(SkinColour::ListBackground), face, 0.5);
    const QColor thumb = Mix(face, text, 0.45);
    const bool dark = face.lightnessF() < 0.5;
    // On a dark face the edge and hover shades are lightened, on a light one darkened, so both
    // stand out from the thumb.
    const QColor edge = dark ? thumb.lighter(115) : thumb.darker(125);
    const QColor hover = dark ? thumb.lighter(120) : thumb.darker(115);
    // Arrow buttons are collapsed to zero size and the page areas left transparent so the groove
    // shows through; handles keep at least 24 pixels along their axis.
    return QStringLiteral(
               "QScrollBar { background: %1; border: none; }\n"
               "QScrollBar:vertical { width: 14px; margin: 0; }\n"
               "QScrollBar:horizontal { height: 14px; margin: 0; }\n"
               "QScrollBar::handle { background: %2; border: 1px solid %3; border-radius: 4px; }\n"
               "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %4; }\n"
               "QScrollBar::handle:vertical { min-height: 24px; margin: 1px 2px; }\n"
               "QScrollBar::handle:horizontal { min-width: 24px; margin: 2px 1px; }\n"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; "
               "}\n")
        .arg(groove.name(), thumb.name(), edge.name(), hover.name());
}

void SkinPalette::ApplyToApplication()
{
    if (!SkinLoaded()) {
        return;
    }
    // The palette is laid over the current application palette, and setting the style sheet
    // replaces any application-wide style sheet set before.
    QApplication::setPalette(Make(QApplication::palette()));
    qApp->setStyleSheet(ScrollBarStyleSheet());
}
