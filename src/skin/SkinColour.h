#pragma once

// The colour entries of a skin's index file, named by their byte offset in the file.
// Every entry is a 32-bit little-endian colour laid out as 0x00BBGGRR (red in the low byte).
enum class SkinColour : int {
    BorderHighlight = 92,         // outer top-left edge of raised frames, buttons and tabs
    BorderLight = 96,             // inner top-left edge of raised frames
    BorderShadow = 100,           // inner bottom-right edge of raised frames
    BorderDarkShadow = 104,       // outer bottom-right edge of raised frames
    ButtonFace = 108,             // fill of buttons drawn without a picture
    ButtonText = 112,             // caption of a button in its normal state
    ButtonTextActive = 116,       // caption of a pushed, focused or hovered button
    ButtonTextDisabled = 120,     // caption of a disabled button
    ButtonTextShadow = 124,       // copy of a caption drawn one pixel right and down
    PictureTransparency = 128,    // pixels of this colour in button pictures are transparent
    ListBackground = 132,         // report lists
    ListText = 136,               // report lists
    CheckedRowText = 140,         // report lists: rows whose check box is set
    ImportantRowText = 144,       // report lists: "Important" rows
    ImportantRowBackground = 148, // report lists: "Important" rows
    InPlaceEditorText = 152,      // in-place cell editors
    InPlaceEditorBackground = 156,
    Outline = 160, // pixels of this colour in "back_large" lie outside the main window
};
