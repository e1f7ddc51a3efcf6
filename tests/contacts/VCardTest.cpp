// vCards written and read back, and cards written by other programs (versions 4.0, 3.0 and
// 2.1, folded, escaped, with several phones and addresses).

#include "vcard/VCard.h"

#include "ContactsFixture.h"
#include "contacts/ContactImport.h"

#include <QStringList>
#include <gtest/gtest.h>

using F = ContactFields;

namespace {

// Fills every field with values that need vCard handling: commas, semicolons, a backslash, quotes,
// a CRLF address, non-ASCII text and a note line long enough to need folding.
F Full(const QString& name)
{
    F c;
    c[F::kName] = name;
    c[F::kCompany] = "Berg & Sons, Ltd; York";
    c[F::kAddress] = "12 Mill Lane\r\nYork, YO1 7HH";
    c[F::kPhoneHome] = "01904 555 010";
    c[F::kPhoneWork] = "+44 1904 555 011";
    c[F::kPhoneMobile] = "07700 900 123";
    c[F::kFax] = "01904 555 012";
    c[F::kEmail] = "anna@example.org";
    c[F::kWebSite] = "https://example.org/a,b;c";
    c[F::kMiscellaneous] = QString::fromUtf8("Back\\slash, comma; semicolon: colon \"quote\"\n"
                                             "Café – 5 € – a long line that has to be folded "
                                             "because it is well over seventy-five octets long");
    return c;
}

// Writes two contacts, checks the raw lines, then reads them back field for field.
TEST(VCardTest, WrittenCardsReadBackFieldForFieldInFoldedCrlfLines)
{
    F anna = Full(QString::fromUtf8("Anna Bérg"));
    F sparse;
    sparse[F::kName] = "Only, a name";
    const std::vector<F> contacts = {anna, sparse};
    const QByteArray file = VCard::Write(contacts);

    // The file starts with BEGIN, VERSION:4.0 and FN, and the é is written as its two UTF-8 octets
    // C3 A9.
    EXPECT_TRUE(file.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna B\xC3\xA9rg\r\n"));
    EXPECT_TRUE(file.endsWith("END:VCARD\r\n"));
    // A comma in a text value is escaped as "\,".
    EXPECT_TRUE(file.contains("FN:Only\\, a name\r\n"));
    // The mobile field is written as a TEL of TYPE=cell.
    EXPECT_TRUE(file.contains("TEL;TYPE=cell:07700 900 123\r\n"));
    // After splitting on LF, the last element is the empty text after the final CRLF, so mid(0,
    // size - 1) leaves it out.
    const QList<QByteArray> lines = file.split('\n');
    bool folded = false;
    for (const QByteArray& line : lines.mid(0, lines.size() - 1)) {
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        // Each line holds at most 75 octets before its CR.
        EXPECT_LE(line.size() - 1, 75) << line.toStdString();
        // A continuation line begins with a space, and the long note makes at least one necessary.
        folded = folded || line.startsWith(' ');
        // A replacement character would show that a multi-byte UTF-8 sequence was split across two
        // lines.
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter))
            << "a character was cut in two";
    }
    EXPECT_TRUE(folded);

    std::vector<F> back = VCard::Read(file);
    ASSERT_EQ(back.size(), 2u);
    F expected = anna;
    // The address was written from "\r\n" and reads back with "\n" alone, so the round trip is
    // exact only after that change.
    expected[F::kAddress] = "12 Mill Lane\nYork, YO1 7HH"; // line ends as the form has them
    EXPECT_EQ(back[0], expected);
    EXPECT_EQ(back[1], sparse);
}

TEST(VCardTest, FoldingNeverSplitsAUtf8Character)
{
    // 100 euro signs of 3 octets each make 300 octets. A fold every 75 octets would land inside a
    // character, so the fold must come at a character boundary.
    const QByteArray line = QString(100, QChar(0x20AC)).toUtf8(); // three octets each
    const QByteArray folded = VCard::Fold(line);
    for (const QByteArray& part : folded.split('\n')) {
        EXPECT_LE(part.size(), 76); // 75 octets and the CR
        EXPECT_FALSE(QString::fromUtf8(part).contains(QChar::ReplacementCharacter));
    }
    QByteArray unfolded = folded;
    // Removing each CRLF-plus-space gives back the line exactly, so folding inserts nothing but
    // those three octets.
    unfolded.replace("\r\n ", "");
    EXPECT_EQ(unfolded, line);
}

