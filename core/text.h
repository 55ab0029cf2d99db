#pragma once
// Text helpers of the core, on UTF-8 std::string. ICU underneath; an ASCII fast path where the
// text is pure ASCII, giving exactly the answers of the general path.

#include <string>
#include <string_view>

namespace orvanta::text {

// White space and line breaks (Unicode White_Space) removed at both ends.
std::string trimmed(std::string_view s);
// Spaces and tabs (tab and the Unicode space separators, not line breaks) at both ends.
std::string trimmedSpacesAndTabs(std::string_view s);
// Every Unicode white space character removed, wherever it stands.
std::string withoutWhiteSpace(std::string_view s);

bool isAscii(std::string_view s);

// Case and diacritic folding without a locale (NFD, marks dropped, case folded, NFC).
std::string folded(std::string_view s);
// Equality and containment ignoring case and diacritics.
bool equalsFolded(std::string_view a, std::string_view b);
bool containsFolded(std::string_view haystack, std::string_view needle);
// Containment when both sides are already folded (hot loops fold once per pass).
bool containsPrefolded(std::string_view foldedHaystack, std::string_view foldedNeedle);
// The general (ICU) paths without the ASCII shortcut: the shortcut must answer exactly as these do.
std::string foldedUnicode(std::string_view s);
bool containsFoldedUnicode(std::string_view haystack, std::string_view needle);

// Order by Unicode scalar values after canonical (NFC) normalisation: -1, 0 or 1.
int compareNames(std::string_view a, std::string_view b);
inline bool namesLess(std::string_view a, std::string_view b)
{
    return compareNames(a, b) < 0;
}

// Length in extended grapheme clusters.
std::size_t graphemeCount(std::string_view s);
// The first `count` grapheme clusters.
std::string prefixGraphemes(std::string_view s, std::size_t count);

// Replaces invalid UTF-8 sequences with U+FFFD; a valid text is returned unchanged.
std::string validUtf8(std::string_view s);
bool isValidUtf8(std::string_view s);

} // namespace orvanta::text
