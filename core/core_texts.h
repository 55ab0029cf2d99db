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