// The example of RFC 6350 (section 8), with a note, a second e-mail and a fax added, written
// with bare LF line ends as some programs do.
const char* const kRfcCard =
    "BEGIN:VCARD\n"
    "VERSION:4.0\n"
    "FN:Simon Perreault\n"
    "N:Perreault;Simon;;;ing. jr,M.Sc.\n"
    "BDAY:--0203\n"
    "GENDER:M\n"
    "LANG;PREF=1:fr\n"
    "ORG;TYPE=work:Viagenie\n"
    "ADR;TYPE=work:;Suite D2-630;2875 Laurier;\n"
    " Quebec;QC;G1V 2M2;Canada\n"
    "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-656-9254;ext=102\n"
    "TEL;VALUE=uri;TYPE=\"work,cell,voice,video,text\":tel:+1-418-262-6501\n"
    "TEL;TYPE=fax:+1-418-656-9255\n"
    "EMAIL;TYPE=work:simon.perreault@viagenie.ca\n"
    "EMAIL;TYPE=home;PREF=1:simon@nomis80.example\n"
    "GEO;TYPE=work:geo:46.772673\\,-71.282945\n"
    "KEY;TYPE=work;VALUE=uri:\n"
    " http://www.viagenie.ca/simon.perreault/simon.asc\n"
    "TZ:-0500\n"
    "URL;TYPE=home:http://nomis80.org\n"
    "NOTE:Speaks French\\, English\\; likes C:\\\\ paths\\nSecond li\n"
    " ne\n"
    "END:VCARD\n";

// A version 3.0 card as address books of that time wrote them: upper-case types, PREF as a
// type, grouped properties, an escaped colon, more phones than the table has fields.
const char* const kVersion3Card = "BEGIN:VCARD\r\n"
                                  "VERSION:3.0\r\n"
                                  "N:Doe;John;Q.;Mr.;\r\n"
                                  "ORG:Example.com Inc.;Sales\r\n"
                                  "TEL;TYPE=WORK,VOICE:+1-555-555-1000\r\n"
                                  "TEL;TYPE=HOME,VOICE:+1-555-555-2000\r\n"
                                  "TEL;TYPE=CELL:+1-555-555-3000\r\n"
                                  "TEL;TYPE=WORK,FAX:+1-555-555-4000\r\n"
                                  "TEL:+1-555-555-5000\r\n"
                                  "EMAIL;TYPE=INTERNET:john.doe@example.com\r\n"
                                  "EMAIL;TYPE=INTERNET,PREF:jdoe@example.net\r\n"
                                  "item1.URL:http\\://www.example.com/john\r\n"
                                  "item1.X-ABLabel:_$!<HomePage>!$_\r\n"
                                  "LABEL;TYPE=HOME:42 Plantation St.\\nBaytown\\, LA 30314\r\n"
                                  "END:VCARD\r\n";

// A version 2.1 card from an old phone: bare types, quoted-printable with a soft line break.
const char* const kVersion21Card =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
    "TEL;CELL;VOICE:0171 1234567\r\n"
    "TEL;HOME:030 123456\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0Azweite =\r\n"
    "Zeile\r\n"
    "END:VCARD\r\n";

