/*
 * Rates passphrase strength from the zxcvbn entropy estimate, turning it into a word and a hint
 * for the terminal.
 */
#include "quillactl/PassphraseStrength.h"

#include <cmath>
#include <zxcvbn.h>

namespace quilla::ctl {

std::size_t PassphraseStrength::Characters(const std::string& utf8)
{
    std::size_t n = 0;
    for (const char c : utf8) {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", which is two
        // bytes, counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

double PassphraseStrength::Bits(const std::string& passphrase)
{
    // No user dictionary is passed, and no match details are asked for.
    return ZxcvbnMatch(passphrase.c_str(), nullptr, nullptr);
}

std::string PassphraseStrength::Word(double bits)
{
    if (bits < 40) {
        return "weak";
    }
    if (bits < 60) {
        return "fair";
    }
    if (bits < 80) {
        return "strong";
    }
    return "very strong";
}

std::string PassphraseStrength::Describe(const std::string& passphrase)
{
    const double bits = Bits(passphrase);
    std::string text = "passphrase strength: " + Word(bits) + " (about " +
                       std::to_string(static_cast<long>(std::lround(bits))) + " bits of guessing)";
    // The hint is added below 60 bits, that is, for "weak" and "fair".
    if (bits < 60) {
        text += "; a few unrelated words make a stronger one";
    }
    return text;
}

} // namespace quilla::ctl
