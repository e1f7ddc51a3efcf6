/*
 * Converts between the settings text file and QSettings' flat key map. Read turns each
 * "Name=value" line under a "[Section]" header into the key "Section/Name", and Write splits keys
 * back into sections at their last "/". Escape and Unescape carry backslashes, line breaks, end
 * blanks and a leading quote through that round trip.
 */
#include "platform/IniCodec.h"

#include <QIODevice>
#include <QStringList>
#include <map>

namespace quilla::platform {
namespace {

// A line break becomes the two characters backslash and "n", and a backslash is doubled, so every
// value stays on one line.
QString Escape(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) {
            escaped += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            escaped += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            escaped += QStringLiteral("\\r");
        } else {
            escaped += c;
        }
    }
    // Blanks at either end and a leading quote survive only inside quotes.
    if (!escaped.isEmpty() && (escaped.front().isSpace() || escaped.back().isSpace() ||
                               escaped.front() == QLatin1Char('"'))) {
        // Read trims values and strips one outer pair of quotes: "  x" is written quoted and keeps
        // its blanks, and a value that itself starts and ends with quotes gets a second pair, of
        // which only the outer one is stripped.
        escaped = QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    return escaped;
}

QString Unescape(QString text)
{
    text = text.trimmed();
    if (text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"')) {
        text = text.mid(1, text.size() - 2);
    }
    QString value;
    value.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash before any other character gives that character, so two backslashes give
        // one; a backslash at the very end is kept as it is.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            if (next == QLatin1Char('n')) {
                value += QLatin1Char('\n');
            } else if (next == QLatin1Char('r')) {
                value += QLatin1Char('\r');
            } else {
                value += next;
            }
        } else {
            value += text[i];
        }
    }
    return value;
}

} // namespace

QSettings::Format IniCodec::Format()
{
    // The function-local static registers the format on the first call only; later calls return
    // the same handle.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), &IniCodec::Read, &IniCodec::Write);
    return format;
}

bool IniCodec::Read(QIODevice& device, QSettings::SettingsMap& map)
{
    const QString text = QString::fromUtf8(device.readAll());
    QString section;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        // Trimming also drops the "\r" left when a CRLF file is split at "\n".
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line with no "=" gives -1 and one starting with "=" gives 0; neither has a name.
        if (equals <= 0) {
            continue; // not a value line: skipped, the rest of the file still counts
        }
        const QString name = line.left(equals).trimmed();
        // Write would split "S/A/B" into section "S/A" and name "B", so such a name is not read.
        if (name.contains(QLatin1Char('/'))) {
            continue;
        }
        const QString key = section.isEmpty() ? name : section + QLatin1Char('/') + name;
        map.insert(key, Unescape(line.mid(equals + 1)));
    }
    return true;
}

bool IniCodec::Write(QIODevice& device, const QSettings::SettingsMap& map)
{
    // Values before any section first, then one block per section, both in name order.
    std::map<QString, QStringList> sections;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        // Names never hold a "/" (Read skips such names), so the last one ends the section,
        // which may hold some of its own ("[Backup/Places]").
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        // "Backup/Places/Dir" gives section "Backup/Places" and name "Dir"; "Version" goes to the
        // empty section, which std::map orders first.
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        const QString name = slash < 0 ? it.key() : it.key().mid(slash + 1);
        sections[section] << name + QLatin1Char('=') + Escape(it.value().toString());
    }
    QString text;
    for (const auto& [section, lines] : sections) {
        if (!section.isEmpty()) {
            if (!text.isEmpty()) {
                text += QLatin1Char('\n');
            }
            text += QLatin1Char('[') + section + QStringLiteral("]\n");
        }
        for (const QString& line : lines) {
            text += line + QLatin1Char('\n');
        }
    }
    const QByteArray bytes = text.toUtf8();
    // Success means every byte reached the device.
    return device.write(bytes) == bytes.size();
}

bool IniCodec::IsStorableName(const QString& name)
{
    // Each test matches a rule of Read: end blanks are trimmed, "/" names are skipped, "=" ends a
    // name, and a leading "[", ";" or "#" makes a header or comment line.
    return !name.isEmpty() && name == name.trimmed() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('=')) && !name.contains(QLatin1Char('\n')) &&
           !name.contains(QLatin1Char('\r')) && !name.startsWith(QLatin1Char('[')) &&
           !name.startsWith(QLatin1Char(';')) && !name.startsWith(QLatin1Char('#'));
}

} // namespace quilla::platform
