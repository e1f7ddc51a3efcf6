/*
 * Turns journal records into checksummed bytes and reads back the whole records at the front of a
 * journal file. It replays records onto the encrypted file and, through CipherOverlay, models that
 * result for readers that must not write. BlockJournal owns the journal file of one file open for
 * writing. Its first Append empties whatever is left in the file, each Append is synced, DropLast
 * cuts off the latest record, Clear empties the journal after the data file is synced, and Remove
 * deletes it only when empty. length_ tracks the journal's end and lastStart_ the start of its
 * latest record.
 */
#include "cryptfs/BlockJournal.h"

#include <algorithm>
#include <sodium.h>

namespace quilla::cryptfs {

namespace {

constexpr std::array<std::uint8_t, 4> kRecordMagic = {'Q', 'L', 'J', 'R'};
constexpr std::uint16_t kRecordVersion = 1;
// 36 = 4 magic + 2 version + 2 count + 4 length + 16 file ID + 8 new length.
constexpr std::size_t kRecordHead = 36;
// 12 = 8 offset + 4 length.
constexpr std::size_t kExtentHead = 12;
constexpr std::size_t kChecksumSize = crypto_generichash_BYTES;
// Leaves 64 KiB above the payload limit for headers. A length field above this is taken as damage
// when loading.
constexpr std::size_t kMaxRecord = kMaxRecordPayload + 64 * 1024;
constexpr const char* kJournalSuffix = ".wal";

// Writes the lowest byte first; Put(out, 0x0102, 2) appends 02 01.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Reads the highest byte first, so it inverts Put.
std::uint64_t Get(const std::uint8_t* in, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | in[i];
    }
    return value;
}

void Checksum(const std::uint8_t* bytes, std::size_t n, std::uint8_t* out)
{
    crypto_generichash(out, kChecksumSize, bytes, n, nullptr, 0);
}

// One record from `bytes` (the whole record, checksum included); false when it is not whole.
bool ParseRecord(const std::vector<std::uint8_t>& bytes, JournalRecord& out)
{
    std::uint8_t sum[kChecksumSize];
    // The caller has already checked that the record holds at least a head and a checksum, so this
    // subtraction cannot wrap.
    Checksum(bytes.data(), bytes.size() - kChecksumSize, sum);
    if (sodium_memcmp(sum, bytes.data() + bytes.size() - kChecksumSize, kChecksumSize) != 0) {
        return false;
    }
    // The count sits at byte 6, the file ID at byte 12 and the new length at byte 28. The total
    // length at byte 8 was checked by the caller.
    const std::size_t count = static_cast<std::size_t>(Get(bytes.data() + 6, 2));
    std::copy_n(bytes.data() + 12, kFileIdSize, out.fileId.begin());
    out.cipherSize = Get(bytes.data() + 28, 8);
    out.extents.clear();
    std::size_t at = kRecordHead;
    const std::size_t end = bytes.size() - kChecksumSize;
    for (std::size_t i = 0; i < count; ++i) {
        // Comparing `end - at` rather than adding to `at` keeps a huge stored length from wrapping
        // past the check.
        if (end - at < kExtentHead) {
            return false;
        }
        JournalExtent extent;
        extent.offset = Get(bytes.data() + at, 8);
        const std::size_t length = static_cast<std::size_t>(Get(bytes.data() + at + 8, 4));
        at += kExtentHead;
        if (end - at < length) {
            return false;
        }
        extent.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        out.extents.push_back(std::move(extent));
    }
    // Bytes left over after the counted extents make the record invalid.
    return at == end;
}

} // namespace

