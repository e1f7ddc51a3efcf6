#pragma once

namespace quilla::richtext {

// The characters of bytes 0x80 to 0xFF in a single-byte code page (the lower half is ASCII),
// or nullptr when the code page is not one of the tables held.
const char16_t* SingleByteUpperHalf(int codePage);

} // namespace quilla::richtext
