/*
 * Turns decimals, fractions and instants into text for a locale through ICU. A formatting call
 * first resolves its locale, where an empty one means the current one, then takes a formatter from
 * a thread-local cache, building it on first use, and formats with it. Decimals reach ICU as exact
 * text made by decimalText, while percent passes a double. The chosen locale is shared between
 * threads under a mutex; since the resolved locale is part of the cache keys, a change to it takes
 * effect on the next call without clearing anything.
 */
#include "core/formatting.h"

#include "core/core_texts.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace orvanta::format {

namespace {

namespace nf = icu::number;

// Guards chosenLocale, which setLocale may write while other threads read it through
// currentLocale.
std::mutex localeMutex;
// Empty means nothing was chosen, so setLocale("") brings back the fallbacks in currentLocale.
std::string chosenLocale;

std::string utf8(const icu::UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

// "en_GB.UTF-8@euro" → "en_GB"; nothing for C and POSIX.
std::optional<std::string> localeFromEnvironment()
{
    // The first variable that is set and not empty decides. With LC_ALL=C and LANG=it_IT.UTF-8 the
    // answer is nothing, not it_IT: C ends the search instead of passing on to LANG.
    for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string name(value);
        if (const auto cut = name.find_first_of(".@"); cut != std::string::npos)
            name.resize(cut);
        // The name can be empty here when the value began with the cut character, as in "@euro";
        // that counts as no locale, like C.
        if (name.empty() || name == "C" || name == "POSIX")
            return std::nullopt;
        return name;
    }
    return std::nullopt;
}

// Adds a region for the two languages listed; another language passes through unchanged ("de"
// stays "de"), which ICU accepts as a locale without a region.
std::string localeForLanguage(const std::string& language)
{
    if (language == "en")
        return "en_US";
    if (language == "it")
        return "it_IT";
    return language;
}

// Returns an owned string because callers put it into cache keys and hand its c_str() to ICU,
// which needs the terminating zero a string_view does not promise.
std::string effectiveLocale(std::string_view locale)
{
    return locale.empty() ? currentLocale() : std::string(locale);
}

// Exact plain decimal text for ICU ("-1234.50"): from the coefficient and exponent, never through a double.
std::string decimalText(const Decimal& value)
{
    const __int128 c = value.coefficient();
    // The lowest __int128 has no positive counterpart, so negating it directly would overflow.
    // Adding 1 first keeps the negation in range and the 1 is given back unsigned: -5 becomes -4,
    // then 4, then 5.
    unsigned __int128 magnitude
        = c < 0 ? static_cast<unsigned __int128>(-(c + 1)) + 1 : static_cast<unsigned __int128>(c);
    std::string digits;
    // Runs at least once, so a zero coefficient gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    const int exponent = value.exponent();
    // Coefficient 12 with exponent 2 becomes "1200"; zero stays "0" whatever its positive
    // exponent.
    if (exponent > 0) {
        if (c != 0)
            digits.append(static_cast<std::size_t>(exponent), '0');
    } else if (exponent < 0) {
        const auto fraction = static_cast<std::size_t>(-exponent);
        // Pads so that one digit is left before the point. Coefficient 5 with exponent -2: "5"
        // gets two zeros to make "005", and the point goes in at position 1, giving "0.05".
        if (digits.size() <= fraction)
            digits.insert(0, fraction - digits.size() + 1, '0');
        digits.insert(digits.size() - fraction, 1, '.');
    }
    return (c < 0 ? "-" : "") + digits;
}

// Formatters are built once per thread and locale: building costs far more than formatting, and ICU's
// date formatters must not be shared between threads.
template <typename Value> class PerThreadCache {
public:
    // The cached value, or nullptr when it could not be made.
    template <typename Make> Value* get(const std::string& key, Make make)
    {
        auto found = entries_.find(key);
        if (found != entries_.end())
            return found->second.get();
        // Bounds the memory by dropping the whole cache at 64 entries. That destroys the values
        // handed out earlier, so a pointer from get must be used before the next get on the same
        // cache and never kept.
        if (entries_.size() >= 64)
            entries_.clear();
        // A null from make is stored as well: a key whose formatter could not be built is not
        // tried again until the cache is emptied.
        return entries_.emplace(key, make()).first->second.get();
    }

private:
    std::map<std::string, std::unique_ptr<Value>> entries_;
};

// If ICU fails, the plain decimal text is returned, so the amount is still readable though without
// separators or currency.
std::string formatNumber(const nf::LocalizedNumberFormatter& formatter, const Decimal& value)
{
    const std::string text = decimalText(value);
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted
        = formatter.formatDecimal(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
    // One status goes through both calls: ICU functions do nothing when it already holds a
    // failure, so a single check at the end covers the two steps.
    icu::UnicodeString out = formatted.toString(status);
    if (U_FAILURE(status))
        return text;
    return utf8(out);
}

// The reference belongs to the calling thread's cache and lasts until that cache is emptied; euro
// uses it at once.
const nf::LocalizedNumberFormatter& euroFormatter(const std::string& locale)
{
    thread_local PerThreadCache<nf::LocalizedNumberFormatter> cache;
    return *cache.get(locale, [&] {
        UErrorCode status = U_ZERO_ERROR;
        return std::make_unique<nf::LocalizedNumberFormatter>(
            nf::NumberFormatter::withLocale(icu::Locale(locale.c_str())).unit(icu::CurrencyUnit(u"EUR", status)));
    });
}

// The numeric value goes into the cache key of formatDate. The first two pick an ICU date style,
// the third a pattern built from the caller's skeleton.
enum class DateKind { abbreviated, longStyle, skeleton };

std::string formatDate(
    Instant t, const Calendar& calendar, DateKind kind, std::string_view skeleton, std::string_view localeName)
{
    const std::string locale = effectiveLocale(localeName);
    const std::string& zone = calendar.zoneName();
    // The zone is in the key because a formatter owns its time zone: the same locale in two zones
    // needs two formatters. The separator keeps neighbouring fields from running together.
    std::string key = std::to_string(static_cast<int>(kind)) + '\x1f' + locale + '\x1f' + zone + '\x1f';
    key.append(skeleton);
    thread_local PerThreadCache<icu::DateFormat> cache;
    icu::DateFormat* formatter = cache.get(key, [&]() -> std::unique_ptr<icu::DateFormat> {
        const icu::Locale icuLocale(locale.c_str());
        std::unique_ptr<icu::DateFormat> made;
        // The generator arranges the skeleton's fields in the locale's own order and wording. A
        // failure at any step leaves made empty, and the medium style below takes over.
        if (kind == DateKind::skeleton) {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::DateTimePatternGenerator> generator(
                icu::DateTimePatternGenerator::createInstance(icuLocale, status));
            if (U_SUCCESS(status)) {
                const auto pattern = generator->getBestPattern(
                    icu::UnicodeString::fromUTF8(
                        icu::StringPiece(skeleton.data(), static_cast<int32_t>(skeleton.size()))),
                    status);
                if (U_SUCCESS(status))
                    made = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
                if (U_FAILURE(status))
                    made.reset();
            }
        }
        if (!made)
            made.reset(icu::DateFormat::createDateInstance(
                kind == DateKind::longStyle ? icu::DateFormat::kLong : icu::DateFormat::kMedium, icuLocale));
        // The formatter takes ownership of the new zone. It must be set before the formatter is
        // cached, or dates would come out in the process's default zone.
        if (made)
            made->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
        return made;
    });
    if (formatter == nullptr)
        return {};
    icu::UnicodeString out;
    // UDate is a double in milliseconds, and the instant's count is taken as seconds: 86400
    // becomes 86400000.0, the start of 2 January 1970 in UTC.
    formatter->format(static_cast<UDate>(t.time_since_epoch().count()) * 1000.0, out);
    return utf8(out);
}

} // namespace

void setLocale(std::string localeName)
{
    std::lock_guard lock(localeMutex);
    chosenLocale = std::move(localeName);
}

std::string currentLocale()
{
    {
        // The text is copied out under the lock, as setLocale may replace it at any moment. The
        // block ends before the fallbacks, so the lock is not held while they run.
        std::lock_guard lock(localeMutex);
        if (!chosenLocale.empty())
            return chosenLocale;
    }
    if (const auto language = textLanguage(); !language.empty())
        return localeForLanguage(language);
    if (auto fromEnvironment = localeFromEnvironment())
        return *fromEnvironment;
    return localeForLanguage(resolvedTextLanguage());
}

std::string euro(const Decimal& amount, std::string_view locale)
{
    return formatNumber(euroFormatter(effectiveLocale(locale)), amount);
}

std::string currency(const Decimal& amount, std::string_view code, std::string_view localeName)
{
    const std::string locale = effectiveLocale(localeName);
    // The size is tested first, so code[0] to code[2] exist below, and plain ASCII letters widen
    // to char16_t unchanged.
    const bool letters = code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (letters) {
        thread_local PerThreadCache<nf::LocalizedNumberFormatter> cache;
        const nf::LocalizedNumberFormatter* formatter
            = cache.get(std::string(code) + '\x1f' + locale, [&]() -> std::unique_ptr<nf::LocalizedNumberFormatter> {
                  // ICU reads the code as zero-terminated UTF-16, hence the fourth element.
                  const char16_t unit[4] = {static_cast<char16_t>(code[0]), static_cast<char16_t>(code[1]),
                      static_cast<char16_t>(code[2]), 0};
                  UErrorCode status = U_ZERO_ERROR;
                  icu::CurrencyUnit currencyUnit(unit, status);
                  if (U_FAILURE(status))
                      return nullptr;
                  return std::make_unique<nf::LocalizedNumberFormatter>(
                      nf::NumberFormatter::withLocale(icu::Locale(locale.c_str())).unit(currencyUnit));
              });
        if (formatter != nullptr)
            return formatNumber(*formatter, amount);
    }
    // Reached for a code of the wrong form or one ICU refused: 1234.5 with "AB" in en_US gives
    // "1,234.50 AB". The resolved locale is passed on, so a setLocale in between cannot change it
    // halfway.
    return number(amount, 2, 2, locale) + ' ' + std::string(code);
}

std::string percent(double fraction, int fractionDigits, std::string_view localeName)
{
    const std::string locale = effectiveLocale(localeName);
    if (fractionDigits < 0)
        fractionDigits = 0;
    if (fractionDigits > 15)
        fractionDigits = 15;
    thread_local PerThreadCache<nf::LocalizedNumberFormatter> cache;
    // The key holds the clamped digits, so -3 and 0 share a formatter. The percent unit only adds
    // the sign; the scale does the multiplying: 0.256 becomes 25.6, then "26%" with no fraction
    // digits.
    const auto& formatter = *cache.get(std::to_string(fractionDigits) + '\x1f' + locale, [&] {
        return std::make_unique<nf::LocalizedNumberFormatter>(
            nf::NumberFormatter::withLocale(icu::Locale(locale.c_str()))
                .unit(icu::NoUnit::percent())
                .scale(nf::Scale::powerOfTen(2))
                .precision(nf::Precision::fixedFraction(fractionDigits)));
    });
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = formatter.formatDouble(fraction, status);
    icu::UnicodeString out = formatted.toString(status);
    // No decimal text exists here to fall back on as in formatNumber, so a failure gives an empty
    // string.
    if (U_FAILURE(status))
        return {};
    return utf8(out);
}

std::string dateAbbreviated(Instant t, const Calendar& calendar, std::string_view locale)
{
    return formatDate(t, calendar, DateKind::abbreviated, {}, locale);
}

std::string dateLong(Instant t, const Calendar& calendar, std::string_view locale)
{
    return formatDate(t, calendar, DateKind::longStyle, {}, locale);
}

std::string dateWithSkeleton(Instant t, const Calendar& calendar, std::string_view skeleton, std::string_view locale)
{
    return formatDate(t, calendar, DateKind::skeleton, skeleton, locale);
}

namespace {

// Shared body of number and plainNumber, which differ only in the grouping flag.
std::string formatPlain(
    const Decimal& value, int minFractionDigits, int maxFractionDigits, std::string_view localeName, bool grouping)
{
    const std::string locale = effectiveLocale(localeName);
    if (minFractionDigits < 0)
        minFractionDigits = 0;
    if (maxFractionDigits > 38)
        maxFractionDigits = 38;
    // Runs after the two clamps so that the range given to ICU is never reversed; the minimum
    // wins, and asking for 2 to 0 digits gives exactly 2.
    if (maxFractionDigits < minFractionDigits)
        maxFractionDigits = minFractionDigits;
    thread_local PerThreadCache<nf::LocalizedNumberFormatter> cache;
    const std::string key = std::to_string(minFractionDigits) + '\x1f' + std::to_string(maxFractionDigits) + '\x1f'
        + (grouping ? "g" : "p") + '\x1f' + locale;
    const auto& formatter = *cache.get(key, [&] {
        return std::make_unique<nf::LocalizedNumberFormatter>(
            nf::NumberFormatter::withLocale(icu::Locale(locale.c_str()))
                .precision(nf::Precision::minMaxFraction(minFractionDigits, maxFractionDigits))
                .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF));
    });
    return formatNumber(formatter, value);
}

} // namespace

std::string number(const Decimal& value, int minFractionDigits, int maxFractionDigits, std::string_view locale)
{
    return formatPlain(value, minFractionDigits, maxFractionDigits, locale, true);
}

std::string plainNumber(const Decimal& value, int minFractionDigits, int maxFractionDigits, std::string_view locale)
{
    return formatPlain(value, minFractionDigits, maxFractionDigits, locale, false);
}

std::string decimalSeparator(std::string_view localeName)
{
    const std::string locale = effectiveLocale(localeName);
    thread_local PerThreadCache<std::string> cache;
    // Caches the finished text rather than an ICU object; if the locale's symbols cannot be
    // loaded, "." is what gets cached.
    return *cache.get(locale, [&] {
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(icu::Locale(locale.c_str()), status);
        return std::make_unique<std::string>(
            U_SUCCESS(status) ? utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)) : ".");
    });
}

} // namespace orvanta::format
