#pragma once
// The core's texts: Italian keys looked up in the gettext domain "orvanta-core". A missing catalogue
// or key yields the Italian key itself, so the program always starts and always shows a text.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvanta {

// One value inserted into a text: %@ takes a text, %lld an integer, in order.
using TextArgument = std::variant<std::string, long long>;

// Translation of an Italian key in the core catalogue, for the process's language.
std::string coreText(std::string_view italianKey);

// Substitutes %@ and %lld in order (after the lookup); %d, %ld and positional %1$@ / %2$lld are
// accepted too. %% is a literal percent sign; a placeholder without a value is kept as written.
std::string substitute(std::string_view pattern, std::initializer_list<TextArgument> arguments);

// coreText + substitute.
std::string coreText(std::string_view italianKey, std::initializer_list<TextArgument> arguments);

// Looks a key up in any gettext domain (the application uses "orvanta"); same fallbacks.
std::string lookupText(const char* domain, std::string_view italianKey);

// A key whose one Italian text stands for two things ("Al": the last day of a period, the day of a
// valuation): the catalogue's entry under that context (gettext's msgctxt), else the Italian key.
std::string lookupTextInContext(const char* domain, std::string_view context, std::string_view italianKey);

// A counted text: the catalogue's plural entry of the singular key, its form for the count chosen by
// the catalogue's Plural-Forms rule (n != 1 when the rule is absent or unreadable). Without a catalogue
// or an entry with that form, the Italian singular (count 1) or plural key. Not substituted.
std::string lookupTextN(const char* domain, std::string_view singularKey, std::string_view pluralKey, long long count);

// A count as texts show it: grouped the formatting locale's way ("36.555", "36,555"). Only counts: a
// year, a day of the month or an id is written plainly.
std::string countText(long long count);

// lookupTextN in the core catalogue + substitute. The count, as countText writes it, is the first
// value (a form may place it with %1$lld, or leave it out); the other arguments follow it.
std::string coreTextN(std::string_view singularKey, std::string_view pluralKey, long long count,
    std::initializer_list<TextArgument> arguments = {});
// The same substitution for a form already looked up (the application's domain).
std::string substituteCounted(std::string_view form, long long count, std::initializer_list<TextArgument> arguments);

// Where compiled catalogues are searched: the folder given here first (tests, the application's
// install prefix), then the build tree's, then <exe>/../share/locale. Call before the first lookup.
void setCatalogueFolder(std::string folder);
// Replaces the whole search list (tests); nullopt restores the default list above.
void setCatalogueSearchPath(std::optional<std::vector<std::string>> folders);

// Language chosen for this process ("it", "en", or "" for the environment's). Applies to later lookups.
void setTextLanguage(std::string languageCode);
std::string textLanguage();
// The language the core's texts actually come in: "it" unless a catalogue of the wanted language
// was found ("en", …).
std::string resolvedTextLanguage();

} // namespace orvanta