// Reads the three cards from one buffer in which the first uses bare LF and the others CRLF.
// Properties with no table field (BDAY, GENDER, LANG, GEO, KEY, TZ) leave no trace in the expected
// contacts.
TEST(VCardTest, CardsWrittenByOtherProgramsFillTheFieldsAndKeepTheRest)
{
    const QByteArray file = QByteArray(kRfcCard) + kVersion3Card + kVersion21Card;
    const std::vector<F> cards = VCard::Read(file);
    ASSERT_EQ(cards.size(), 3u);

    F simon;
    simon[F::kName] = "Simon Perreault";
    simon[F::kCompany] = "Viagenie";
    // The ADR components become lines: extended and street address joined by ", ", then locality,
    // region and postal code joined by spaces, then the country.
    simon[F::kAddress] = "Suite D2-630, 2875 Laurier\nQuebec QC G1V 2M2\nCanada";
    // The "tel:" scheme of a uri value is dropped. The cell-typed number fills the mobile field
    // even though it also carries work, voice, video and text.
    simon[F::kPhoneMobile] = "+1-418-262-6501";
    simon[F::kFax] = "+1-418-656-9255";
    simon[F::kEmail] = "simon@nomis80.example"; // the preferred one
    simon[F::kWebSite] = "http://nomis80.org";
    // Too long for the work phone's 19 characters: kept whole with the other e-mail.
    simon[F::kMiscellaneous] = "Speaks French, English; likes C:\\ paths\nSecond line\n"
                               "Phone (work): +1-418-656-9254;ext=102\n"
                               "e-mail: simon.perreault@viagenie.ca";
    // The work number with its extension is 23 characters, too long for the 19-character work
    // field, so it goes whole into the notes as "Phone (work):".
    EXPECT_EQ(cards[0], simon);

    F john;
    john[F::kName] = "Mr. John Q. Doe"; // no FN: made from N
    // ORG components are joined by ", ".
    john[F::kCompany] = "Example.com Inc., Sales";
    // With no ADR, the LABEL gives the address, and its \n and \, escapes are undone.
    john[F::kAddress] = "42 Plantation St.\nBaytown, LA 30314";
    john[F::kPhoneWork] = "+1-555-555-1000";
    john[F::kPhoneHome] = "+1-555-555-2000";
    john[F::kPhoneMobile] = "+1-555-555-3000";
    john[F::kFax] = "+1-555-555-4000";
    // In version 3.0, PREF written as a type marks the preferred e-mail, and the other e-mail goes
    // to the notes.
    john[F::kEmail] = "jdoe@example.net";
    // The escaped colon is unescaped, and the group prefix "item1." is stripped. The X-ABLabel
    // line fills nothing.
    john[F::kWebSite] = "http://www.example.com/john";
    // The untyped fifth phone and the non-preferred e-mail both end up in the notes.
    john[F::kMiscellaneous] = "Phone: +1-555-555-5000\ne-mail: john.doe@example.com";
    EXPECT_EQ(cards[1], john);

    F juergen;
    // The quoted-printable N is decoded as UTF-8 and shown given name first.
    juergen[F::kName] = QString::fromUtf8("Jürgen Müller");
    juergen[F::kPhoneMobile] = "0171 1234567";
    juergen[F::kPhoneHome] = "030 123456";
    // The soft break "=\r\n" joins the two lines, while the encoded =0D=0A stays as CRLF in the
    // note.
    juergen[F::kMiscellaneous] = "Erste Zeile\r\nzweite Zeile";
    EXPECT_EQ(cards[2], juergen);
}

TEST(VCardTest, NoiseAroundAndBetweenCardsIsIgnoredAndAnUnfinishedCardIsKeptWithAWarning)
{
    // Worked line count: the BOM line is 1, so "cut short" begins on 8, "never ended" on 11 and
    // the empty card on 13, matching the warnings. A BEGIN:VCARD inside an open card ends that
    // card. Lower-case BEGIN, FN and END are accepted, and the line without a colon is skipped.
    const QByteArray file = "\xEF\xBB\xBFgarbage line\r\nFN:outside any card\r\n"
                            "begin:vcard\r\nversion:4.0\r\nfn:lower case\r\nnot a property\r\n"
                            "end:vcard\r\nBEGIN:VCARD\r\nFN:cut short\r\nTEL;TYPE=cell:0171\r\n"
                            "BEGIN:VCARD\r\nFN:never ended\r\nBEGIN:VCARD\r\n";
    QStringList warnings;
    // Warnings are collected only when a list is passed. The card that holds nothing is dropped
    // and only warned about.
    const std::vector<F> cards = VCard::Read(file, &warnings);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0][F::kName], "lower case");
    EXPECT_EQ(cards[1][F::kName], "cut short");
    EXPECT_EQ(cards[1][F::kPhoneMobile], "0171");
    EXPECT_EQ(cards[2][F::kName], "never ended");
    EXPECT_EQ(warnings,
              (QStringList{"The card of cut short that begins on line 8 has no END:VCARD; it was "
                           "read as far as it goes.",
                           "The card of never ended that begins on line 11 has no END:VCARD; it "
                           "was read as far as it goes.",
                           "The card that begins on line 13 has no END:VCARD and holds nothing; "
                           "it was left out."}));
    EXPECT_TRUE(VCard::Read("\x00\x01\x02 binary").empty());
}

