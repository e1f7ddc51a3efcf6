#include "SettingsStore.h"

#include "IniCodec.h"
#include "SettingsTable.h"

#include <QSettings>
#include <limits>
#include <memory>
#include <optional>

namespace quilla::platform {
namespace {

QString& OverridePath()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> Open()
{
    QString path = OverridePath();
    if (path.isEmpty()) {
        path = qEnvironmentVariable("QUILLA_SETTINGS_FILE");
    }
    auto settings =
        path.isEmpty()
            ? std::make_unique<QSettings>(IniCodec::Format(), QSettings::UserScope,
                                          QStringLiteral("Tessaly"), QStringLiteral("Quilla"))
            : std::make_unique<QSettings>(path, IniCodec::Format());
    settings->setFallbacksEnabled(false);
    settings->beginGroup(QLatin1String(SettingsStore::kSection));
    return settings;
}

std::optional<QString> ReadRaw(const QString& name)
{
    if (!IniCodec::IsStorableName(name)) {
        return std::nullopt;
    }
    const QVariant value = Open()->value(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

void WriteRaw(const QString& name, const QString& value)
{
    if (!IniCodec::IsStorableName(name)) {
        qWarning("SettingsStore: \"%s\" cannot be stored as a value name", qPrintable(name));
        return;
    }
    Open()->setValue(name, value);
}

} // namespace

const char* const SettingsStore::kSection = "300 Settings";

int SettingsStore::ReadSettingInt(const QString& name)
{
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
    return Open()->fileName();
}

void SettingsStore::SetFilePath(const QString& path)
{
    Flush();
    OverridePath() = path;
}

void SettingsStore::Flush()
{
    Open()->sync();
}

} // namespace quilla::platform
