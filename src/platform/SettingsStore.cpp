/*
 * Keeps one QSettings object for the path in use. Settings() opens it on first use and enters the
 * kSection group, so every name is a key in that section. The path is the SetFilePath override,
 * else QUILLA_SETTINGS_FILE, else the default user location. When that path changes, the next
 * access closes the old object, writing its pending changes, and opens a new one. Reads and writes
 * pass through ReadRaw and WriteRaw, which skip names IniCodec will not store; typed reads then
 * fall back to a default.
 */
#include "platform/SettingsStore.h"

#include "platform/IniCodec.h"
#include "platform/SettingsTable.h"

#include <QCoreApplication>
#include <QSettings>
#include <limits>
#include <optional>

namespace quilla::platform {
namespace {

QString& OverridePath()
{
    static QString path;
    return path;
}

QString EffectivePath()
{
    // An empty override defers to the environment variable, and an empty variable means the
    // default location.
    return OverridePath().isEmpty() ? qEnvironmentVariable("QUILLA_SETTINGS_FILE") : OverridePath();
}

// One QSettings for the whole run: it keeps the values in memory and writes changes back
// once per turn of the event loop (and when the program ends), so that a window storing its
// ten column widths costs one file write, not ten.
struct Open
{
    QSettings* settings = nullptr;
    QString path; // empty: the default location
};

Open& TheOpen()
{
    static Open open;
    return open;
}

// Deleting the object writes its pending changes. Close is also registered to run when the
// application ends.
void Close()
{
    delete TheOpen().settings; // writes pending changes
    TheOpen().settings = nullptr;
}

QSettings& Settings()
{
    Open& open = TheOpen();
    const QString path = EffectivePath();
    // The path is compared on every access, which is how a SetFilePath call or a changed
    // environment variable takes effect.
    if (open.settings != nullptr && open.path == path) {
        return *open.settings;
    }
    // A function-local static is initialized only once, so Close is registered only once.
    static const bool closesAtExit = [] {
        qAddPostRoutine(&Close);
        return true;
    }();
    Q_UNUSED(closesAtExit);
    Close();
    open.path = path;
    open.settings = path.isEmpty()
                        ? new QSettings(IniCodec::Format(), QSettings::UserScope,
                                        QStringLiteral("Tessaly"), QStringLiteral("Quilla"))
                        : new QSettings(path, IniCodec::Format());
    // With fallbacks off, keys from system-wide or other-application files are never read.
    open.settings->setFallbacksEnabled(false);
    // The group is never ended, so it stays open for the life of the object.
    open.settings->beginGroup(QLatin1String(SettingsStore::kSection));
    return *open.settings;
}

std::optional<QString> ReadRaw(const QString& name)
{
    // A name that cannot be stored reads as missing, so the caller gets its default.
    if (!IniCodec::IsStorableName(name)) {
        return std::nullopt;
    }
    const QVariant value = Settings().value(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    // Values are stored as text; the typed readers parse them.
    return value.toString();
}

void WriteRaw(const QString& name, const QString& value)
{
    if (!IniCodec::IsStorableName(name)) {
        qWarning("SettingsStore: \"%s\" cannot be stored as a value name", qPrintable(name));
        return;
    }
    Settings().setValue(name, value);
}

} // namespace

const char* const SettingsStore::kSection = "300 Settings";

int SettingsStore::ReadSettingInt(const QString& name)
{
    // Find gives nullptr for a name outside the table, which then defaults to 0.
    const SettingDefinition* setting = SettingsTable::Find(name);
    return ReadSettingInt(name, setting != nullptr ? setting->intDefault : 0);
}

QString SettingsStore::ReadSettingString(const QString& name)
{
    const SettingDefinition* setting = SettingsTable::Find(name);
    return ReadSettingString(name, setting != nullptr ? QString::fromUtf8(setting->textDefault)
                                                      : QString());
}

int SettingsStore::ReadSettingInt(const QString& name, int defaultValue)
{
    const std::optional<QString> text = ReadRaw(name);
    if (!text) {
        return defaultValue;
    }
    bool ok = false;
    // For example, " 42 " reads as 42. "3000000000" parses as a long long but is outside the int
    // range, and "abc" does not parse, so both give the default.
    const qlonglong value = text->trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

QString SettingsStore::ReadSettingString(const QString& name, const QString& defaultValue)
{
    return ReadRaw(name).value_or(defaultValue);
}

void SettingsStore::WriteSettingInt(const QString& name, int value)
{
    WriteRaw(name, QString::number(value));
}

void SettingsStore::WriteSettingString(const QString& name, const QString& value)
{
    WriteRaw(name, value);
}

QString SettingsStore::FilePath()
{
    // Asking for the path opens the store if needed; in the default location this is the path
    // QSettings chose.
    return Settings().fileName();
}

void SettingsStore::SetFilePath(const QString& path)
{
    // Pending changes are flushed to the old file before the override changes; the new file is
    // opened on the next access.
    Flush();
    OverridePath() = path;
}

QString SettingsStore::FilePathOverride()
{
    return OverridePath();
}

void SettingsStore::Flush()
{
    // sync writes pending changes and also reloads values that others changed in the file.
    Settings().sync();
}

} // namespace quilla::platform
