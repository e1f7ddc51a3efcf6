/*
 * Turns a design into the colour table of a skin's index file and supplies the two designs the
 * generator ships. Index copies the author and eighteen colours into a SkinIndex; the name, the
 * button height and every drawing colour stay out of it. Each of the two factory functions starts
 * from a default SkinDesign and then assigns every field, so the struct's defaults (button height
 * 64, grain strength 3) matter only to a design built some other way. A design's name becomes a
 * folder and a file name when the skin is written, and its button height sets the main window's
 * layout.
 */
#include "shell/skingen/SkinDesign.h"

// Maps each index-table field to its SkinColour slot one by one. A colour field added to the
// struct reaches the index file only once it gets its own SetColour line here.
SkinIndex SkinDesign::Index() const
{
    SkinIndex index;
    index.SetAuthor(author);
    index.SetColour(SkinColour::BorderHighlight, borderHighlight);
    index.SetColour(SkinColour::BorderLight, borderLight);
    index.SetColour(SkinColour::BorderShadow, borderShadow);
    index.SetColour(SkinColour::BorderDarkShadow, borderDarkShadow);
    index.SetColour(SkinColour::ButtonFace, buttonFace);
    index.SetColour(SkinColour::ButtonText, buttonText);
    index.SetColour(SkinColour::ButtonTextActive, buttonTextActive);
    index.SetColour(SkinColour::ButtonTextDisabled, buttonTextDisabled);
    index.SetColour(SkinColour::ButtonTextShadow, buttonTextShadow);
    // The field is called transparency but fills the PictureTransparency slot. The preview masks
    // this same colour out of button pictures.
    index.SetColour(SkinColour::PictureTransparency, transparency);
    index.SetColour(SkinColour::ListBackground, listBackground);
    index.SetColour(SkinColour::ListText, listText);
    index.SetColour(SkinColour::CheckedRowText, checkedRowText);
    index.SetColour(SkinColour::ImportantRowText, importantRowText);
    index.SetColour(SkinColour::ImportantRowBackground, importantRowBackground);
    index.SetColour(SkinColour::InPlaceEditorText, editorText);
    index.SetColour(SkinColour::InPlaceEditorBackground, editorBackground);
    index.SetColour(SkinColour::Outline, outline);
    return index;
}

// A light, calm skin in soft blue-greys with a steel-blue accent.
SkinDesign SkinDesign::QuillaWindows()
{
    SkinDesign d;
    // The name is used as it stands for the folder QLSkins/<name>/ and the file
    // QLSkins/<name>.QLS, spaces included. Only the preview file names swap spaces for
    // underscores.
    d.name = QStringLiteral("Quilla Windows");
    d.author = QStringLiteral("The Quilla team");
    // This value is passed to MainWindowPlaces, so it fixes where every button sits and how large
    // the main window is. 64 matches the struct default.
    d.buttonHeight = 64;

    d.borderHighlight = QColor(0xFF, 0xFF, 0xFF);
    d.borderLight = QColor(0xF2, 0xF5, 0xF9);
    d.borderShadow = QColor(0xA3, 0xAE, 0xBC);
    d.borderDarkShadow = QColor(0x5E, 0x6A, 0x7A);
    d.buttonFace = QColor(0xE3, 0xE9, 0xF1);
    d.buttonText = QColor(0x1F, 0x2D, 0x3D);
    d.buttonTextActive = QColor(0x13, 0x4E, 0x8E);
    d.buttonTextDisabled = QColor(0x98, 0xA2, 0xAE);
    d.buttonTextShadow = QColor(0xFF, 0xFF, 0xFF);
    // Transparency and outline share one value in both designs. In the preview, button pixels of
    // exactly this RGB turn transparent, and back_large pixels of the outline value count as
    // outside the window. No pixel that must show may carry this colour.
    d.transparency = QColor(0xFF, 0x00, 0xFF);
    d.listBackground = QColor(0xFF, 0xFF, 0xFF);
    d.listText = QColor(0x1F, 0x2D, 0x3D);
    d.checkedRowText = QColor(0x7D, 0x88, 0x96);
    d.importantRowText = QColor(0x9B, 0x1C, 0x1C);
    d.importantRowBackground = QColor(0xFD, 0xEC, 0xEA);
    d.editorText = QColor(0x10, 0x18, 0x20);
    d.editorBackground = QColor(0xFF, 0xFA, 0xE6);
    d.outline = QColor(0xFF, 0x00, 0xFF);

    d.background = QColor(0xE1, 0xE7, 0xEF);
    // This is the largest brightness change of the background grain. The dark design uses 2
    // instead.
    d.textureStrength = 3;
    d.frameTop = QColor(0xD4, 0xDE, 0xEA);
    d.frameBottom = QColor(0xC2, 0xCE, 0xDC);
    d.frameEdge = QColor(0x7C, 0x8E, 0xA5);
    d.frameInnerLight = QColor(0xF6, 0xF9, 0xFC);
    d.headerTop = QColor(0x3B, 0x6A, 0x9D);
    d.headerBottom = QColor(0x2C, 0x55, 0x84);
    d.headerText = QColor(0xFF, 0xFF, 0xFF);
    d.headerTextSoft = QColor(0xBF, 0xD3, 0xEA);
    d.bandTop = QColor(0xF8, 0xFA, 0xFD);
    d.bandBottom = QColor(0xE2, 0xE9, 0xF1);
    d.bandLine = QColor(0xB5, 0xC2, 0xD2);
    d.panelTop = QColor(0xF1, 0xF4, 0xF8);
    d.panelBottom = QColor(0xE5, 0xEB, 0xF2);
    d.panelEdge = QColor(0xB9, 0xC5, 0xD4);
    d.iconInk = QColor(0x2A, 0x4E, 0x78);
    d.iconFill = QColor(0xD8, 0xE6, 0xF5);
    d.iconAccent = QColor(0x3F, 0x88, 0xC5);
    d.label = QColor(0x2A, 0x3A, 0x4E);
    d.labelActive = QColor(0x0F, 0x47, 0x85);
    d.activeTop = QColor(0xFF, 0xFF, 0xFF);
    d.activeBottom = QColor(0xD6, 0xE5, 0xF6);
    d.activeBorder = QColor(0x7F, 0xA6, 0xD2);
    d.smallActiveFill = QColor(0x3D, 0x70, 0xA8);
    d.smallActiveText = QColor(0xFF, 0xFF, 0xFF);
    d.bodyCard = QColor(0xFA, 0xFB, 0xFD);
    d.bodyCardEdge = QColor(0xC3, 0xCE, 0xDB);
    d.bodyFill = QColor(0xDC, 0xE5, 0xEF);
    d.bodyLine = QColor(0x6E, 0x84, 0x9E);
    d.bodyMarker = QColor(0xC0, 0x5A, 0x4A);
    d.bodyCaption = QColor(0x8A, 0x99, 0xAB);
    return d;
}

