/*
 * Classifies typed text for the number fields as a number, empty, unfinished, or never a number,
 * and formats single-precision values for display.
 */
#include "nutrition/NumberText.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

NumberText::Kind NumberText::Read(const QString& text, float& value)
{
    QString t = text.trimmed();
    // The user's own decimal separator is taken as well as ".".
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral(".")) {
        // With a comma as the local separator, "1,5" becomes "1.5" before any check, so both forms
        // are read.
        t.replace(point, QStringLiteral("."));
    }
    if (t.isEmpty()) {
        return Kind::Empty;
    }
    // from_chars takes no plus sign.
    const QByteArray bytes = (t.startsWith(QLatin1Char('+')) ? t.mid(1) : t).toLatin1();
    double d = 0;
    const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), d);
    // The whole text must parse and must fit in a float. "1e39" parses but is beyond 3.4e38, and
    // since the pattern below allows no digits after an exponent, it ends up as NotANumber.
    if (!bytes.isEmpty() && ec == std::errc() && end == bytes.constData() + bytes.size() &&
        std::isfinite(d) && std::abs(d) <= 3.4e38) {
        value = static_cast<float>(d);
        return Kind::Number;
    }
    // The pattern accepts only texts that a number could still grow from, such as "-", ".", "1e"
    // or "2e-".
    static const QRegularExpression prefix(QStringLiteral("^[+-]?(\\d*\\.?\\d*)([eE][+-]?)?$"));
    return prefix.match(t).hasMatch() ? Kind::Unfinished : Kind::NotANumber;
}

QString NumberText::Show(float value)
{
    // %.6g keeps six significant digits, so 1234567 shows as 1.23457e+06.
    return QString::asprintf("%.6g", static_cast<double>(value));
}
