/*
 * Maps RTF control words to RtfKeyword values. Some entries also carry the character the word
 * stands for. The table lists each name with its meaning; several names share a value, such as the
 * underline variants, the justification words, "page" and "sect", and the nested cell and row
 * words. Destinations that hold no body text are marked Ignored, "nonshppict" among them. Lookup
 * copies the name into a narrow buffer and binary-searches a sorted copy of the table.
 */
#include "richtext/RtfKeywords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quilla::richtext {

namespace {

// One table entry: a control word's name, what it means, and for Character entries the character
// it inserts.
struct Named
{
    std::string_view name;
    RtfKeyword keyword;
    // Zero for every entry that is not a Character.
    char16_t character = 0;
};

using K = RtfKeyword;

// Destinations not listed here still show their text unless they are marked with \*, as rich
// text readers must do; these are the ones known to hold no text of the document body.
constexpr Named kKeywords[] = {
    {"aftncn", K::Ignored},
    {"aftnsep", K::Ignored},
    {"aftnsepc", K::Ignored},
    {"ansi", K::Ansi},
    {"ansicpg", K::AnsiCodePage},
    {"annotation", K::Ignored},
    {"atnauthor", K::Ignored},
    {"atnid", K::Ignored},
    {"author", K::Ignored},
    {"b", K::Bold},
    {"bin", K::Binary},
    {"bkmkend", K::Ignored},
    {"bkmkstart", K::Ignored},
    {"blue", K::Blue},
    {"bullet", K::Character, 0x2022},
    {"buptim", K::Ignored},
    {"category", K::Ignored},
    {"cb", K::Highlight},
    {"cell", K::Cell},
    {"cf", K::Colour},
    {"chcbpat", K::Highlight},
    {"colorschememapping", K::Ignored},
    {"colortbl", K::ColourTable},
    {"comment", K::Ignored},
    {"company", K::Ignored},
    {"cpg", K::FontCodePage},
    {"creatim", K::Ignored},
    {"datastore", K::Ignored},
    {"deff", K::DefaultFont},
    {"dn", K::Down},
    {"do", K::Object},
    {"doccomm", K::Ignored},
    {"docvar", K::Ignored},
    {"emdash", K::Character, 0x2014},
    {"emspace", K::Character, 0x2003},
    {"endash", K::Character, 0x2013},
    {"enspace", K::Character, 0x2002},
    {"f", K::Font},
    {"fcharset", K::FontCharset},
    {"fi", K::FirstLineIndent},
    {"field", K::Field},
    {"filetbl", K::Ignored},
    {"fldinst", K::FieldInstruction},
    {"fldrslt", K::FieldResult},
    {"fonttbl", K::FontTable},
    {"footer", K::Ignored},
    {"footerf", K::Ignored},
    {"footerl", K::Ignored},
    {"footerr", K::Ignored},
    {"footnote", K::Ignored},
    {"fs", K::FontSize},
    {"ftncn", K::Ignored},
    {"ftnsep", K::Ignored},
    {"ftnsepc", K::Ignored},
    {"green", K::Green},
    {"header", K::Ignored},
    {"headerf", K::Ignored},
    {"headerl", K::Ignored},
    {"headerr", K::Ignored},
    {"highlight", K::Highlight},
    {"hlinkbase", K::Ignored},
    {"i", K::Italic},
    {"info", K::Ignored},
    {"jpegblip", K::JpegBlip},
    {"keywords", K::Ignored},
    {"latentstyles", K::Ignored},
    {"ldblquote", K::Character, 0x201C},
    {"li", K::LeftIndent},
    {"lin", K::LeftIndent},
    {"line", K::Line},
    {"listoverridetable", K::Ignored},
    {"listtable", K::Ignored},
    {"lquote", K::Character, 0x2018},
    {"mac", K::Mac},
    {"manager", K::Ignored},
    {"nestcell", K::Cell},
    {"nestrow", K::Row},
    {"nonshppict", K::Ignored},
    {"nosupersub", K::NoSuperSub},
    {"object", K::Object},
    {"objdata", K::Ignored},
    {"operator", K::Ignored},
    {"page", K::SectionOrPage},
    {"par", K::Paragraph},
    {"pard", K::ParagraphDefault},
    {"pc", K::Pc},
    {"pca", K::Pca},
    {"pgdsctbl", K::Ignored},
    {"pict", K::Picture},
    {"pich", K::PictureHeight},
    {"pichgoal", K::PictureGoalHeight},
    {"picscalex", K::PictureScaleX},
    {"picscaley", K::PictureScaleY},
    {"picw", K::PictureWidth},
    {"picwgoal", K::PictureGoalWidth},
    {"plain", K::Plain},
    {"pn", K::Ignored},
    {"pngblip", K::PngBlip},
    {"pnseclvl", K::Ignored},
    {"printim", K::Ignored},
    {"private", K::Ignored},
    {"qc", K::AlignCenter},
    {"qd", K::AlignJustify},
    {"qj", K::AlignJustify},
    {"ql", K::AlignLeft},
    {"qmspace", K::Character, 0x2005},
    {"qr", K::AlignRight},
    {"rdblquote", K::Character, 0x201D},
    {"red", K::Red},
    {"revtbl", K::Ignored},
    {"revtim", K::Ignored},
    {"ri", K::RightIndent},
    {"rin", K::RightIndent},
    {"row", K::Row},
    {"rquote", K::Character, 0x2019},
    {"rsidtbl", K::Ignored},
    {"rxe", K::Ignored},
    {"sa", K::SpaceAfter},
    {"sb", K::SpaceBefore},
    {"sect", K::SectionOrPage},
    {"shp", K::Object},
    {"shppict", K::ShapePicture},
    {"sl", K::LineSpacing},
    {"slmult", K::LineSpacingMultiple},
    {"strike", K::Strike},
    {"striked", K::Strike},
    {"stylesheet", K::Ignored},
    {"sub", K::Subscript},
    {"subject", K::Ignored},
    {"super", K::Superscript},
    {"tab", K::Tab},
    {"tc", K::Ignored},
    {"template", K::Ignored},
    {"themedata", K::Ignored},
    {"title", K::Ignored},
    {"txe", K::Ignored},
    {"u", K::Unicode},
    {"uc", K::UnicodeSkip},
    {"ul", K::Underline},
    {"uld", K::Underline},
    {"uldash", K::Underline},
    {"uldashd", K::Underline},
    {"uldashdd", K::Underline},
    {"uldb", K::Underline},
    {"ulhwave", K::Underline},
    {"ulldash", K::Underline},
    {"ulnone", K::UnderlineNone},
    {"ulth", K::Underline},
    {"ulthd", K::Underline},
    {"ulthdash", K::Underline},
    {"ulthdashd", K::Underline},
    {"ulthdashdd", K::Underline},
    {"ulthldash", K::Underline},
    {"ululdbwave", K::Underline},
    {"ulw", K::Underline},
    {"ulwave", K::Underline},
    {"up", K::Up},
    {"userprops", K::Ignored},
    {"v", K::Hidden},
    {"xe", K::Ignored},
    {"zwj", K::Character, 0x200D},
    {"zwnj", K::Character, 0x200C},
};

// Derived from the table, so entries can be added without updating a count.
constexpr std::size_t kCount = sizeof(kKeywords) / sizeof(kKeywords[0]);

// Sorted once, so that the table above can stay in the order that reads best.
const std::array<Named, kCount>& sortedKeywords()
{
    // A function-local static is built once, on first use; the language guarantees that even with
    // concurrent callers.
    static const std::array<Named, kCount> sorted = [] {
        std::array<Named, kCount> table{};
        std::copy(std::begin(kKeywords), std::end(kKeywords), table.begin());
        // Sorted by name because find uses lower_bound, which gives wrong answers on an unsorted
        // range.
        std::sort(table.begin(), table.end(),
                  [](const Named& a, const Named& b) { return a.name < b.name; });
        return table;
    }();
    return sorted;
}

} // namespace

