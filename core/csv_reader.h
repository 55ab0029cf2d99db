#pragma once
// Bank statements as records of text fields, and the writer of one CSV line.
//
// Text is UTF-8. The reader compares whole user-perceived characters: CR LF is one line break, and a
// quote or separator that a combining mark (or any other extending code point) joins is an ordinary
// character, not a quote or a separator. Nothing here throws; unusable input gives an empty result.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// The fields of one record, exactly as read (untrimmed, enclosing quotes removed).
using CSVRecord = std::vector<std::string>;

namespace CSV {

// UTF-8 when the bytes are valid UTF-8, else Windows code page 1252; nullopt when neither (bytes the
// code page leaves undefined: 0x81, 0x8D, 0x8F, 0x90, 0x9D). A leading byte-order mark stays.
std::optional<std::string> decodeText(std::string_view bytes);

// ';', '\t' or ',' by counts on the first record (quoted parts skipped); ',' when none occurs.
char32_t detectSeparator(std::string_view text);

// Records in text order, blank ones (only spaces and tabs) dropped. One leading U+FEFF is removed;
// without a separator it is detected on the rest of the text.
std::vector<CSVRecord> parseRecords(std::string_view text, std::optional<char32_t> separator = std::nullopt);

// One line without its line end: fields holding the separator, a double quote or a line break are
// quoted with inner quotes doubled, so parseRecords reads them back unchanged.
std::string line(const std::vector<std::string>& fields, char32_t separator);
// The same, appended to `out` (writers of many lines reuse one buffer).
void appendLine(std::string& out, std::span<const std::string_view> fields, char32_t separator);

// Whether the code point starts a line break (LF, VT, FF, CR, NEL, LS, PS).
constexpr bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace CSV

} // namespace orvanta
