#pragma once

// Reads rich text (RTF) as rich-edit controls and word processors write it, and hands its
// visible text and formatting to a sink. Any input is read to its end without recursion; what
// cannot be understood is skipped.

#include "richtext/CharFormat.h"
#include "richtext/ParagraphFormat.h"
#include "richtext/RtfEmbedded.h"
#include "richtext/RtfKeywords.h"
#include "richtext/RtfTokenizer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quilla::richtext {

class RtfSink;

class RtfParser
{
public:
    // Largest picture data kept by default: a picture with more data, or an object group longer
    // than twice this (hex takes two characters a byte), is refused; the text around it is read.
    static constexpr qsizetype DefaultMaxPictureBytes = qsizetype{256} << 20;

    explicit RtfParser(RtfSink& sink, qsizetype maxPictureBytes = DefaultMaxPictureBytes);

    // Reads one document; the sink's finish() is called exactly once.
    void parse(QStringView rtf);

    // True when the document shows pictures, objects or drawings.
    bool sawEmbedded() const { return sawEmbedded_; }
    // True when a sink that wants pictures was not given one that the document shows: it was
    // too large, or its group also held text. Saving what was read would lose it.
    bool refusedEmbedded() const { return refusedEmbedded_; }
    // While the sink is given a picture: where its group begins in the input.
    qsizetype pictureStart() const { return pictureStart_; }

private:
    enum class Destination : unsigned char {
        Normal,
        Skip,
        FontTable,
        ColourTable,
        Instruction,
        Picture,      // the data and sizes of a picture being read
        Opaque,       // an object, drawing or picture kept as the text it was read from
        ShapePicture, // a shape's wrapping of a picture: only its \pict matters
    };

    struct CharState
    {
        int font = -1; // -1: the default font (\deff)
        int halfPoints = 24;
        int colour = -1;     // -1: the default text colour; else an index into colours_
        int background = -1; // -1: no highlight
        int link = -1;       // index into links_
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        VerticalPosition position = VerticalPosition::Normal;

        bool operator==(const CharState&) const = default;
    };

    struct State
    {
        Destination destination = Destination::Normal;
        int unicodeSkip = 1;    // \uc
        int field = -1;         // index into fields_ of the field this group belongs to
        qsizetype openedAt = 0; // the position of the group's opening brace
        qint64 textBefore = 0;  // delivered_ when the group opened
        CharState chr;
        ParagraphFormat para;
    };

    struct Font
    {
        QString name;
        int codePage = 0; // 0: the document's code page
    };

    void onGroupOpen();
    void onGroupClose();
    void onWord(const RtfTokenizer::Token& token);
    void onSymbol(char16_t symbol);
    void onByte(int byte);
    void onText(QStringView text);

    void onFontTableWord(RtfKeyword keyword, const RtfTokenizer::Token& token);
    void onBodyWord(RtfKeyword keyword, char16_t character, const RtfTokenizer::Token& token);
    void onUnicode(const RtfTokenizer::Token& token);

    void beginEmbedded(RtfKeyword keyword);
    void endEmbedded();
    void emitPicture(const EmbeddedPicture& picture, const CharFormat& format, qsizetype start);

    bool skipping() const;
    void beginSkip();
    void setDestination(Destination destination);
    CharState& changeChar(); // flushes text read in the old format first

    void deliverText(QStringView text);
    void deliverChar(char16_t c);
    void decodeBytes();
    int currentCodePage() const;

    void beginContent();
    void paragraphBreak();
    void flush();
    void finishDocument();

    const CharFormat& currentFormat();
    CharFormat formatOf(const CharState& chr) const;
    CharFormat markFormat();

    void finishFontName();
    void addColour();

    RtfSink& sink_;
    const bool wantsFormats_;
    RtfTokenizer* tokenizer_ = nullptr;

    std::vector<State> stack_;
    int overflow_ = 0;        // groups opened beyond the depth that keeps a state of its own
    int overflowSkip_ = 0;    // the overflow level of a skipped destination, 0 when none
    bool star_ = false;       // \* seen: the next destination is optional and skipped if unknown
    bool groupStart_ = false; // nothing read yet in the group just opened
    int unicodeFallback_ = 0; // characters still to skip after \u
    bool done_ = false;
    bool sawEmbedded_ = false;
    bool refusedEmbedded_ = false;
    qsizetype pictureStart_ = 0;

    QStringView input_;
    qint64 delivered_ = 0; // counts text handed on, to tell whether a group held any
    RtfEmbedded embedded_;

    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    std::unordered_map<int, Font> fonts_;
    int fontBeingDefined_ = -1;
    QString fontName_;
    std::vector<std::optional<QRgb>> colours_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colourGiven_ = false;
    std::vector<QString> fields_; // instructions of the fields around the current group
    QStringList links_;

    QString pending_;  // text of the current format, not yet handed to the sink
    QByteArray bytes_; // \'hh bytes not yet decoded
    int bytesCodePage_ = 1252;
    QString decoded_;

    bool pendingBreak_ = false; // a paragraph ended; whether another follows is not known yet
    ParagraphFormat pendingPara_;
    CharFormat pendingMark_;
    int pendingCells_ = 0; // table cells ended in the current row, written as tabs

    CharFormat cachedFormat_;
    CharState cachedFor_;
    bool cacheValid_ = false;
};

} // namespace quilla::richtext
