/*
 * Keeps converted plain texts in a hash keyed by entry position and text number. The texts stay
 * valid only while both diary files carry the stat stamp (device, inode, size, modification time)
 * seen when they were stored. Validate has to be called before Find, so that a changed file
 * empties the cache first.
 */
#include "entries/PlainTextCache.h"

#include <QFile>
#include <sys/stat.h>

PlainTextCache::Stamp PlainTextCache::StampOf(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

void PlainTextCache::Validate(const QString& indexPath, const QString& textPath)
{
    const Stamp index = StampOf(indexPath);
    const Stamp text = StampOf(textPath);
    if (indexPath != m_indexPath || !(index == m_index) || !(text == m_text)) {
        m_texts.clear();
        m_indexPath = indexPath;
        m_index = index;
        m_text = text;
    }
}

const QString* PlainTextCache::Find(std::int32_t position, int text) const
{
    // Key packs the pair as position × 8 + text, so position 3 with text 2 gives 26.
    const auto found = m_texts.constFind(Key(position, text));
    return found == m_texts.constEnd() ? nullptr : &found.value();
}

void PlainTextCache::Store(std::int32_t position, int text, QString plain)
{
    m_texts.insert(Key(position, text), std::move(plain));
}

void PlainTextCache::Clear()
{
    m_texts.clear();
    m_indexPath.clear();
    m_index = {};
    m_text = {};
}