std::vector<std::uint8_t> JournalRecord::Serialize() const
{
    std::vector<std::uint8_t> out;
    // The total is computed first because it is written into the head before the extents.
    std::size_t total = kRecordHead + kChecksumSize;
    for (const JournalExtent& e : extents) {
        total += kExtentHead + e.bytes.size();
    }
    out.reserve(total);
    out.insert(out.end(), kRecordMagic.begin(), kRecordMagic.end());
    Put(out, kRecordVersion, 2);
    Put(out, extents.size(), 2);
    Put(out, total, 4);
    out.insert(out.end(), fileId.begin(), fileId.end());
    Put(out, cipherSize, 8);
    for (const JournalExtent& e : extents) {
        Put(out, e.offset, 8);
        Put(out, e.bytes.size(), 4);
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    // The resize appends room for the checksum, which is then taken over everything before it.
    out.resize(total);
    Checksum(out.data(), total - kChecksumSize, out.data() + total - kChecksumSize);
    return out;
}

std::string JournalPathFor(const std::string& path)
{
    return path + kJournalSuffix;
}

bool IsJournalName(const std::string& name)
{
    // The name must be longer than the suffix, so ".wal" alone does not count.
    const std::string suffix = kJournalSuffix;
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool LoadJournal(storage::FileSystem& fs, const std::string& journalPath,
                 std::vector<JournalRecord>& records, std::string& error)
{
    records.clear();
    const int fd = fs.Open(journalPath, storage::FileSystem::OpenMode::ReadOnly, error);
    if (fd < 0) {
        return false;
    }
    std::uint64_t size = 0;
    bool ok = fs.Size(fd, size, error);
    std::uint64_t at = 0;
    std::vector<std::uint8_t> bytes;
    // `at` never passes `size`, because it grows only by a length already checked to be at most
    // `size - at`.
    while (ok && size - at >= kRecordHead + kChecksumSize) {
        std::uint8_t head[kRecordHead];
        std::size_t got = 0;
        if (!fs.ReadAt(fd, at, head, sizeof head, got, error)) {
            ok = false;
            break;
        }
        const std::uint64_t length = Get(head + 8, 4);
        // Reaching a record that is cut short, damaged or of another version ends the loop without
        // an error. `ok` stays true and the records before it are kept.
        if (got != sizeof head || !std::equal(kRecordMagic.begin(), kRecordMagic.end(), head) ||
            Get(head + 4, 2) != kRecordVersion || length < kRecordHead + kChecksumSize ||
            length > kMaxRecord || length > size - at) {
            break;
        }
        bytes.resize(static_cast<std::size_t>(length));
        if (!fs.ReadAt(fd, at, bytes.data(), bytes.size(), got, error)) {
            ok = false;
            break;
        }
        JournalRecord record;
        if (got != bytes.size() || !ParseRecord(bytes, record)) {
            break;
        }
        // Every record must carry the first record's file ID; one that does not ends the list
        // there.
        if (!records.empty() && record.fileId != records.front().fileId) {
            break;
        }
        records.push_back(std::move(record));
        at += length;
    }
    std::string ignored;
    // The close result is ignored; only the reads decide the return value.
    fs.Close(fd, ignored);
    return ok;
}

bool ReplayJournal(storage::FileSystem& fs, int fd, const std::vector<JournalRecord>& records,
                   std::string& error)
{
    // Records run in order, each writing its extents and then setting the length, so a later
    // record's cut also removes bytes an earlier one wrote. A single sync at the end makes it all
    // durable.
    for (const JournalRecord& record : records) {
        for (const JournalExtent& e : record.extents) {
            if (!fs.WriteAt(fd, e.offset, e.bytes.data(), e.bytes.size(), error)) {
                return false;
            }
        }
        if (!fs.Truncate(fd, record.cipherSize, error)) {
            return false;
        }
    }
    return fs.Sync(fd, error);
}

// Applies the records in memory in the same order as ReplayJournal. fileLimit_ becomes the
// smallest length any record set. Example: with a file of 10000 bytes and records setting 5000
// then 8000, size_ is 8000 and fileLimit_ is 5000.
CipherOverlay::CipherOverlay(std::uint64_t fileSize, const std::vector<JournalRecord>& records)
    : size_(fileSize), fileLimit_(fileSize)
{
    for (const JournalRecord& record : records) {
        for (const JournalExtent& e : record.extents) {
            extents_.push_back(e);
        }
        size_ = record.cipherSize;
        fileLimit_ = std::min(fileLimit_, size_);
        // What a record cuts off is gone, even where an earlier record had written it.
        for (JournalExtent& e : extents_) {
            if (e.offset >= size_) {
                e.bytes.clear();
            } else if (e.offset + e.bytes.size() > size_) {
                e.bytes.resize(static_cast<std::size_t>(size_ - e.offset));
            }
        }
    }
}

std::size_t CipherOverlay::Patch(std::uint64_t offset, std::uint8_t* bytes, std::size_t n,
                                 std::size_t fromFile) const
{
    // Nothing exists past the replayed end.
    if (offset >= size_) {
        return 0;
    }
    const std::size_t exist = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
    const std::size_t keep = static_cast<std::size_t>(
        std::min<std::uint64_t>(fromFile, offset >= fileLimit_ ? 0 : fileLimit_ - offset));
    // Bytes past fileLimit_ or past what the file returned become zeros. Example: offset 4000, n
    // 2000, fromFile 2000, fileLimit_ 5000 and size_ 8000 give exist 2000 and keep 1000, so buffer
    // bytes 1000 to 1999 are zeroed.
    std::fill(bytes + keep, bytes + exist, std::uint8_t{0});
    // Extents are copied in record order, so a later write overrides an earlier one, as in replay.
    for (const JournalExtent& e : extents_) {
        const std::uint64_t from = std::max(offset, e.offset);
        const std::uint64_t to = std::min(offset + exist, e.offset + e.bytes.size());
        if (from < to) {
            std::copy_n(e.bytes.data() + (from - e.offset), to - from, bytes + (from - offset));
        }
    }
    return exist;
}

BlockJournal::BlockJournal(storage::FileSystem& fs, std::string filePath)
    : fs_(fs), path_(JournalPathFor(filePath))
{
}

BlockJournal::~BlockJournal()
{
    if (fd_ >= 0) {
        std::string ignored;
        fs_.Close(fd_, ignored);
    }
}

bool BlockJournal::OpenFile(std::string& error)
{
    if (fd_ >= 0) {
        return true;
    }
    // The journal file is opened on the first Append, not in the constructor.
    fd_ = fs_.Open(path_, storage::FileSystem::OpenMode::ReadWriteCreate, error);
    if (fd_ < 0) {
        return false;
    }
    // Whatever an earlier run left here was settled before the file was opened.
    if (!fs_.Truncate(fd_, 0, error)) {
        std::string ignored;
        fs_.Close(fd_, ignored);
        // The descriptor is reset after a failed truncate so the next Append tries again from the
        // start.
        fd_ = -1;
        return false;
    }
    length_ = 0;
    return true;
}

bool BlockJournal::Append(const JournalRecord& record, std::string& error)
{
    if (!OpenFile(error)) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = record.Serialize();
    // The record goes at the end of the valid records and is synced before returning, so the
    // caller changes the data file only once the record is durable.
    if (!fs_.WriteAt(fd_, length_, bytes.data(), bytes.size(), error) || !fs_.Sync(fd_, error)) {
        std::string ignored;
        // Cuts off whatever part of the record reached the file; errors here are ignored.
        fs_.Truncate(fd_, length_, ignored);
        return false;
    }
    // Only the latest record's start is kept, so a second DropLast with no Append between cuts to
    // the same place and removes nothing more.
    lastStart_ = length_;
    length_ += bytes.size();
    return true;
}

bool BlockJournal::DropLast(std::string& error)
{
    // This fails when the journal file was never opened.
    if (fd_ < 0 || !fs_.Truncate(fd_, lastStart_, error) || !fs_.Sync(fd_, error)) {
        return false;
    }
    length_ = lastStart_;
    return true;
}

bool BlockJournal::Clear(std::string& error)
{
    // Nothing was appended since opening or since the last Clear, so there is nothing to cut.
    if (fd_ < 0 || length_ == 0) {
        return true;
    }
    // Not synced: should the old records outlive a power cut, replaying them writes the bytes
    // that the synced file holds already, and the next record's sync makes the cut durable.
    if (!fs_.Truncate(fd_, 0, error)) {
        return false;
    }
    length_ = 0;
    lastStart_ = 0;
    return true;
}

void BlockJournal::Remove()
{
    if (fd_ < 0) {
        return;
    }
    std::string ignored;
    fs_.Close(fd_, ignored);
    fd_ = -1;
    // A journal that still holds records is closed but left on disk, so the next opening of the
    // file replays it.
    if (length_ == 0) {
        fs_.Remove(path_, ignored);
    }
}

} // namespace quilla::cryptfs
