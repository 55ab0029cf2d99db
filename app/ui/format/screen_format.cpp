/*
 * Turns amounts, rates, dates, file sizes and lists into the text the screens show, in the locale
 * given by format::currentLocale(). Most functions round or pick a pattern, leave the formatting
 * to the core format functions and convert the UTF-8 result for Qt; whole euros, compact numbers,
 * lists and the date field's pattern go to ICU directly. Where a sign can be asked for, it is
 * chosen from the rounded value, so it agrees with the digits on screen. When ICU fails, numbers
 * come back empty, while lists and the date pattern fall back to a plain form. The functions keep
 * no state between calls.
 */
#include "app/ui/format/screen_format.h"

#include "app/model/app_texts.h"
#include "core/formatting.h"

#include <array>
#include <cmath>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/listformatter.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>

namespace orvanta::ui::fmt {

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string utf8(const icu::UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The text already carries its minus when negative, so only a plus is ever added. A positive value
// gets one in every mode but automatic, and zero only with always.
QString withSign(QString text, int signOfShownValue, SignDisplay sign)
{
    // Both locales the application offers put the sign in front of the whole amount, as the
    // formatter does for negatives.
    if (signOfShownValue > 0 && sign != SignDisplay::automatic)
        return QLatin1Char('+') + text;
    if (signOfShownValue == 0 && sign == SignDisplay::always)
        return QLatin1Char('+') + text;
    return text;
}

// An ICU date pattern as a Qt display format: the same letters for day and month, the year in full,
// a stand-alone month as a month, quoted text kept; other fields (era, weekday) are left out.
QString qtDateFormat(const QString& pattern)
{
    // For example, d 'de' MMM y becomes d 'de' MMM yyyy.
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            // A quote that is never closed takes the rest of the pattern as quoted text, which
            // also ends the loop.
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        // Day letters stop at two because Qt reads ddd and dddd as weekday names; month letters
        // stop at four, Qt's full name.
        if (c == QLatin1Char('d'))
            out += QString(std::min<qsizetype>(run, 2), QLatin1Char('d'));
        else if (c == QLatin1Char('M') || c == QLatin1Char('L'))
            out += QString(std::min<qsizetype>(run, 4), QLatin1Char('M'));
        else if (c == QLatin1Char('y') || c == QLatin1Char('Y') || c == QLatin1Char('u'))
            out += QStringLiteral("yyyy");
        else if (!c.isLetter())
            out += c;
        i += run;
    }
    // A dropped field at either end leaves its space behind: d MMM y G would end in a blank.
    return out.trimmed();
}

} // namespace

QString euro(const Decimal& amount, SignDisplay sign)
{
    // Rounding comes first so that the sign follows what is shown: 0.004 becomes 0.00 and gets a
    // plus only with always. Halves go to the even digit, so 0.005 gives 0.00 and 0.015 gives
    // 0.02.
    const Decimal shown = amount.rounded(2, Decimal::RoundingMode::bankers);
    return withSign(q(format::euro(shown)), shown.signum(), sign);
}

QString wholeEuro(double amount)
{
    if (!std::isfinite(amount))
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // An axis's zero is never "-0 €".
    const double value = std::nearbyint(amount) == 0 ? 0.0 : amount;
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(format::currentLocale().c_str()))
                               .unit(icu::CurrencyUnit(u"EUR", status))
                               .precision(icu::number::Precision::integer())
                               .roundingMode(UNUM_ROUND_HALFEVEN);
    // One check at the end is enough, since ICU calls do nothing once the status holds a failure.
    const icu::UnicodeString out = formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status))
        return {};
    return q(utf8(out));
}

QString currency(const Decimal& amount, const QString& code)
{
    return q(format::currency(amount, code.toStdString()));
}

QString percent(double fraction, SignDisplay sign, int fractionDigits)
{
    // Infinity and NaN go to the formatter as they are, without a sign, because the rounding below
    // would mean nothing for them.
    if (!std::isfinite(fraction))
        return q(format::percent(fraction, fractionDigits));
    // Used only to learn the sign of what will be shown; the formatter gets the fraction itself.
    // With no fraction digits, -0.004 scales to -0.4 and rounds to zero, while -0.006 rounds to -1
    // and stays negative.
    const double scaled = std::nearbyint(fraction * 100.0 * std::pow(10.0, fractionDigits));
    const int shownSign = scaled > 0 ? 1 : (scaled < 0 ? -1 : 0);
    // A value that rounds to zero shows as zero, never "-0%".
    const double value = shownSign == 0 ? 0.0 : fraction;
    return withSign(q(format::percent(value, fractionDigits)), shownSign, sign);
}

QString amountFieldText(const Decimal& amount)
{
    return q(format::plainNumber(amount.rounded(2, Decimal::RoundingMode::plain), 2, 2));
}

QString plainAmountText(const Decimal& amount)
{
    return q(format::plainNumber(amount.rounded(2, Decimal::RoundingMode::plain), 0, 2));
}

QString rateFieldText(const Decimal& rate)
{
    return q(format::plainNumber(rate.rounded(4, Decimal::RoundingMode::plain), 4, 4));
}

