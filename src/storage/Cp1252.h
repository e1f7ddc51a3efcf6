#pragma once

// Diary texts are stored in the Windows-1252 code page; the rest of the program speaks UTF-8.

#include <string>
#include <string_view>

namespace quilla::storage {

// Every byte maps to one character; the five bytes Windows-1252 leaves undefined map to the
// C1 controls of the same value, so any stored byte string survives a round trip.
std::string Utf8FromCp1252(std::string_view cp1252);

// Characters Windows-1252 cannot hold become '?'; malformed UTF-8 sequences become '?' too.
// Zero characters are dropped: stored texts never contain a zero byte.
std::string Cp1252FromUtf8(std::string_view utf8);

// Like Cp1252FromUtf8, but false (and `out` empty) as soon as a character has no byte of its
// own in Windows-1252, is malformed or is a zero: for passwords and answers, where "?" in place
// of a character would let another text match.
bool Cp1252FromUtf8Exact(std::string_view utf8, std::string& out);

// Lower case of a Windows-1252 character (letters of the code page, accented ones included).
unsigned char Cp1252ToLower(unsigned char c);

// Case-insensitive comparison of Windows-1252 texts: <0, 0 or >0.
int CompareNoCaseCp1252(std::string_view a, std::string_view b);

} // namespace quilla::storage
