/*
 * Turns typed reset answers into one secret in guarded memory. Each answer is normalised byte by
 * byte into a SecretBytes sized for the worst case, the answers are joined with a separator byte,
 * and the buffer is then cut to what was written. AnswerGiven tells a whitespace-only answer from
 * a real one.
 */
#include "cryptfs/ResetAnswers.h"

#include <cstdint>

namespace quilla::cryptfs {

namespace {

constexpr std::uint8_t kSeparator = 0x1f;

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Appends the normalised form of one answer; returns the number of bytes written.
std::size_t Normalise(const std::string& in, std::uint8_t* out)
{
    std::size_t n = 0;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        auto c = static_cast<unsigned char>(in[i]);
        if (IsSpace(c)) {
            // A space is only remembered, and written before the next other byte. So spaces at the
            // start (n is still 0) and at the end never reach the output, and a run of them
            // becomes one.
            pendingSpace = n > 0;
            continue;
        }
        if (pendingSpace) {
            out[n++] = ' ';
            pendingSpace = false;
        }
        if (c >= 'A' && c <= 'Z') {
            out[n++] = static_cast<std::uint8_t>(c - 'A' + 'a');
        } else if (c == 0xc3 && i + 1 < in.size()) {
            // U+00C0..U+00DE (but U+00D7, the multiplication sign) lower-case to U+00E0..U+00FE.
            auto next = static_cast<unsigned char>(in[i + 1]);
            // For example Ä, bytes C3 84, becomes ä, bytes C3 A4. A C3 that is the last byte falls
            // to the plain copy below.
            if (next >= 0x80 && next <= 0x9e && next != 0x97) {
                next = static_cast<unsigned char>(next + 0x20);
            }
            out[n++] = c;
            out[n++] = next;
            ++i;
        } else {
            out[n++] = c;
        }
    }
    return n;
}

} // namespace

SecretBytes NormalisedAnswers(const std::vector<std::string>& answersUtf8)
{
    // One byte per answer covers the separators, and normalising never lengthens an answer, so the
    // room always suffices. Answers "  Rex " and "PARIS" get 13 bytes and fill 9.
    std::size_t room = answersUtf8.size();
    for (const std::string& a : answersUtf8) {
        room += a.size();
    }
    SecretBytes out(room);
    std::size_t n = 0;
    for (std::size_t i = 0; i < answersUtf8.size(); ++i) {
        if (i > 0) {
            out.data()[n++] = kSeparator;
        }
        n += Normalise(answersUtf8[i], out.data() + n);
    }
    out.Shrink(n);
    return out;
}

bool AnswerGiven(const std::string& answerUtf8)
{
    for (char c : answerUtf8) {
        if (!IsSpace(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

} // namespace quilla::cryptfs
