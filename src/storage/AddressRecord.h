/*
 * Defines the 850-byte contact record as ten text fields laid end to end, each given by offset and
 * width, plus a 27-byte marker that deletion writes over the record's first bytes. The field list
 * feeds a layout that is checked at compile time.
 */
#pragma once

// A contact of the address book, 850 bytes of text fields.

#include "ByteLayout.h"

#include <array>
#include <cstring>
#include <string_view>

class AddressRecord : public quilla::storage::FixedRecord<850>
{
public:
    using TextField = quilla::storage::TextField;
    static constexpr TextField kName{0, 35};
    static constexpr TextField kCompany{35, 100};
    static constexpr TextField kAddress{135, 100};
    static constexpr TextField kPhoneHome{235, 20};
    static constexpr TextField kPhoneWork{255, 20};
    static constexpr TextField kPhoneMobile{275, 20};
    static constexpr TextField kFax{295, 20};
    static constexpr TextField kEmail{315, 35};
    static constexpr TextField kWebSite{350, 100};
    static constexpr TextField kMiscellaneous{450, 400};
    static constexpr std::array<TextField, 10> kFields = {
        kName, kCompany, kAddress, kPhoneHome, kPhoneWork, kPhoneMobile, kFax, kEmail, kWebSite,
        kMiscellaneous};

    // Written over the start of a contact marked for deletion: 26 characters and a zero byte.
    static constexpr std::string_view kDeletedMarker{"QL::this should be deleted\0", 27};

    bool IsMarkedDeleted() const
    {
        // Compares the first 27 bytes, all inside kName's 35, so a stored name equal to the
        // marker's 26 characters also reads as deleted.
        return std::memcmp(bytes.data(), kDeletedMarker.data(), kDeletedMarker.size()) == 0;
    }
    void MarkDeleted() { std::memcpy(bytes.data(), kDeletedMarker.data(), kDeletedMarker.size()); }

    std::string Name() const { return Text(kName); }
    void SetName(std::string_view utf8) { SetText(kName, utf8); }
};

namespace quilla::storage::layout {
constexpr std::array<ByteSpan, 10> kAddressLayout = [] {
    std::array<ByteSpan, 10> spans{};
    for (std::size_t i = 0; i < spans.size(); ++i) {
        spans[i] = SpanOf(AddressRecord::kFields[i]);
    }
    return spans;
}();
// Compiles only if each field starts where the previous one ends and the last ends at 850: 0+35 =
// 35 for kCompany, 450+400 = 850 for kMiscellaneous.
static_assert(TilesExactly(kAddressLayout, AddressRecord::kSize));
static_assert(AddressRecord::kDeletedMarker.size() == 27);
} // namespace quilla::storage::layout