// Only the kinds that have a field (work, home, cell) fill one. Any other kind goes to the notes
// under its kind in lower case, in the order the card lists them, and a bare TEL gets no kind in
// its label.
TEST(VCardTest, PhonesOfAKindWithoutAFieldGoToTheNotesWithTheirKind)
{
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Olga\r\n"
                            "TEL;TYPE=OTHER:111\r\n"
                            "TEL;TYPE=pager:222\r\n"
                            "TEL;TYPE=voice:333\r\n"
                            "TEL:444\r\n"
                            "TEL;TYPE=work:555\r\n"
                            "END:VCARD\r\n";
    const std::vector<F> cards = VCard::Read(file);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0][F::kPhoneWork], "555"); // only a number that says "work"
    EXPECT_EQ(cards[0][F::kPhoneHome], "333"); // a number of no kind is the contact's own
    EXPECT_EQ(cards[0][F::kPhoneMobile], "");
    EXPECT_EQ(cards[0][F::kMiscellaneous], "Phone (other): 111\nPhone (pager): 222\nPhone: 444");
}

TEST(VCardTest, WebSitesAreWrittenAsAddressesAndEMailOnOneLineWithAStructuredName)
{
    F c;
    c[F::kName] = QString::fromUtf8("Anna Bérg");
    c[F::kEmail] = "anna,berg@example.org\n";
    c[F::kWebSite] = "example.org/a,b;c\\d";
    F doe;
    // "Doe, John" has a comma, so the part before it is the family name (N:Doe;John). "Anna Bérg"
    // has none, so its last word is (N:Bérg;Anna).
    doe[F::kName] = "Doe, John";
    doe[F::kWebSite] = "https://example.org/?q=1;2";
    const QByteArray file = VCard::Write({c, doe});
    for (const char* line : {"N:B\xC3\xA9rg;Anna;;;\r\n", "EMAIL:anna\\,berg@example.org\r\n",
                             "URL:http://example.org/a,b;c\\d\r\n", "N:Doe;John;;;\r\n",
                             "URL:https://example.org/?q=1;2\r\n"}) {
        EXPECT_TRUE(file.contains(line)) << line << "\nin:\n" << file.toStdString();
    }
    const std::vector<F> back = VCard::Read(file);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0][F::kEmail], "anna,berg@example.org");
    EXPECT_EQ(back[0][F::kWebSite], "http://example.org/a,b;c\\d");
    EXPECT_EQ(back[1][F::kWebSite], "https://example.org/?q=1;2");

    // As other programs write them: escaped colons in web sites, "mailto:" and stray line
    // breaks in addresses.
    const struct
    {
        const char* line;
        int field;
        QString value;
    } reads[] = {
        {"URL:http\\://www.example.com/a\\,b", F::kWebSite, "http://www.example.com/a,b"},
        {"URL:http://example.com/a\\nb", F::kWebSite, "http://example.com/a\\nb"},
        {"EMAIL:mailto:jo@example.com", F::kEmail, "jo@example.com"},
        {"EMAIL:jo@example.com\\n", F::kEmail, "jo@example.com"},
    };
    // Wraps each line in a minimal card with no VERSION. In a URL, "\:" and "\," are unescaped but
    // "\n" is kept literally. In an e-mail, a "mailto:" prefix and a trailing "\n" are dropped.
    for (const auto& r : reads) {
        const std::vector<F> cards =
            VCard::Read(QByteArray("BEGIN:VCARD\r\nFN:x\r\n") + r.line + "\r\nEND:VCARD\r\n");
        ASSERT_EQ(cards.size(), 1u) << r.line;
        EXPECT_EQ(cards[0][r.field], r.value) << r.line;
    }
}

