#pragma once

// Compression of a voice recording into the clip format of the voice file: GSM 6.10 at
// 8000 samples per second, mono, in a RIFF WAVE container (format tag 49, 65-byte blocks of
// 320 samples, a "fact" chunk, then the "data" chunk).
//
// Failures are described the way the user is warned about them: an error code of the table
// below and the name of the step that failed. The steps keep the names of the classic
// multimedia and audio-compression calls that users and support already know.
//
//   What went wrong                                            Code  Step
//   Source missing, unreadable or not a regular file              5  "mmioDescend"
//   Source is not a RIFF WAVE file (garbage, AIFF, empty ...)    11  "mmioDescend"
//   Source is a RIFF WAVE whose chunks are cut off or broken,
//     or that has no "fmt " or no "data" chunk                    9  "mmioDescend"
//   Source encoding the decoder does not know                     8  "acmFormatSuggest"
//   Source format it cannot use (0 channels, a rate outside
//     1000..384000 Hz, fields the decoder rejects)               11  "acmFormatSuggest"
//   The GSM 6.10 encoder refuses to start                         1  "acmStreamOpen"
//   Memory for the conversion buffers runs out                    7  "acmStreamPrepareHeader"
//   Reading the source's samples fails midway                     1  "acmStreamConvert"
//   Memory runs out while converting                              7  "acmStreamConvert"
//   The encoder rejects samples without an I/O error              1  "acmStreamConvert"
//   Target cannot be created, written, or closed (full disk,
//     missing or read-only folder), or is incomplete afterwards  -1  "mmioWrite"
//   Target and source are the same file                          11  "mmioWrite"
//   The encoder fails to finish without an I/O error              1  "acmStreamClose"
//
// "mmioAscend" and "acmStreamSize" have no counterpart here and are never reported.
//
// A data chunk cut short (the file ends before the size its header states) is compressed as
// far as it goes: those are the samples that were recorded. A data chunk without samples gives
// a valid clip without samples, so that saving an entry never fails over an empty recording.

#include <string>

namespace quilla::storage {

struct VoiceCodecError
{
    // 1..12 or 512 for the texts of the table; -1 (or any other value) for "Unknown error type in
    // ".
    int code = 0;
    // The failing step's name, e.g. "mmioDescend".
    std::string call;
    // What happened, in plain words (the system's reason or the decoder's), for logs and the
    // companion tool; the user's warning is VoiceErrorMessage().
    std::string detail;
};

// Compresses the WAVE file at `sourcePath` (any WAVE that libsndfile decodes: PCM of 8 to 32
// bits, float, A-law, mu-law, ADPCM; any rate from 1000 to 384000 Hz; any number of channels)
// into a GSM 6.10 WAVE at `targetPath`, created or truncated with mode 0600. The channels are
// averaged into one, and the rate is converted to 8000 Hz by a band-limited resampler.
// The source is only read. On failure returns false, fills `error`, and leaves no file at
// `targetPath` (unless `targetPath` names the source itself, which is then left alone).
bool CompressToGsmWav(const std::string& sourcePath, const std::string& targetPath,
                      VoiceCodecError& error);

// The warning shown for a failure: the code's text followed by the step's name,
// e.g. "Invalid parameter passed in mmioDescend".
std::string VoiceErrorMessage(const VoiceCodecError& error);

} // namespace quilla::storage
