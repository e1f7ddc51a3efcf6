#pragma once

// The settings file's text form: a plain INI file whose section and value names are written
// as they are ("[300 Settings]", "Print Head Font=Arial"). Qt's own INI form would write
// "[300%20Settings]" and "Print%20Head%20Font", which nobody can read or edit by hand.

#include <QSettings>

class QIODevice;

namespace quilla::platform {

class IniCodec
{
public:
    // The format registered with QSettings (registered on first use).
    static QSettings::Format Format();

    // Keys are "Section/Name", or "Name" for values before any section. Values are texts.
    static bool Read(QIODevice& device, QSettings::SettingsMap& map);
    static bool Write(QIODevice& device, const QSettings::SettingsMap& map);

    // A name can be stored when it has no "/", "=", "[" at its start, line break or
    // surrounding blanks.
    static bool IsStorableName(const QString& name);
};

} // namespace quilla::platform
