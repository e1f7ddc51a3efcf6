#pragma once

// How hard a passphrase would be to guess, in words for the person who chose it, from the
// zxcvbn estimate (common words, keyboard runs, dates and repeats count for little).

#include <string>

namespace quilla::ctl {

class PassphraseStrength
{
public:
    static constexpr int kMinimumCharacters = 8; // as the backup window asks

    // Characters, not bytes: "é" is one.
    static std::size_t Characters(const std::string& utf8);
    // About how many bits of guessing the passphrase is worth.
    static double Bits(const std::string& passphrase);
    // "weak", "fair", "strong" or "very strong".
    static std::string Word(double bits);
    // "Passphrase strength: fair (about 45 bits)..." for the terminal.
    static std::string Describe(const std::string& passphrase);
};

} // namespace quilla::ctl
