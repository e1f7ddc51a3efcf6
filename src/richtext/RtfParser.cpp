/*
 * Reads rich text from a string and passes visible text, pictures and paragraph ends to an
 * RtfSink, one token at a time. parse pulls tokens from a tokenizer and sends each one to a
 * handler. A stack of State records, one per open brace group, carries the destination, character
 * format and paragraph format, so closing a group restores what was in force before it. Text
 * collects in pending_ and goes to the sink whenever the character format is about to change,
 * while a \par is held as a pending break until more content follows or the document ends. Font
 * and colour tables, field instructions and links are gathered into member tables that formats
 * look up, and pictures and objects go to embedded_, which reports the kept ones when their group
 * closes.
 */
#include "richtext/RtfParser.h"

#include "richtext/CodePage.h"
#include "richtext/FieldInstruction.h"
#include "richtext/RtfSink.h"
#include "richtext/VisibleText.h"

#include <algorithm>

namespace quilla::richtext {

namespace {

// Sound documents nest a few dozen groups at most; deeper groups share the deepest state so that
// a flood of braces costs no memory.
constexpr std::size_t MaxDepth = 256;
// Limits on tables that a hostile document could otherwise grow without end.
constexpr std::size_t MaxFonts = 4096;
constexpr std::size_t MaxColours = 4096;
// Characters of a font name past this length are dropped; the entry still ends at its ';'.
constexpr qsizetype MaxFontName = 256;
// Field instruction text past this length is dropped, so a hyperlink target is read from at most
// this many characters.
constexpr qsizetype MaxInstruction = 4096;
// Lengths beyond 22 inches and sizes beyond 1638 points are no real formatting.
constexpr int MaxTwips = 31680;
// 3276 half-points are 1638 points; FontSize clamps to this.
constexpr int MaxHalfPoints = 3276;

// A toggle word without a number, like \b, turns on; \b0 turns off, and any other number, such as
// \b2 or \b-1, counts as on.
bool isOn(const RtfTokenizer::Token& token)
{
    return !token.hasParameter || token.parameter != 0;
}

// A missing number reads as 0, so \li alone resets an indent; \li40000 clamps to 31680 and
// \li-40000 to -31680.
int twips(const RtfTokenizer::Token& token)
{
    return token.hasParameter ? std::clamp(token.parameter, -MaxTwips, MaxTwips) : 0;
}

// A spacing of 0 means automatic, so the multiple flag is dropped with it; with the flag set,
// \sl-360\slmult1 becomes 360. A negative exact spacing without the flag is passed on unchanged.
ParagraphFormat normalized(ParagraphFormat para)
{
    if (para.lineSpacing == 0) {
        para.lineSpacingMultiple = false;
    } else if (para.lineSpacingMultiple && para.lineSpacing < 0) {
        para.lineSpacing = -para.lineSpacing;
    }
    return para;
}

} // namespace

// wantsFormats is asked once here; when it is false, currentFormat returns an empty format and
// text causes no font or colour lookups.
RtfParser::RtfParser(RtfSink& sink, qsizetype maxPictureBytes)
    : sink_(sink), wantsFormats_(sink.wantsFormats()), embedded_(maxPictureBytes)
{
}

void RtfParser::parse(QStringView rtf)
{
    RtfTokenizer tokenizer(rtf);
    // tokenizer_ points at this local tokenizer only while parse runs, so the handlers that use it
    // must be called only from this loop.
    tokenizer_ = &tokenizer;
    input_ = rtf;
    // One base state stands for what lies outside any brace; the document's own group is the
    // second entry.
    stack_.assign(1, State{});
    pending_.reserve(256);
    while (!done_) {
        const RtfTokenizer::Token token = tokenizer.next();
        // groupStart_ is true only for the token right after a '{'. It is read and cleared before
        // the dispatch, so onGroupOpen can set it again for the token that follows.
        const bool groupStart = groupStart_;
        groupStart_ = false;
        switch (token.kind) {
        case RtfTokenizer::Kind::End:
            done_ = true;
            break;
        case RtfTokenizer::Kind::GroupOpen:
            onGroupOpen();
            break;
        case RtfTokenizer::Kind::GroupClose:
            onGroupClose();
            break;
        case RtfTokenizer::Kind::Word:
            onWord(token);
            break;
        case RtfTokenizer::Kind::Symbol:
            // \* marks an optional destination only at the start of its group.
            if (token.symbol == u'*' && groupStart) {
                star_ = true;
            } else {
                onSymbol(token.symbol);
            }
            break;
        case RtfTokenizer::Kind::Byte:
            onByte(token.parameter);
            break;
        case RtfTokenizer::Kind::Text:
            onText(token.text);
            break;
        }
    }
    // Reached either at the end of the input or when the document's group closes; it sends held
    // bytes, text and the last paragraph.
    finishDocument();
    tokenizer_ = nullptr;
}

// ---- groups and destinations ----

void RtfParser::onGroupOpen()
{
    // Bytes from \'hh escapes are decoded before the state changes, so they are delivered in the
    // group they were read in.
    decodeBytes();
    unicodeFallback_ = 0;
    // A \* followed by a brace instead of a word skips the group it started. Marking it before the
    // push lets the new group inherit Skip.
    if (star_) {
        star_ = false;
        beginSkip();
    }
    // Beyond MaxDepth nothing is pushed: overflow_ counts the extra braces, and they all share the
    // deepest state.
    if (stack_.size() < MaxDepth) {
        stack_.push_back(stack_.back());
        State& opened = stack_.back();
        // position() - 1 points back at the '{' just read; embedded_ uses this offset to keep a
        // group from its brace on.
        opened.openedAt = tokenizer_->position() - 1;
        // Records how much had been delivered, so beginEmbedded can tell whether this group has
        // produced text since its brace.
        opened.textBefore = delivered_;
        if (opened.destination == Destination::Picture) {
            opened.destination = Destination::Skip; // the data is the picture group's own
        }
    } else {
        ++overflow_;
    }
    groupStart_ = true;
}

void RtfParser::onGroupClose()
{
    decodeBytes();
    unicodeFallback_ = 0;
    star_ = false;
    // Braces past the depth limit close without popping. overflowSkip_ holds the overflow level
    // where a skip began: with overflow_ at 3 and a skip begun there, closing levels 5 and 4 keeps
    // skipping, and closing level 3 clears it and leaves overflow_ at 2.
    if (overflow_ > 0) {
        if (overflowSkip_ == overflow_) {
            overflowSkip_ = 0;
        }
        --overflow_;
        return;
    }
    if (stack_.size() <= 1) {
        return; // a stray closing brace
    }
    // Two entries mean the base state plus the document's group, so this brace closes the document
    // and the loop stops. Nothing is popped, and finishDocument reads the paragraph format still
    // on top.
    if (stack_.size() == 2) {
        done_ = true; // the document's own group ends; what follows is not part of it
        return;
    }
    // When the group's character format equals the one outside, its text stays buffered, so
    // neighbouring runs merge into one sink call.
    if (!(stack_.back().chr == stack_[stack_.size() - 2].chr)) {
        flush(); // text of the group keeps the group's format
    }
    // Runs while the closing group is still on the stack, so embedded_ can match the current depth
    // with the depth its group began at.
    endEmbedded();
    // Copied because pop_back destroys the entry.
    const State closing = stack_.back();
    stack_.pop_back();
    const State& now = stack_.back();
    // The last font of a table may end without ';', so its name is stored when the table closes.
    if (closing.destination == Destination::FontTable) {
        finishFontName();
    }
    // Fields and links belong to the groups that opened them.
    fields_.resize(std::min(fields_.size(), static_cast<std::size_t>(now.field + 1)));
    // Links are trimmed the same way to the link in force outside, -1 meaning none; the cached
    // format may name a dropped link, so it is invalidated.
    if (links_.size() > now.chr.link + 1) {
        links_.resize(now.chr.link + 1);
        cacheValid_ = false;
    }
}

// Picture and ShapePicture do not count as skipping: their words still arrive and are routed to
// the picture handlers.
bool RtfParser::skipping() const
{
    const Destination destination = stack_.back().destination;
    return overflowSkip_ > 0 || destination == Destination::Skip ||
           destination == Destination::Opaque;
}

// Within the depth limit only the current group is marked and the mark ends with its brace. Beyond
// it the shared state must stay as it is, so the first overflow level that asks to skip is
// recorded, and requests from deeper levels leave that level in place.
void RtfParser::beginSkip()
{
    if (overflow_ > 0) {
        if (overflowSkip_ == 0) {
            overflowSkip_ = overflow_;
        }
    } else {
        stack_.back().destination = Destination::Skip;
    }
}

void RtfParser::setDestination(Destination destination)
{
    // Beyond the depth limit any destination other than Normal turns into a skip, so a font table
    // opened at depth 300 is not read at all.
    if (destination == Destination::Skip || overflow_ > 0) {
        // A state shared by groups beyond the depth limit must not change its destination.
        if (destination != Destination::Normal) {
            beginSkip();
        }
        return;
    }
    if (destination == Destination::FontTable || destination == Destination::ColourTable) {
        flush(); // text read so far keeps the fonts and colours it was read with
    }
    stack_.back().destination = destination;
}

// ---- tokens ----

void RtfParser::onWord(const RtfTokenizer::Token& token)
{
    decodeBytes();
    const RtfKeywords::Entry entry = RtfKeywords::find(token.text);
    const RtfKeyword keyword = entry.keyword;
    // \binN is handled before any skip test because its N raw bytes must be consumed whether the
    // group is read or not; left to the tokenizer they would be read as text.
    if (keyword == RtfKeyword::Binary) {
        // Binary data is never text; skip it whatever the destination.
        if (star_) {
            star_ = false;
            beginSkip();
        }
        if (unicodeFallback_ > 0) {
            --unicodeFallback_;
        }
        // A \bin without a number takes no bytes.
        const qint64 count = token.hasParameter ? token.parameter : 0;
        // Binary data reaches a picture only when the picture begun at this depth is open and this
        // group is its own data group.
        RtfPicture* picture = embedded_.pictureAt(stack_.size());
        if (picture != nullptr && !skipping() &&
            stack_.back().destination == Destination::Picture) {
            picture->onBinary(tokenizer_->take(count));
        } else {
            tokenizer_->skip(count);
        }
        return;
    }
    const bool embedded = keyword == RtfKeyword::Picture || keyword == RtfKeyword::Object ||
                          keyword == RtfKeyword::ShapePicture;
    // A starred \pict, \object or \shppict is still read, and starred field parts act as plain
    // ones; any other starred destination is skipped.
    if (star_) {
        star_ = false;
        // Starred or not, pictures and drawings are read; other unknown destinations skipped.
        if (keyword != RtfKeyword::FieldInstruction && keyword != RtfKeyword::FieldResult &&
            !embedded) {
            beginSkip();
            return;
        }
    }
    if (skipping()) {
        return;
    }
    if (unicodeFallback_ > 0) {
        --unicodeFallback_;
        return;
    }

    State& state = stack_.back();
    // Inside a picture only its own words count: whether it is kept or skipped must not change
    // how the rest of the document reads.
    if (state.destination == Destination::Picture) {
        if (RtfPicture* picture = embedded_.pictureAt(stack_.size())) {
            picture->onWord(keyword, token);
        }
        return;
    }
    // In a shape's wrapping only \pict is read; a nested object, shape picture or ignored
    // destination is skipped, and any other word is dropped.
    if (state.destination == Destination::ShapePicture) {
        if (keyword == RtfKeyword::Picture) {
            beginEmbedded(keyword);
        } else if (keyword == RtfKeyword::Ignored || embedded) {
            beginSkip();
        }
        return;
    }
    // Document-wide words act in every destination that is read, not only in the body.
    switch (keyword) {
    case RtfKeyword::Ansi:
        documentCodePage_ = CodePage::Windows1252;
        return;
    case RtfKeyword::Mac:
        documentCodePage_ = 10000;
        return;
    case RtfKeyword::Pc:
        documentCodePage_ = 437;
        return;
    case RtfKeyword::Pca:
        documentCodePage_ = 850;
        return;
    case RtfKeyword::AnsiCodePage:
        // A missing or unsupported \ansicpg falls back to Windows-1252, so byte decoding always
        // has a page that CodePage::isSupported accepts.
        documentCodePage_ = token.hasParameter && CodePage::isSupported(token.parameter)
                                ? token.parameter
                                : CodePage::Windows1252;
        return;
    case RtfKeyword::DefaultFont:
        // \deff changes the font of text with no \f of its own, so buffered text is sent first and
        // the format cache is dropped.
        if (token.hasParameter) {
            changeChar();
            defaultFont_ = token.parameter;
            cacheValid_ = false;
        }
        return;
    case RtfKeyword::UnicodeSkip:
        state.unicodeSkip = token.hasParameter ? std::clamp(token.parameter, 0, 16) : 1;
        return;
    case RtfKeyword::Unicode:
        onUnicode(token);
        return;
    case RtfKeyword::Picture:
    case RtfKeyword::Object:
    case RtfKeyword::ShapePicture:
        if (state.destination == Destination::Normal) {
            beginEmbedded(keyword);
        } else {
            sawEmbedded_ = true; // in a font table or field instruction: nothing anyone sees
            beginSkip();
        }
        return;
    case RtfKeyword::Ignored:
        beginSkip();
        return;
    default:
        break;
    }

    switch (state.destination) {
    case Destination::FontTable:
        onFontTableWord(keyword, token);
        return;
    case Destination::ColourTable: {
        // \red300 clamps to 255 and \red alone gives 0. Other words in the table leave
        // colourGiven_ unchanged, so an entry made only of ';' stays without a colour.
        const int value = token.hasParameter ? std::clamp(token.parameter, 0, 255) : 0;
        if (keyword == RtfKeyword::Red) {
            red_ = value;
        } else if (keyword == RtfKeyword::Green) {
            green_ = value;
        } else if (keyword == RtfKeyword::Blue) {
            blue_ = value;
        } else {
            return;
        }
        colourGiven_ = true;
        return;
    }
    case Destination::Instruction:
        return; // formatting of a field instruction does not matter
    case Destination::Normal:
        onBodyWord(keyword, entry.character, token);
        return;
    case Destination::Skip:
    case Destination::Opaque:
    case Destination::Picture:
    case Destination::ShapePicture:
        return;
    }
}

// \fN first stores the name gathered for the previous entry. A new number is taken only while the
// table is below MaxFonts, while redefining an existing number is always allowed and resets it to
// a default Font. A rejected or missing number leaves fontBeingDefined_ at -1, so the entry's
// charset, code page and name are dropped.
void RtfParser::onFontTableWord(RtfKeyword keyword, const RtfTokenizer::Token& token)
{
    switch (keyword) {
    case RtfKeyword::Font:
        finishFontName();
        fontBeingDefined_ = -1;
        if (token.hasParameter && (fonts_.size() < MaxFonts || fonts_.count(token.parameter))) {
            fontBeingDefined_ = token.parameter;
            fonts_[fontBeingDefined_] = Font{};
            cacheValid_ = false;
        }
        return;
    case RtfKeyword::FontCharset:
        if (fontBeingDefined_ >= 0 && token.hasParameter) {
            fonts_[fontBeingDefined_].codePage = CodePage::forCharset(token.parameter);
        }
        return;
    case RtfKeyword::FontCodePage:
        if (fontBeingDefined_ >= 0 && token.hasParameter &&
            CodePage::isSupported(token.parameter)) {
            fonts_[fontBeingDefined_].codePage = token.parameter;
        }
        return;
    default:
        return;
    }
}

// Character format changes go through changeChar, so text already buffered is sent with the old
// format before the change.
void RtfParser::onBodyWord(RtfKeyword keyword, char16_t character, const RtfTokenizer::Token& token)
{
    State& state = stack_.back();
    switch (keyword) {
    // destinations
    case RtfKeyword::FontTable:
        setDestination(Destination::FontTable);
        return;
    case RtfKeyword::ColourTable:
        setDestination(Destination::ColourTable);
        return;
    case RtfKeyword::Field:
        // The field's index is stored in the group state; closing the group trims fields_ back to
        // the outer group's index, so the index stays valid while the group is open.
        state.field = static_cast<int>(fields_.size());
        fields_.emplace_back();
        return;
    case RtfKeyword::FieldInstruction:
        // An instruction outside a \field group is skipped.
        if (state.field >= 0) {
            setDestination(Destination::Instruction);
        } else {
            beginSkip();
        }
        return;
    case RtfKeyword::FieldResult:
        // The target is read from the instruction gathered so far, so only a \fldinst read before
        // this word counts. The link index goes into the current group's format, so the result
        // text is linked until that group closes. Beyond the depth limit no link is added, because
        // the shared state could not drop it again.
        if (state.field >= 0 && overflow_ == 0) {
            const QString target = FieldInstruction::hyperlinkTarget(fields_[state.field]);
            if (!target.isEmpty()) {
                changeChar().link = static_cast<int>(links_.size());
                links_.append(target);
                cacheValid_ = false;
            }
        }
        return;
    // characters
    case RtfKeyword::Plain: {
        CharState& chr = changeChar();
        const int link = chr.link;
        chr = CharState{};
        chr.link = link; // a link is no formatting: \plain inside it keeps it
        return;
    }
    case RtfKeyword::Bold:
        changeChar().bold = isOn(token);
        return;
    case RtfKeyword::Italic:
        changeChar().italic = isOn(token);
        return;
    case RtfKeyword::Underline:
        changeChar().underline = isOn(token);
        return;
    case RtfKeyword::UnderlineNone:
        changeChar().underline = false;
        return;
    case RtfKeyword::Strike:
        changeChar().strike = isOn(token);
        return;
    case RtfKeyword::Superscript:
        changeChar().position = VerticalPosition::Superscript;
        return;
    case RtfKeyword::Subscript:
        changeChar().position = VerticalPosition::Subscript;
        return;
    case RtfKeyword::NoSuperSub:
        changeChar().position = VerticalPosition::Normal;
        return;
    case RtfKeyword::Up:
        changeChar().position =
            isOn(token) ? VerticalPosition::Superscript : VerticalPosition::Normal;
        return;
    case RtfKeyword::Down:
        changeChar().position =
            isOn(token) ? VerticalPosition::Subscript : VerticalPosition::Normal;
        return;
    case RtfKeyword::Font:
        if (token.hasParameter && token.parameter >= 0) {
            changeChar().font = token.parameter;
        }
        return;
    case RtfKeyword::FontSize:
        // \fs0 or a negative size leaves the size unchanged; \fs5000 clamps to 3276.
        if (token.hasParameter && token.parameter > 0) {
            changeChar().halfPoints = std::min(token.parameter, MaxHalfPoints);
        }
        return;
    case RtfKeyword::Colour:
        // A missing or negative number selects 0; formatOf gives no foreground for an index past
        // the colour table or an entry without a colour.
        changeChar().colour = token.hasParameter ? std::max(token.parameter, 0) : 0;
        return;
    case RtfKeyword::Highlight:
        // Index 0 turns highlighting off, whatever the first entry of the table holds.
        changeChar().background = token.hasParameter && token.parameter > 0 ? token.parameter : -1;
        return;
    case RtfKeyword::Hidden:
        changeChar().hidden = isOn(token);
        return;
    // paragraphs
    case RtfKeyword::ParagraphDefault:
        // \pard resets only the paragraph format; the character format stays.
        state.para = ParagraphFormat{};
        return;
    case RtfKeyword::AlignLeft:
        state.para.alignment = Alignment::Left;
        return;
    case RtfKeyword::AlignCenter:
        state.para.alignment = Alignment::Center;
        return;
    case RtfKeyword::AlignRight:
        state.para.alignment = Alignment::Right;
        return;
    case RtfKeyword::AlignJustify:
        state.para.alignment = Alignment::Justify;
        return;
    case RtfKeyword::LineSpacing:
        state.para.lineSpacing = twips(token);
        return;
    case RtfKeyword::LineSpacingMultiple:
        state.para.lineSpacingMultiple = isOn(token);
        return;
    case RtfKeyword::SpaceAfter:
        state.para.spaceAfter = twips(token);
        return;
    case RtfKeyword::SpaceBefore:
        state.para.spaceBefore = twips(token);
        return;
    case RtfKeyword::LeftIndent:
        state.para.leftIndent = twips(token);
        return;
    case RtfKeyword::RightIndent:
        state.para.rightIndent = twips(token);
        return;
    case RtfKeyword::FirstLineIndent:
        state.para.firstLineIndent = twips(token);
        return;
    // breaks and characters
    case RtfKeyword::Paragraph:
        paragraphBreak();
        return;
    case RtfKeyword::SectionOrPage:
        // A page or section break ends the paragraph unless a \par just did.
        if (!pendingBreak_) {
            paragraphBreak();
        }
        return;
    case RtfKeyword::Line:
        deliverChar(QChar::LineSeparator);
        return;
    case RtfKeyword::Tab:
        deliverChar(u'\t');
        return;
    case RtfKeyword::Character:
        deliverChar(character);
        return;
    case RtfKeyword::Cell:
        // A hidden cell produces nothing.
        if (!state.chr.hidden) {
            // Cells of a row become one line, separated by tabs; a \par that ends the
            // cell's last paragraph is the cell's end, not a line of its own.
            pendingBreak_ = false;
            // Tabs for pending cells are written only when more content follows, in beginContent,
            // so a row ends without a trailing tab: a\cell b\cell\row gives "a", then a tab and
            // "b", then the break.
            ++pendingCells_;
            // The cell counts as delivered output even though no character has been written yet.
            ++delivered_;
        }
        return;
    case RtfKeyword::Row:
        if (!state.chr.hidden) {
            // Pending tabs from the row's last cell are dropped before the row's break.
            pendingCells_ = 0;
            paragraphBreak();
        }
        return;
    default:
        return; // words for layouts we do not render: ignored, as rich text readers must
    }
}

void RtfParser::onUnicode(const RtfTokenizer::Token& token)
{
    if (!token.hasParameter) {
        return;
    }
    // Values are signed 16-bit numbers; some writers give whole code points instead.
    int value = token.parameter;
    if (value < 0 && value >= -32768) {
        value += 65536;
    }
    // 0 and values past 0x10FFFF deliver nothing, yet the fallback characters are still skipped.
    if (value > 0 && value <= 0xFFFF) {
        deliverChar(static_cast<char16_t>(value));
    } else if (value > 0xFFFF && value <= 0x10FFFF) {
        const char32_t codePoint = static_cast<char32_t>(value);
        const char16_t pair[2] = {QChar::highSurrogate(codePoint), QChar::lowSurrogate(codePoint)};
        deliverText(QStringView(pair, 2));
    }
    unicodeFallback_ = stack_.back().unicodeSkip;
}

void RtfParser::onSymbol(char16_t symbol)
{
    decodeBytes();
    // A symbol right after \* names no destination, so the group is skipped.
    if (star_) {
        star_ = false;
        beginSkip();
        return;
    }
    if (skipping()) {
        return;
    }
    if (unicodeFallback_ > 0) {
        --unicodeFallback_;
        return;
    }
    switch (symbol) {
    case u'\\':
    case u'{':
    case u'}':
        deliverChar(symbol);
        return;
    case u'~':
        deliverChar(QChar::Nbsp);
        return;
    case u'_':
        deliverChar(0x2011); // non-breaking hyphen
        return;
    default:
        return; // \- (optional hyphen), \: and \| draw nothing
    }
}

void RtfParser::onByte(int byte)
{
    if (star_) {
        star_ = false;
        beginSkip();
        return;
    }
    if (skipping()) {
        return;
    }
    if (unicodeFallback_ > 0) {
        --unicodeFallback_;
        return;
    }
    // Consecutive \'hh bytes collect in bytes_ so that multibyte code pages can decode them
    // together; a change of code page between bytes first decodes what was collected with the old
    // page.
    const int codePage = currentCodePage();
    if (!bytes_.isEmpty() && codePage != bytesCodePage_) {
        decodeBytes();
    }
    bytesCodePage_ = codePage;
    bytes_.append(static_cast<char>(byte));
}

void RtfParser::onText(QStringView text)
{
    decodeBytes();
    if (star_) {
        star_ = false;
        beginSkip();
        return;
    }
    if (skipping()) {
        return;
    }
    // Hex text in a picture group is picture data, so it goes to the picture at this depth before
    // any fallback is counted.
    if (stack_.back().destination == Destination::Picture) {
        if (RtfPicture* picture = embedded_.pictureAt(stack_.size())) {
            picture->onHex(text);
        }
        return;
    }
    if (unicodeFallback_ > 0) {
        const qsizetype skipped = std::min<qsizetype>(unicodeFallback_, text.size());
        unicodeFallback_ -= static_cast<int>(skipped);
        text = text.sliced(skipped);
    }
    deliverText(text);
}

// ---- pictures and objects ----

void RtfParser::beginEmbedded(RtfKeyword keyword)
{
    // Set even when the group is refused or skipped below.
    sawEmbedded_ = true;
    State& state = stack_.back();
    // A picture in hidden text is skipped as hidden text is.
    if (state.chr.hidden) {
        beginSkip();
        return;
    }
    if (state.destination == Destination::Normal) {
        // A picture is content: a paragraph ended before it is followed by another, whether the
        // sink takes the picture or not, so that plain text and documents agree.
        beginContent();
    }
    // When the sink takes no pictures the group is skipped, but beginContent has already ended a
    // held paragraph, so the paragraphs come out the same either way.
    if (!sink_.wantsPictures()) {
        beginSkip();
        return;
    }
    if (state.destination == Destination::ShapePicture) {
        // Only the wrapped picture itself is read; the wrapping is kept or dropped as a whole.
        if (keyword == RtfKeyword::Picture && !embedded_.pictureOpen() && overflow_ == 0) {
            embedded_.beginPicture(stack_.size(), state.openedAt, CharFormat{});
            state.destination = Destination::Picture;
        } else {
            beginSkip();
        }
        return;
    }
    // The group is kept from its brace on, so it must hold nothing read as text before, and be
    // neither the document itself nor inside another kept group.
    const bool keepable = overflow_ == 0 && stack_.size() > 2 && state.textBefore == delivered_ &&
                          !embedded_.active();
    if (!keepable) {
        refusedEmbedded_ = true;
        beginSkip();
        return;
    }
    // The run takes the format around the group: words inside it are part of what is kept and
    // may name fonts and colours of the document it came from.
    const CharState& around = stack_[stack_.size() - 2].chr;
    const CharFormat format = wantsFormats_ ? formatOf(around) : CharFormat{};
    switch (keyword) {
    case RtfKeyword::Picture:
        embedded_.beginPicture(stack_.size(), state.openedAt, format);
        state.destination = Destination::Picture;
        return;
    case RtfKeyword::ShapePicture:
        embedded_.beginShape(stack_.size(), state.openedAt, format);
        state.destination = Destination::ShapePicture;
        return;
    default:
        embedded_.beginObject(stack_.size(), state.openedAt, format);
        state.destination = Destination::Opaque;
        return;
    }
}

// Called on every group close; embedded_ returns a result only when the group it began at closes,
// with the picture, its format and the offset of its opening brace, and the tokenizer's position
// marks its end in input_.
void RtfParser::endEmbedded()
{
    bool refused = false;
    std::optional<RtfEmbedded::Found> found =
        embedded_.end(stack_.size(), input_, tokenizer_->position(), refused);
    // Refusal is sticky: once set, it stays set for the rest of the parse.
    refusedEmbedded_ = refusedEmbedded_ || refused;
    if (found) {
        emitPicture(found->picture, found->format, found->start);
    }
}

void RtfParser::emitPicture(const EmbeddedPicture& picture, const CharFormat& format,
                            qsizetype start)
{
    // A picture ends a held paragraph and sends pending text first, so text and picture reach the
    // sink in reading order; counting it in delivered_ tells enclosing groups that content came
    // after their brace.
    beginContent();
    flush();
    pictureStart_ = start;
    sink_.picture(picture, format);
    ++delivered_;
}

// ---- text ----

RtfParser::CharState& RtfParser::changeChar()
{
    // Every change to the character format flushes first, so buffered text goes out with the
    // format it was read in.
    flush();
    return stack_.back().chr;
}

void RtfParser::deliverText(QStringView text)
{
    // One entry with no overflow means no group is open, as before the document's '{'.
    if (text.isEmpty() || (stack_.size() == 1 && overflow_ == 0)) {
        return; // text outside the document's group is not part of it
    }
    State& state = stack_.back();
    switch (state.destination) {
    case Destination::Normal:
        // Hidden text is dropped and counts as nothing delivered.
        if (!state.chr.hidden) {
            beginContent();
            VisibleText::append(pending_, text);
            ++delivered_;
        }
        return;
    case Destination::FontTable:
        // ';' ends an entry; text seen before any \f is dropped, and so are characters past
        // MaxFontName.
        for (const QChar c : text) {
            if (c == u';') {
                finishFontName();
            } else if (fontBeingDefined_ >= 0 && fontName_.size() < MaxFontName) {
                fontName_.append(c);
            }
        }
        return;
    case Destination::ColourTable:
        // Only ';' matters here: each one adds an entry from the \red, \green and \blue seen since
        // the previous one.
        for (const QChar c : text) {
            if (c == u';') {
                addColour();
            }
        }
        return;
    case Destination::Instruction:
        if (state.field >= 0) {
            QString& instruction = fields_[state.field];
            // At most MaxInstruction characters are kept: with 4090 stored, a 10-character piece
            // adds 6.
            instruction.append(
                text.first(std::min(text.size(), MaxInstruction - instruction.size())));
        }
        return;
    case Destination::Skip:
    case Destination::Picture:
    case Destination::Opaque:
    case Destination::ShapePicture:
        return;
    }
}

void RtfParser::deliverChar(char16_t c)
{
    deliverText(QStringView(&c, 1));
}

void RtfParser::decodeBytes()
{
    if (bytes_.isEmpty()) {
        return;
    }
    decoded_.clear();
    // decoded_ is a member buffer reused on each call.
    CodePage::appendDecoded(decoded_, bytes_, bytesCodePage_);
    bytes_.clear();
    deliverText(decoded_);
}

int RtfParser::currentCodePage() const
{
    const State& state = stack_.back();
    // Bytes inside the font table decode with the page of the font being defined; elsewhere with
    // the current font, or the \deff font when none is set. A font without a code page, or a
    // number not in the table, falls back to the document's page.
    const int font = state.destination == Destination::FontTable
                         ? fontBeingDefined_
                         : (state.chr.font >= 0 ? state.chr.font : defaultFont_);
    const auto it = fonts_.find(font);
    return it != fonts_.end() && it->second.codePage != 0 ? it->second.codePage : documentCodePage_;
}

// ---- paragraphs ----

void RtfParser::beginContent()
{
    // A held \par reaches the sink only when content follows it, so a final \par becomes the last
    // paragraph's mark rather than an empty paragraph; tabs for pending cells are written here
    // too.
    if (pendingBreak_) {
        pendingBreak_ = false;
        flush();
        sink_.endParagraph(pendingPara_, pendingMark_);
    }
    for (; pendingCells_ > 0; --pendingCells_) {
        pending_.append(u'\t');
    }
}

void RtfParser::paragraphBreak()
{
    const State& state = stack_.back();
    // A break inside a table, a field instruction or hidden text produces no paragraph.
    if (state.destination != Destination::Normal || state.chr.hidden) {
        return;
    }
    // A break already held is sent now, so \par\par gives an empty paragraph between the two.
    if (pendingBreak_) {
        sink_.endParagraph(pendingPara_, pendingMark_);
    }
    flush();
    ++delivered_;
    pendingBreak_ = true;
    // Format and mark are taken at the \par itself, so a later \pard or format word applies to the
    // next paragraph.
    pendingPara_ = normalized(state.para);
    pendingMark_ = markFormat();
}

void RtfParser::flush()
{
    if (pending_.isEmpty()) {
        return;
    }
    // Sent as one run with the format in force now, which is why every format change flushes
    // first.
    sink_.text(pending_, currentFormat());
    pending_.clear();
}

void RtfParser::finishDocument()
{
    // A picture or object cut off by the end of the text is not kept: written back without its
    // closing braces it would swallow what follows.
    if (embedded_.active()) {
        refusedEmbedded_ = true;
    }
    decodeBytes();
    flush();
    if (pendingBreak_) {
        // The last \par is the mark of the last paragraph, not the start of an empty one.
        pendingBreak_ = false;
        sink_.finish(pendingPara_, pendingMark_);
    } else {
        // Without a final \par, the last paragraph takes the format of the innermost state still
        // on the stack.
        sink_.finish(normalized(stack_.back().para), markFormat());
    }
}

// ---- formats ----

const CharFormat& RtfParser::currentFormat()
{
    // Returned when the sink wants no formats; it is a static, so the reference stays valid after
    // return.
    static const CharFormat none;
    if (!wantsFormats_) {
        return none;
    }
    const CharState& chr = stack_.back().chr;
    // The cache is keyed by the CharState alone, so changes to fonts, colours, links or \deff
    // clear cacheValid_ because they alter the result for an equal state.
    if (cacheValid_ && cachedFor_ == chr) {
        return cachedFormat_;
    }
    cachedFormat_ = formatOf(chr);
    cachedFor_ = chr;
    cacheValid_ = true;
    return cachedFormat_;
}

CharFormat RtfParser::formatOf(const CharState& chr) const
{
    CharFormat format;
    // A font of -1 means none was set, and the \deff font is used.
    const auto font = fonts_.find(chr.font >= 0 ? chr.font : defaultFont_);
    if (font != fonts_.end()) {
        format.family = font->second.name;
    }
    format.halfPoints = chr.halfPoints;
    format.bold = chr.bold;
    format.italic = chr.italic;
    format.underline = chr.underline;
    format.strike = chr.strike;
    format.position = chr.position;
    // An index past the table, or an entry without a colour, leaves the colour unset.
    if (chr.colour >= 0 && static_cast<std::size_t>(chr.colour) < colours_.size()) {
        format.foreground = colours_[static_cast<std::size_t>(chr.colour)];
    }
    if (chr.background >= 0 && static_cast<std::size_t>(chr.background) < colours_.size()) {
        format.background = colours_[static_cast<std::size_t>(chr.background)];
    }
    if (chr.link >= 0 && chr.link < links_.size()) {
        format.link = links_[chr.link];
    }
    return format;
}

CharFormat RtfParser::markFormat()
{
    CharFormat mark = currentFormat();
    mark.link.clear(); // a paragraph mark is never part of a link
    return mark;
}

// VisibleText::fontName turns the gathered characters into the stored name; afterwards no font
// stays open, so name text until the next \f is dropped.
void RtfParser::finishFontName()
{
    if (fontBeingDefined_ >= 0) {
        fonts_[fontBeingDefined_].name = VisibleText::fontName(fontName_);
        cacheValid_ = false;
    }
    fontName_.clear();
    fontBeingDefined_ = -1;
}

void RtfParser::addColour()
{
    // Past MaxColours a ';' adds nothing, so higher indices give no colour; an entry without any
    // component, such as a bare ';', is stored as no colour.
    if (colours_.size() < MaxColours) {
        colours_.push_back(colourGiven_ ? std::optional<QRgb>(qRgb(red_, green_, blue_))
                                        : std::nullopt);
        cacheValid_ = false;
    }
    // The components reset either way, so each entry starts from 0 and a missing \green in the
    // next entry reads as 0.
    red_ = green_ = blue_ = 0;
    colourGiven_ = false;
}

} // namespace quilla::richtext