// A dark skin for evening writing: slate greys with a warm lamp-light accent.
SkinDesign SkinDesign::QuillaNight()
{
    SkinDesign d;
    d.name = QStringLiteral("Quilla Night");
    d.author = QStringLiteral("The Quilla team");
    // These buttons are shorter than the light design's 64, so MainWindowPlaces yields a different
    // layout and window size for this skin.
    d.buttonHeight = 56;

    d.borderHighlight = QColor(0x5A, 0x64, 0x78);
    d.borderLight = QColor(0x40, 0x49, 0x5A);
    d.borderShadow = QColor(0x17, 0x1B, 0x23);
    d.borderDarkShadow = QColor(0x08, 0x0A, 0x0E);
    d.buttonFace = QColor(0x2E, 0x35, 0x44);
    d.buttonText = QColor(0xD9, 0xDF, 0xE8);
    d.buttonTextActive = QColor(0xF2, 0xC0, 0x6B);
    d.buttonTextDisabled = QColor(0x67, 0x70, 0x80);
    d.buttonTextShadow = QColor(0x0B, 0x0D, 0x12);
    // This is the same transparency and outline value as the light design, so both skins mask the
    // same colour.
    d.transparency = QColor(0xFF, 0x00, 0xFF);
    d.listBackground = QColor(0x1D, 0x22, 0x2C);
    d.listText = QColor(0xD9, 0xDF, 0xE8);
    d.checkedRowText = QColor(0x7C, 0x86, 0x97);
    d.importantRowText = QColor(0xFF, 0xB3, 0xA1);
    d.importantRowBackground = QColor(0x45, 0x27, 0x28);
    d.editorText = QColor(0xFF, 0xFF, 0xFF);
    d.editorBackground = QColor(0x34, 0x3D, 0x50);
    d.outline = QColor(0xFF, 0x00, 0xFF);

    d.background = QColor(0x25, 0x2B, 0x37);
    d.textureStrength = 2;
    d.frameTop = QColor(0x1C, 0x21, 0x2A);
    d.frameBottom = QColor(0x15, 0x19, 0x20);
    d.frameEdge = QColor(0x05, 0x06, 0x09);
    d.frameInnerLight = QColor(0x3A, 0x42, 0x52);
    d.headerTop = QColor(0x12, 0x16, 0x1D);
    d.headerBottom = QColor(0x0D, 0x10, 0x16);
    d.headerText = QColor(0xF2, 0xC0, 0x6B);
    d.headerTextSoft = QColor(0x8C, 0x95, 0xA6);
    d.bandTop = QColor(0x2D, 0x34, 0x42);
    d.bandBottom = QColor(0x22, 0x28, 0x33);
    d.bandLine = QColor(0x10, 0x13, 0x19);
    d.panelTop = QColor(0x29, 0x2F, 0x3C);
    d.panelBottom = QColor(0x21, 0x26, 0x31);
    d.panelEdge = QColor(0x11, 0x14, 0x1A);
    d.iconInk = QColor(0xC9, 0xD2, 0xDF);
    d.iconFill = QColor(0x3B, 0x45, 0x58);
    d.iconAccent = QColor(0xE8, 0xAE, 0x55);
    d.label = QColor(0xC4, 0xCC, 0xD8);
    d.labelActive = QColor(0xF5, 0xC8, 0x7A);
    d.activeTop = QColor(0x3F, 0x48, 0x5B);
    d.activeBottom = QColor(0x31, 0x38, 0x47);
    d.activeBorder = QColor(0xB0, 0x85, 0x45);
    d.smallActiveFill = QColor(0xC9, 0x92, 0x45);
    d.smallActiveText = QColor(0x14, 0x17, 0x1D);
    d.bodyCard = QColor(0x2C, 0x33, 0x41);
    d.bodyCardEdge = QColor(0x45, 0x4E, 0x61);
    d.bodyFill = QColor(0x45, 0x50, 0x64);
    d.bodyLine = QColor(0xA5, 0xB2, 0xC4);
    d.bodyMarker = QColor(0xF0, 0xA2, 0x5A);
    d.bodyCaption = QColor(0x7E, 0x88, 0x99);
    return d;
}