// The skeleton, here and in the functions below, names the fields wanted; the locale decides their
// order and punctuation.
QString dayMonth(Instant t, const Calendar& calendar)
{
    return q(format::dateWithSkeleton(t, calendar, "dMMM"));
}

QString abbreviatedDate(Instant t, const Calendar& calendar)
{
    return q(format::dateAbbreviated(t, calendar));
}

QString longDate(Instant t, const Calendar& calendar)
{
    return q(format::dateLong(t, calendar));
}

QString longDateShortTime(Instant t, const Calendar& calendar)
{
    return q(format::dateTimeLongShort(t, calendar));
}

QString dayFullMonthYearTime(Instant t, const Calendar& calendar)
{
    // The j stands for the hour in the locale's own habit, 12 or 24 hours.
    return q(format::dateWithSkeleton(t, calendar, "dMMMMyjmm"));
}

QString weekdayName(Instant t, const Calendar& calendar)
{
    return q(format::dateWithSkeleton(t, calendar, "EEEE"));
}

QString dayFullMonth(Instant t, const Calendar& calendar)
{
    return q(format::dateWithSkeleton(t, calendar, "dMMMM"));
}

QString abbreviatedMonth(Instant t, const Calendar& calendar)
{
    return q(format::dateWithSkeleton(t, calendar, "MMM"));
}

QString abbreviatedMonthYear(Instant t, const Calendar& calendar)
{
    return q(format::dateWithSkeleton(t, calendar, "MMMy"));
}

QString monthYear(Instant t, const Calendar& calendar)
{
    return q(format::dateWithSkeleton(t, calendar, "MMMMy"));
}

QLocale formattingLocale()
{
    return QLocale(q(format::currentLocale()));
}

QString abbreviatedDateFieldFormat()
{
    const icu::Locale locale(format::currentLocale().c_str());
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    QString format;
    // A missing formatter, or one that has no pattern to give, leaves format empty, and the check
    // below then supplies the numeric form.
    if (const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(formatter.get())) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        format = qtDateFormat(q(utf8(pattern)));
    }
    // A pattern without a day, a month or a year cannot be typed into: the unambiguous numeric form.
    if (!format.contains(QLatin1Char('d')) || !format.contains(QLatin1Char('M')) || !format.contains(QLatin1Char('y')))
        format = QStringLiteral("dd/MM/yyyy");
    return format;
}

// Tries the units from kB upwards and takes the first whose rounded value stays below 1000. For
// 1,234,567 bytes, kB gives 1235, which is too large, and MB gives 1.2.
QString fileSize(qint64 bytes)
{
    if (bytes == 0)
        return appText("Zero byte");
    const bool negative = bytes < 0;
    // Decimal units, as file managers show them; fraction digits grow with the unit.
    struct Unit {
        const char* name;
        int fractionDigits;
    };
    static constexpr std::array<Unit, 6> units {{{"kB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    // The magnitude is taken as a Decimal because negating the smallest qint64 would overflow. The
    // sign is put back on the rounded value.
    const Decimal magnitude = Decimal(static_cast<long long>(bytes)).magnitude();
    if (magnitude < Decimal(1000)) {
        return appTextN("%lld byte", "%lld byte", static_cast<long long>(bytes));
    }
    Decimal divisor(1000);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Decimal shown = (magnitude / divisor).rounded(units[i].fractionDigits, Decimal::RoundingMode::plain);
        // 999.950 bytes round to 1000 kB: that is 1 MB.
        if (shown < Decimal(1000) || i + 1 == units.size()) {
            const Decimal value = negative ? -shown : shown;
            // The no-break space keeps the number and its unit on the same line.
            return q(format::number(value, 0, units[i].fractionDigits)) + QChar(0x00A0) + QLatin1String(units[i].name);
        }
        divisor *= Decimal(1000);
    }
    // Not reached: the last unit is accepted whatever its value.
    return {};
}

// Joins with the locale's own "and", so three items in Italian read "a, b e c". If ICU cannot do
// it, commas alone separate them.
QString listJoin(const QStringList& items)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(format::currentLocale().c_str());
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(locale, ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    if (U_FAILURE(status) || !formatter)
        return items.join(QStringLiteral(", "));
    std::vector<icu::UnicodeString> parts;
    parts.reserve(static_cast<std::size_t>(items.size()));
    for (const QString& item : items)
        parts.push_back(icu::UnicodeString::fromUTF8(item.toStdString()));
    icu::UnicodeString out;
    formatter->format(parts.data(), static_cast<int32_t>(parts.size()), out, status);
    if (U_FAILURE(status))
        return items.join(QStringLiteral(", "));
    return q(utf8(out));
}

// Shortens large values in the locale's way, 1200 as 1.2K in English. An empty result stands for a
// value that is not finite or a failure in ICU.
QString compactNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(format::currentLocale().c_str()))
                               .notation(icu::number::Notation::compactShort());
    const icu::UnicodeString out = formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status))
        return {};
    return q(utf8(out));
}

QString compactEuroAxisLabel(double value)
{
    const QString number = compactNumber(value);
    // Without this check a failed number would leave a lone euro sign on the axis.
    if (number.isEmpty())
        return {};
    return appText("%@ €", {textArg(number)});
}

} // namespace orvanta::ui::fmt
