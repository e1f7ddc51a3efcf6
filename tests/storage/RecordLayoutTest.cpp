// Records are checked byte for byte against the layouts they must keep on disk.

#include "AddressRecord.h"
#include "EntryRecord.h"
#include "MedicationRecord.h"
#include "PlannerRecord.h"
#include "RecipeRecord.h"
#include "ReminderRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Raw bytes go into a std::string so embedded zeros take part in the comparison.
std::string Bytes(const std::uint8_t* p, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(p), n);
}

} // namespace

TEST(RecordLayout, EntryFieldsLieAtTheirOffsetsInLittleEndian)
{
    EntryRecord r;
    // The 64-bit value is expected at 224 with its lowest byte first: 08 07 … 01.
    r.SetDateTime(0x0102030405060708LL);
    r.Set(EntryRecord::kMood, std::int8_t{-3});
    r.Set(EntryRecord::kScale3, std::int8_t{-2});
    // The float 1.0 has the bit pattern 0x3F800000, so little-endian gives 00 00 80 3F.
    r.Set(EntryRecord::kFloat1, 1.0f);
    r.Set(EntryRecord::kInteger2, -2);
    r.SetSpin(2, 3);
    r.SetCombo(0, 8);
    r.SetBodyRegion(17, 6);
    r.SetRating(0, 9);
    r.SetRating(20, -1);
    r.Set(EntryRecord::kOutdoorHumidity, 100);
    r.SetTextOffset(5, 0xAABBCCDD);
    r.SetTextLength(0, 7);
    r.SetHasVoice(true);
    r.SetVoice(0x11223344, 0x55);

    struct Expect
    {
        std::size_t offset;
        std::string bytes;
    };
    // The list is not in offset order; each expectation is checked on its own.
    const Expect expected[] = {
        {224, std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8)},
        {262, "\xFD"},
        {263, "\xFE"},
        {268, std::string("\x00\x00\x80\x3F", 4)},
        {280, "\xFE\xFF\xFF\xFF"},
        {288, "\x03"},
        {289, "\x08"},
        {309, "\x06"},
        {312, "\x09"},
        {356, "\xFF"},
        {348, std::string("\x64\x00\x00\x00", 4)},
        {400, "\xDD\xCC\xBB\xAA"},
        {364, std::string("\x07\x00\x00\x00", 4)},
        {408, "\x01"},
        {412, "\x44\x33\x22\x11"},
        {416, std::string("\x55\x00\x00\x00", 4)},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(Bytes(r.data() + e.offset, e.bytes.size()), e.bytes) << "offset " << e.offset;
    }
}

TEST(RecordLayout, RecoveryQuestionsSitInThreeBlocksOf62Bytes)
{
    // Each question block is 62 bytes from offset 36: a length byte, 30 bytes of question, a
    // length byte, 30 bytes of answer. Block 2 starts at 36 + 2 × 62 = 160.
    EntryRecord r;
    r.SetQuestion(0, "Pet?", "Rex");
    r.SetQuestion(2, "Town?", "Oslo");
    EXPECT_EQ(r.bytes[36], 4);
    // The byte after "Pet?" must be zero.
    EXPECT_EQ(Bytes(r.data() + 37, 5), std::string("Pet?\0", 5));
    EXPECT_EQ(r.bytes[67], 3);
    EXPECT_EQ(Bytes(r.data() + 68, 3), "Rex");
    EXPECT_EQ(r.bytes[160], 5);
    EXPECT_EQ(Bytes(r.data() + 161, 5), "Town?");
    EXPECT_EQ(r.bytes[191], 4);
    EXPECT_EQ(Bytes(r.data() + 192, 4), "Oslo");
    EXPECT_EQ(r.Question(2), "Town?");
    EXPECT_EQ(r.Answer(0), "Rex");
}

TEST(RecordLayout, TableRecordsMatchTheirLayouts)
{
    ReminderRecord rem;
    rem.SetDate(1);
    rem.SetTime(2);
    rem.SetInterval(2);
    rem.SetWeekday(6);
    rem.SetDescription("Call mum");
    // A 64-bit date at 0, a 64-bit time at 8, the interval byte at 16 and the weekday byte at 17.
    EXPECT_EQ(Bytes(rem.data(), 18), std::string("\x01\0\0\0\0\0\0\0\x02\0\0\0\0\0\0\0\x02\x06", 18));
    // The description begins at 18 and is followed by a zero.
    EXPECT_EQ(Bytes(rem.data() + 18, 9), std::string("Call mum\0", 9));

    PlannerRecord p;
    p.SetDone(true);
    p.SetPriority(1);
    p.SetDescription("Dentist");
    // The done flag at byte 8 and the priority at 9, with the description from 10.
    EXPECT_EQ(p.bytes[8], 1);
    EXPECT_EQ(p.bytes[9], 1);
    EXPECT_EQ(Bytes(p.data() + 10, 7), "Dentist");

    AddressRecord a;
    a.SetText(AddressRecord::kEmail, "ann@example.org");
    a.SetText(AddressRecord::kMiscellaneous, "x");
    EXPECT_EQ(Bytes(a.data() + 315, 15), "ann@example.org");
    EXPECT_EQ(a.bytes[450], 'x');

    RecipeRecord k;
    k.Set(RecipeRecord::kIngredientCount, 2);
    TempIngredientRecord t;
    t.SetName("Flour");
    t.Set(TempIngredientRecord::kAmount, 250.0f);
    k.SetIngredient(1, t);
    // Ingredient 1 is expected at 152 + 52, one 52-byte slot past 152, with its name first.
    EXPECT_EQ(Bytes(k.data() + 152 + 52, 5), "Flour");
    // The amount is a float 48 bytes into the ingredient slot.
    EXPECT_EQ(k.GetAt<float>(152 + 52 + 48), 250.0f);
    EXPECT_EQ(k.GetAt<std::int32_t>(132), 2);

    MedicationRecord m;
    m.Set(MedicationRecord::kDateIssued, std::int64_t{-1});
    // -1 as a 64-bit value is stored as eight 0xFF bytes.
    EXPECT_EQ(Bytes(m.data() + 100, 8), std::string(8, '\xFF'));
}

TEST(RecordLayout, ContactDeletionMarkerIs27BytesWithItsZero)
{
    AddressRecord a;
    a.SetName("Someone with a long name here");
    // Only the first 27 bytes are overwritten: 26 characters of marker and a zero.
    a.MarkDeleted();
    EXPECT_TRUE(a.IsMarkedDeleted());
    EXPECT_EQ(Bytes(a.data(), 27), std::string("QL::this should be deleted\0", 27));
    // The name reads up to the marker's zero, so the old name's tail does not show.
    EXPECT_EQ(a.Name(), "QL::this should be deleted");
    EXPECT_EQ(a.bytes[27], 'r'); // the rest of the old name stays
}
