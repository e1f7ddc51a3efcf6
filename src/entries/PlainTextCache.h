#pragma once

// The plain texts of a diary's entries, kept between searches of the entries list so that a
// second search does not read and convert every text again. The cache belongs to one window;
// it forgets everything as soon as the diary's index or text file is another file or has
// changed in size or time, and the window clears it after each change it makes itself.

#include <QHash>
#include <QString>
#include <cstdint>

class PlainTextCache
{
public:
    // Keeps the texts only while the diary's files are the ones seen last time.
    void Validate(const QString& indexPath, const QString& textPath);
    const QString* Find(std::int32_t position, int text) const;
    void Store(std::int32_t position, int text, QString plain);
    void Clear();
    qsizetype Size() const { return m_texts.size(); }

private:
    struct Stamp
    {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& path);
    static qint64 Key(std::int32_t position, int text) { return qint64(position) * 8 + text; }

    QString m_indexPath;
    Stamp m_index, m_text;
    QHash<qint64, QString> m_texts;
};