// Returns an empty Entry for unknown words, for words over 32 characters and for the empty name,
// which matches no entry.
RtfKeywords::Entry RtfKeywords::find(QStringView name)
{
    // Control words are at most 32 ASCII letters long; anything longer is no word we know.
    constexpr qsizetype MaxName = 32;
    // The length check comes before the copy, since the buffer holds only 32 characters.
    if (name.size() > MaxName) {
        return {};
    }
    char buffer[MaxName];
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Each UTF-16 unit is narrowed to a char; control words are ASCII, which narrows
        // unchanged.
        buffer[i] = static_cast<char>(name[i].unicode());
    }
    // The key views the buffer only for as long as this call runs.
    const std::string_view key(buffer, static_cast<std::size_t>(name.size()));
    const auto& table = sortedKeywords();
    // Finds the first entry not less than the key. For example, "ul" lands on the "ul" entry and
    // not on "uld", which sorts after it.
    const auto it = std::lower_bound(table.begin(), table.end(), key,
                                     [](const Named& a, std::string_view k) { return a.name < k; });
    // lower_bound may stop at a longer name or run past the end, so an exact match is checked.
    if (it == table.end() || it->name != key) {
        return {};
    }
    // For Character keywords the caller gets the character to insert, and zero otherwise.
    return Entry{it->keyword, it->character};
}

} // namespace quilla::richtext
