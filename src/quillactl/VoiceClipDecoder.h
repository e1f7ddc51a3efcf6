#pragma once

// A voice clip as a file any player takes: the stored GSM 6.10 WAVE decoded by libsndfile into
// a 16-bit PCM WAVE of the same rate and channels.

#include <string>
#include <string_view>

namespace quilla::ctl {

class VoiceClipDecoder
{
public:
    // The PCM WAVE file of the unmasked clip `gsmWave`; false with the reason in `error` when
    // libsndfile cannot read the clip or it holds more than kMaxFrames samples.
    static bool ToPcmWave(std::string_view gsmWave, std::string& pcmWave, std::string& error);

    // An hour at the 8000 samples a second Quilla records: more is damage, not a spoken note.
    static constexpr long long kMaxFrames = 8000LL * 3600;
};

} // namespace quilla::ctl