// Quoted-printable is decoded to bytes first, and the bytes are decoded by CHARSET. A bare
// QUOTED-PRINTABLE parameter works like ENCODING=. When bytes are not valid UTF-8, as with =FC=DF,
// they are read in an 8-bit code page instead.
TEST(VCardTest, QuotedPrintableIsDecodedToBytesThenByTheCharacterSetTheLineNames)
{
    const struct
    {
        const char* line;
        QString name;
    } cases[] = {
        // UTF-8 by default, with characters outside Latin-1 left as they are in the line.
        {"FN;ENCODING=QUOTED-PRINTABLE:Jos=C3=A9 \xD0\x96\xE4\xB8\xAD",
         QString::fromUtf8("José Ж中")},
        {"FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E2=82=AC 5", QString::fromUtf8("€ 5")},
        {"FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller", QString::fromUtf8("Müller")},
        {"FN;CHARSET=windows-1252;QUOTED-PRINTABLE:=80=20=9C", QString::fromUtf8("€ œ")},
        // Not UTF-8 after all: an old phone's own code page.
        {"FN;ENCODING=QUOTED-PRINTABLE:Gr=FC=DFe", QString::fromUtf8("Grüße")},
        {"FN;CHARSET=ISO-8859-1:Gr\xFC\xDF", QString::fromUtf8("Grüß")},
        {"FN:Gr\xC3\xBC\xC3\x9F", QString::fromUtf8("Grüß")},
        // Soft line breaks, a cut "=" pair and an "=" that starts no pair.
        {"FN;ENCODING=QUOTED-PRINTABLE:A=\r\nB=\r\n=C3=\r\n=A9 =ZZ=4",
         QString::fromUtf8("ABé =ZZ=4")},
    };
    for (const auto& c : cases) {
        const std::vector<F> cards =
            VCard::Read(QByteArray("BEGIN:VCARD\r\n") + c.line + "\r\nEND:VCARD\r\n");
        ASSERT_EQ(cards.size(), 1u) << c.line;
        EXPECT_EQ(cards[0][F::kName], c.name) << c.line;
    }
    // Thousands of soft line breaks in one value join into one text.
    QByteArray note = "BEGIN:VCARD\r\nFN:x\r\nNOTE;ENCODING=QUOTED-PRINTABLE:";
    // 5000 continuation lines, each giving "abé", have to join into one value of 5000 "abé"
    // followed by "end".
    for (int i = 0; i < 5000; ++i) {
        note += "ab=C3=A9=\r\n";
    }
    note += "end\r\nEND:VCARD\r\n";
    const std::vector<F> cards = VCard::Read(note);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0][F::kMiscellaneous], QString::fromUtf8("abé").repeated(5000) + "end");
}

// Prepare cuts names to 34 characters and notes to 399. A character the book cannot store becomes
// "?", and that contact is listed with its characters set apart by spaces. A trimmed,
// case-insensitive match of name and e-mail with a stored contact is a duplicate, and so is a
// second identical card in the file. Plan keeps fresh, duplicates, notes, unstorable and
// duplicateUnstorable apart.
TEST(VCardTest, ImportCutsToTheTableWidthsWithNotesAndSetsDuplicatesApart)
{
    F longName;
    longName[F::kName] = QString(40, 'L');
    longName[F::kMiscellaneous] = QString(500, 'm');
    F greek;
    greek[F::kName] = QString::fromUtf8("Ελένη");
    F again;
    again[F::kName] = "  ANNA berg ";
    again[F::kEmail] = "Anna@Example.org";
    F twiceInFile;
    twiceInFile[F::kName] = "Bob";
    F existing;
    existing[F::kName] = "Anna Berg";
    existing[F::kEmail] = "anna@example.org";

    const ContactImport::Plan plan =
        ContactImport::Prepare({longName, greek, again, twiceInFile, twiceInFile}, {existing});
    ASSERT_EQ(plan.fresh.size(), 3u);
    EXPECT_EQ(plan.fresh[0][F::kName], QString(34, 'L'));
    EXPECT_EQ(plan.fresh[0][F::kMiscellaneous], QString(399, 'm'));
    EXPECT_EQ(plan.fresh[1][F::kName], "?????");
    ASSERT_EQ(plan.duplicates.size(), 2u);
    EXPECT_EQ(plan.duplicates[0][F::kName], "  ANNA berg ");
    EXPECT_EQ(plan.duplicates[1][F::kName], "Bob");
    EXPECT_EQ(plan.notes, (QStringList{QString(34, 'L') + ": Name, Miscellaneous", "?????: Name"}));
    EXPECT_EQ(plan.unstorable, QStringList{QString::fromUtf8("Ελένη: Name (Ε λ έ ν η)")});
    EXPECT_TRUE(plan.duplicateUnstorable.isEmpty());
}

} // namespace
