// Voice clips: compressed recordings appended to the diary's voice file, masked.

#include "storage/CDiaryDatabase.h"
#include "storage/DiaryAccessLock.h"
#include "storage/FileSystem.h"
#include "storage/OpenFile.h"
#include "storage/TextProtection.h"

#ifndef QUILLA_NO_VOICE_CODEC
#include "storage/voice/VoiceCodec.h"
#endif

#include <limits>

using namespace quilla::storage;

namespace {

#ifndef QUILLA_NO_VOICE_CODEC
// The entry stores offset and length as 32-bit values, so the voice file may not grow beyond the
// largest unsigned 32-bit byte count.
constexpr std::uint64_t kMaxVoiceFile = std::numeric_limits<std::uint32_t>::max();
#endif

// A private, uniquely named temporary file; its descriptor is closed at once.
bool MakeTemporary(FileSystem& fs, const std::string& prefix, std::string& path, std::string& error)
{
    // Only the name is wanted; later steps open the file by path. A failed close returns false
    // even though the file already exists.
    const int fd = fs.CreateUnique(CDiaryDatabase::TemporaryFolder(), prefix, ".wav", path, error);
    if (fd < 0) {
        return false;
    }
    return fs.Close(fd, error);
}

} // namespace

std::uint64_t CDiaryDatabase::VoiceFileSize()
{
    return FileSizeOf(CompanionPath('v'));
}

// The exclusive lock on the diary folder covers the whole append. The source recording is removed
// only after success, any removal error is ignored, and the voice companion is then reported
// changed.
bool CDiaryDatabase::StoreVoiceClip()
{
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    std::uint64_t voiceSizeBefore = 0;
    if (!AppendVoiceClip(voiceSizeBefore)) {
        return false;
    }
    // The recording goes only once its clip is safely in the diary.
    std::string ignored;
    Files().Remove(voice_source_, ignored);
    Changed('v');
    return true;
}

// Truncates only when the file has grown past voiceSizeBefore, so a second call or a call after a
// failed append changes nothing. Every error is ignored.
void CDiaryDatabase::TakeBackVoiceClip(std::uint64_t voiceSizeBefore)
{
    std::string ignored;
    if (voiceSizeBefore == 0) {
        // The clip was the file's first: the file goes as it came, and is made again when needed.
        Files().Remove(CompanionPath('v'), ignored);
        return;
    }
    OpenFile voice(Files(), CompanionPath('v'), false);
    if (voice.Open(ignored) && voice.Size() > voiceSizeBefore) {
        voice.Truncate(voiceSizeBefore, ignored);
        voice.Sync(ignored);
    }
}

// voiceSizeBefore and the entry's voice offset and length are set only on success; every failure
// reports a warning or file error and returns false.
bool CDiaryDatabase::AppendVoiceClip(std::uint64_t& voiceSizeBefore)
{
    const std::string voicePath = CompanionPath('v');
    if (options_.readOnly) {
        ReportFileError(voicePath, "The diary is open for reading only.");
        return false;
    }
    std::string compressed;
    std::string error;
    if (!MakeTemporary(Files(), "QLX", compressed, error)) {
        ReportFileError(TemporaryFolder(), error);
        return false;
    }
#ifdef QUILLA_NO_VOICE_CODEC
    (void)voiceSizeBefore;
    Files().Remove(compressed, error);
    ReportWarning("Function isn't supported in acmFormatSuggest");
    return false;
#else
    VoiceCodecError codecError;
    if (!CompressToGsmWav(voice_source_, compressed, codecError)) {
        std::string ignored;
        Files().Remove(compressed, ignored);
        ReportWarning(VoiceErrorMessage(codecError));
        return false;
    }
    // The compressed temporary is removed whether or not reading it back succeeded.
    OpenFile clip(Files(), compressed, true);
    std::string bytes;
    bool ok = clip.Open(error);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(clip.Size()));
        ok = clip.ReadExactly(0, bytes.data(), bytes.size(), error);
    }
    clip.Close(error);
    std::string ignored;
    Files().Remove(compressed, ignored);
    if (!ok) {
        ReportFileError(compressed,
                        error.empty() ? "The compressed clip could not be read back." : error);
        return false;
    }
    MaskVoiceBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());

    OpenFile voice(Files(), voicePath, false);
    if (!voice.Open(error)) {
        ReportFileError(voicePath, error);
        return false;
    }
    const std::uint64_t offset = voice.Size();
    // With the file at 4,294,000,000 bytes, a 1,000,000-byte clip would reach 4,295,000,000, so it
    // is refused before anything is written.
    if (offset + bytes.size() > kMaxVoiceFile) {
        ReportFileError(voicePath, "The diary's voice file cannot grow beyond 4 GB.");
        return false;
    }
    // A failed write or sync cuts the file back to its old end, so no partial clip remains.
    if (!voice.WriteAt(offset, bytes.data(), bytes.size(), error) || !voice.Sync(error)) {
        ReportFileError(voicePath, error);
        voice.Truncate(offset, ignored);
        return false;
    }
    voiceSizeBefore = offset;
    // These casts keep every bit, because the check above holds offset plus length within 32 bits.
    entry.SetVoice(static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(bytes.size()));
    return true;
#endif
}

// extracted_voice_ is set to the new file's path only on success. An entry without voice returns
// false before extracted_voice_ is cleared; any later failure leaves it empty.
bool CDiaryDatabase::ExtractVoiceClip()
{
    if (!entry.HasVoice()) {
        return false;
    }
    extracted_voice_.clear();
    const std::string voicePath = CompanionPath('v');
    OpenFile voice(Files(), voicePath, true);
    std::string error;
    if (!voice.Open(error)) {
        ReportFileError(voicePath, error);
        return false;
    }
    // A damaged record may claim gigabytes: check against the file before allocating.
    const std::uint64_t offset = entry.VoiceOffset();
    const std::uint64_t length = entry.VoiceLength();
    std::string bytes;
    if (length > kMaxTableBytes) {
        ReportFileError(voicePath, TooLargeMessage(length));
        return false;
    }
    // Ordered so that no sum can overflow: with a 1000-byte file, offset 900 and length 200 is
    // refused because only 100 bytes follow.
    if (offset > voice.Size() || length > voice.Size() - offset) {
        ReportFileError(voicePath, "The entry's voice clip lies outside the voice file.");
        return false;
    }
    bytes.resize(static_cast<std::size_t>(length));
    if (!voice.ReadExactly(offset, bytes.data(), bytes.size(), error)) {
        ReportFileError(voicePath, error.empty()
                                       ? "The entry's voice clip lies outside the voice file."
                                       : error);
        return false;
    }
    voice.Close(error);
    // The same masking call as when storing is applied to the bytes read back before they are
    // written out.
    MaskVoiceBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());

    std::string path;
    const int fd = Files().CreateUnique(TemporaryFolder(), "QLV", ".wav", path, error);
    if (fd < 0) {
        ReportFileError(TemporaryFolder(), error);
        return false;
    }
    // The close result is not checked; only a failed write removes the new file and returns false.
    const bool ok = Files().WriteAt(fd, 0, bytes.data(), bytes.size(), error);
    std::string closeError;
    Files().Close(fd, closeError);
    if (!ok) {
        ReportFileError(path, error);
        std::string ignored;
        Files().Remove(path, ignored);
        return false;
    }
    extracted_voice_ = path;
    return true;
}
