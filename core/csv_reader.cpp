/*
 * Turns the bytes of a delimited text file into records of fields and writes fields back as one
 * line. Bytes are first decoded to UTF-8, then readRecords drops a byte-order mark, settles the
 * separator and walks the text with one quote state, filling a CSVRecords through appendToField,
 * endField and endRecord in that order. The reader, detectSeparator and appendLine share decodeAt
 * and standsAlone, so they agree on which quotes and separators count as such. A byte table lets
 * the reader and writer pass over plain runs without decoding them.
 */
#include "core/csv_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

namespace orvanta {

namespace {

// One past U+10FFFF, the highest code point, so it can never equal a decoded character.
constexpr char32_t invalidCodePoint = 0x110000; // an undecodable byte: an ordinary character

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// Lenient decoding: parseRecords also takes text that never went through decodeText.
Decoded decodeAt(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t length;
    char32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return {invalidCodePoint, 1};
    }
    // A sequence cut off by the end of the text is invalid, and the loop below never reads past
    // the end.
    if (i + length > s.size())
        return {invalidCodePoint, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return {invalidCodePoint, 1};
        c = (c << 6) | (b & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by that length. It rejects overlong
    // forms: E0 80 80 would decode to 0, which is below 0x800. Surrogates and values above
    // U+10FFFF are refused in the same test.
    static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < minimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {invalidCodePoint, 1};
    return {c, length};
}

// The code point that ends right before position i, if that is a valid one.
std::optional<char32_t> codePointBefore(std::string_view s, std::size_t i)
{
    if (i == 0)
        return std::nullopt;
    std::size_t start = i - 1;
    // Steps back over continuation bytes to a possible lead byte, at most four bytes before i
    // because no sequence is longer. The check after decoding makes sure the sequence found ends
    // exactly at i.
    while (start > 0 && i - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
        --start;
    const auto decoded = decodeAt(s, start);
    if (decoded.codePoint == invalidCodePoint || start + decoded.length != i)
        return std::nullopt;
    return decoded.codePoint;
}

int clusterBreak(char32_t c)
{
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// A code point that joins the character before it (grapheme rules GB9, GB9a).
bool extendsPrevious(char32_t c)
{
    // Nothing below U+0300 extends a preceding character, so Latin text skips the property lookup.
    // invalidCodePoint is outside Unicode and counts as an ordinary character that joins nothing.
    if (c < 0x300 || c == invalidCodePoint)
        return false;
    const int gcb = clusterBreak(c);
    return gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_SPACING_MARK;
}

// A code point that joins the character after it (GB9b), unless that one is a control.
bool joinsNext(char32_t c)
{
    return c >= 0x600 && c != invalidCodePoint && clusterBreak(c) == U_GCB_PREPEND;
}

// Whether the non-control code point at [i, i+length) stands alone as a character.
bool standsAlone(std::string_view s, std::size_t i, std::size_t length)
{
    const std::size_t next = i + length;
    if (next < s.size()) {
        const auto b = static_cast<unsigned char>(s[next]);
        if (b >= 0xCC && extendsPrevious(decodeAt(s, next).codePoint)) // 0xCC is the lead byte of U+0300
            return false;
    }
    if (i > 0 && static_cast<unsigned char>(s[i - 1]) >= 0x80) {
        const auto before = codePointBefore(s, i);
        if (before && joinsNext(*before))
            return false;
    }
    return true;
}

// Tab is named separately because Unicode classes it as a control, not as a space separator. The
// no-break space U+00A0 does belong to that class, so a field holding only such spaces is blank
// too.
bool isHorizontalSpace(char32_t c)
{
    return c == U'\t' || (c != invalidCodePoint && u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR);
}

// An empty field is blank, since the loop finds nothing against it. An undecodable byte is not a
// space and makes the field non-blank.
bool isBlank(std::string_view field)
{
    for (std::size_t i = 0; i < field.size();) {
        const auto b = static_cast<unsigned char>(field[i]);
        if (b < 0x80) {
            if (b != ' ' && b != '\t')
                return false;
            ++i;
            continue;
        }
        const auto decoded = decodeAt(field, i);
        if (!isHorizontalSpace(decoded.codePoint))
            return false;
        i += decoded.length;
    }
    return true;
}

bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= n) {
            // memcpy reads the eight bytes at any alignment. The mask tests the top bit of each
            // byte, so the result does not depend on byte order; one non-ASCII byte sends the loop
            // to the checks below, character by character.
            std::uint64_t chunk;
            std::memcpy(&chunk, s.data() + i, 8);
            if ((chunk & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto decoded = decodeAt(s, i);
        if (decoded.codePoint == invalidCodePoint)
            return false;
        i += decoded.length;
    }
    return true;
}

// Lets unique_ptr close the ICU converters on every return path.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

std::optional<std::string> decodeWindows1252(std::string_view bytes)
{
    // ICU maps the five undefined bytes to C1 controls; text holding them is no code page 1252 text.
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> from(ucnv_open("windows-1252", &status));
    if (U_FAILURE(status))
        return std::nullopt;
    std::unique_ptr<UConverter, ConverterCloser> to(ucnv_open("UTF-8", &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // Makes a byte that cannot be converted an error; ICU's default would put a substitute
    // character in its place.
    ucnv_setToUCallBack(from.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // The euro sign shows the worst case: the single byte 0x80 becomes E2 82 AC.
    std::string out(bytes.size() * 3, '\0'); // every byte becomes at most three UTF-8 bytes
    char* target = out.data();
    const char* source = bytes.data();
    // With no pivot buffer given, ICU uses one of its own, which requires the whole input in a
    // single call with flush set, the second `true`. Output that fills the buffer exactly leaves
    // only a warning in status, which U_FAILURE does not count.
    ucnv_convertEx(to.get(), from.get(), &target, out.data() + out.size(), &source, bytes.data() + bytes.size(),
        nullptr, nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
}

// The reverse of decodeAt for a valid code point: U+20AC gives E2 82 AC. The separator may lie
// outside ASCII, so it is written through this.
std::string encodeUtf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Per byte: whether the parser must look at it more closely than "append to the field".
std::array<bool, 256> interestingBytes(char32_t separator)
{
    std::array<bool, 256> table {};
    for (int b = 0x80; b < 0x100; ++b)
        table[b] = true;
    for (int b = 0x0A; b <= 0x0D; ++b)
        table[b] = true;
    table['"'] = true;
    if (separator < 0x80)
        table[separator] = true;
    return table;
}

} // namespace

// Goes through the same building calls as the reader, but keeps every record, even a blank one
// that readRecords would drop.
CSVRecords::CSVRecords(const std::vector<CSVRecord>& records)
{
    for (const CSVRecord& record : records) {
        for (const std::string& field : record) {
            appendToField(field);
            endField();
        }
        endRecord(true);
    }
}

CSVRecords::CSVRecords(std::initializer_list<CSVRecord> records)
    : CSVRecords(std::vector<CSVRecord>(records))
{ }

std::vector<CSVRecord> CSVRecords::toRecords() const
{
    std::vector<CSVRecord> records;
    records.reserve(size());
    for (const CSVFields fields : *this)
        records.push_back(fields.toRecord());
    return records;
}

void CSVRecords::reserve(std::size_t bytes, std::size_t fields)
{
    bytes_.reserve(bytes);
    fieldEnds_.reserve(fields);
}

// Keeping a record only notes where its fields end. Dropping one cuts both buffers back to the
// last kept record: with "a" and "b" kept (ends 1, 2) and a blank record of " " and "" added (ends
// 3, 3), start is 2, so bytes_ shrinks to 2 and fieldEnds_ to its first two entries. Text not yet
// closed by endField goes as well.
void CSVRecords::endRecord(bool keep)
{
    if (keep) {
        recordEnds_.push_back(static_cast<std::uint32_t>(fieldEnds_.size()));
        return;
    }
    const std::size_t start = recordStart();
    bytes_.resize(start == 0 ? 0 : fieldEnds_[start - 1]);
    fieldEnds_.resize(start);
}

namespace CSV {

// UTF-8 is tried first because accented text in code page 1252 rarely forms valid UTF-8, while
// most UTF-8 would pass as code page 1252 and come out garbled.
std::optional<std::string> decodeText(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return decodeWindows1252(bytes);
}

std::optional<std::string> decodeOwnedText(std::string&& bytes)
{
    if (isValidUtf8(bytes))
        return std::move(bytes);
    std::optional<std::string> text = decodeWindows1252(bytes);
    bytes = std::string(); // a large statement's bytes go before anything else is made
    return text;
}

char32_t detectSeparator(std::string_view text)
{
    std::size_t semicolons = 0, tabs = 0, commas = 0;
    // A separator inside quotes is not counted and a line break there does not end the record. A
    // doubled quote flips the state twice and so leaves it unchanged.
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 && b != '"' && b != ';' && b != '\t' && b != ',' && !(b >= 0x0A && b <= 0x0D)) {
            ++i;
            continue;
        }
        const auto [c, length] = decodeAt(text, i);
        if (c == U'"') {
            if (standsAlone(text, i, length))
                inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (isLineBreak(c))
                break;
            if (c == U'\t')
                ++tabs;
            else if (c == U';' && standsAlone(text, i, length))
                ++semicolons;
            else if (c == U',' && standsAlone(text, i, length))
                ++commas;
        }
        i += length;
    }
    // The strict comparisons settle ties in the order semicolon, tab, comma. "a;b,c;d" counts two
    // semicolons against one comma and gives ';', and "a;b,c" with one of each gives ';' too.
    char32_t winner = U';';
    std::size_t best = semicolons;
    if (tabs > best) {
        winner = U'\t';
        best = tabs;
    }
    if (commas > best) {
        winner = U',';
        best = commas;
    }
    return best == 0 ? U',' : winner;
}

CSVRecords readRecords(std::string_view text, std::optional<char32_t> separator)
{
    CSVRecords out;
    // Field ends are stored as 32-bit offsets, so a longer text could not be indexed.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        return out;
    // Left in place, the mark would become part of the first field, and a quote right after it
    // would no longer open a quoted field, as that needs an empty one.
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    const char32_t sep = separator ? *separator : detectSeparator(text);
    const auto interesting = interestingBytes(sep);
    // Control characters are never joined by a neighbour, so a tab needs no standsAlone test.
    const bool separatorIsControl = sep == U'\t' || isLineBreak(sep);

    // Fields never hold more bytes than the text, and there are at most as many as separators and
    // line ends (quoted ones counted too) plus one: room made once, the growth's copies spared.
    std::size_t fieldBound = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))
        + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    if (sep < 0x80)
        fieldBound += static_cast<std::size_t>(std::count(text.begin(), text.end(), static_cast<char>(sep)));
    out.reserve(text.size(), fieldBound);

    enum class Kind { quote, separator, lineBreak, other };
    bool inQuotes = false;

    // The field is closed first so that recordSoFar includes it. Those views point into `out`, so
    // the blank test must finish before endRecord changes the buffers.
    const auto finishRecord = [&] {
        out.endField();
        const CSVFields fields = out.recordSoFar();
        out.endRecord(!std::all_of(fields.begin(), fields.end(), isBlank));
    };
    // The character at i: its kind and its length in bytes (CR LF is one line break).
    const auto classify = [&](std::size_t i) -> std::pair<Kind, std::size_t> {
        const auto [c, length] = decodeAt(text, i);
        // A line break passed as the separator still ends the record, because it falls through to
        // the next test.
        if (c == sep && !isLineBreak(c))
            return {(separatorIsControl || standsAlone(text, i, length)) ? Kind::separator : Kind::other, length};
        if (isLineBreak(c)) {
            // Taking both bytes at once spares an empty record that finishRecord would have to
            // drop.
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == '\n')
                return {Kind::lineBreak, 2};
            return {Kind::lineBreak, length};
        }
        if (c == U'"')
            return {standsAlone(text, i, length) ? Kind::quote : Kind::other, length};
        return {Kind::other, length};
    };

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // These bytes mean the same inside and outside quotes, so a whole run is appended at once.
        if (!interesting[static_cast<unsigned char>(text[i])]) {
            std::size_t j = i + 1;
            while (j < n && !interesting[static_cast<unsigned char>(text[j])])
                ++j;
            out.appendToField(text.substr(i, j - i));
            i = j;
            continue;
        }
        const auto [kind, length] = classify(i);
        if (inQuotes) {
            if (kind != Kind::quote) {
                out.appendToField(text.substr(i, length));
                i += length;
                continue;
            }
            // Inside quotes, two quotes in a row are one literal quote and a single one closes the
            // quoted part. For "a""b" the field becomes a"b. Text after the closing quote up to
            // the next separator is appended to the same field.
            const std::size_t next = i + length;
            if (next < n && classify(next).first == Kind::quote) {
                out.appendToField('"');
                i = next + 1;
                continue;
            }
            inQuotes = false;
            i = next;
            continue;
        }
        switch (kind) {
        case Kind::quote:
            // A quote opens a quoted part only while the field is still empty. In 5" pipe the
            // field already holds the 5, so the quote is kept as text.
            if (out.fieldSoFarIsEmpty())
                inQuotes = true;
            else
                out.appendToField('"');
            break;
        case Kind::separator:
            out.endField();
            break;
        case Kind::lineBreak:
            finishRecord();
            break;
        case Kind::other:
            out.appendToField(text.substr(i, length));
            break;
        }
        i += length;
    }
    // Ends a last record that has no line end. After a final line break both tests are false and
    // nothing is added. A quote never closed also ends up here, with the rest of the text in its
    // field.
    if (!out.fieldSoFarIsEmpty() || !out.recordSoFarIsEmpty())
        finishRecord();
    return out;
}

std::vector<CSVRecord> parseRecords(std::string_view text, std::optional<char32_t> separator)
{
    return readRecords(text, separator).toRecords();
}

std::string line(const std::vector<std::string>& fields, char32_t separator)
{
    std::vector<std::string_view> views(fields.begin(), fields.end());
    std::string out;
    appendLine(out, views, separator);
    return out;
}

void appendLine(std::string& out, std::span<const std::string_view> fields, char32_t separator)
{
    const std::string encodedSeparator = encodeUtf8(separator);
    const bool separatorIsControl = separator == U'\t' || isLineBreak(separator);
    // True marks a byte that needs a closer look, so a field with none of them is copied as it is.
    const auto plain = interestingBytes(separator);
    std::vector<std::size_t> loneQuotes;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            out += encodedSeparator;
        first = false;
        if (std::none_of(field.begin(), field.end(), [&](char ch) { return plain[static_cast<unsigned char>(ch)]; })) {
            out += field;
            continue;
        }
        // Quotes that stand alone (the ones the reader takes as quotes) are the ones doubled.
        loneQuotes.clear();
        bool needsQuotes = false;
        // Decides whether quotes are needed and notes where the quotes to double are. A field
        // whose only quote or separator is joined by a combining mark passes through unquoted, as
        // the reader takes it for text.
        for (std::size_t i = 0; i < field.size();) {
            const auto [c, length] = decodeAt(field, i);
            if (isLineBreak(c)) {
                needsQuotes = true;
            } else if (c == separator) {
                if (separatorIsControl || standsAlone(field, i, length))
                    needsQuotes = true;
            } else if (c == U'"' && standsAlone(field, i, length)) {
                needsQuotes = true;
                loneQuotes.push_back(i);
            }
            i += length;
        }
        if (!needsQuotes) {
            out += field;
            continue;
        }
        out.push_back('"');
        std::size_t from = 0;
        // Copies up to and including each noted quote, then adds a second one. For a"b the list
        // holds 1: a" is copied, a quote is added, and the remaining b follows, giving "a""b" with
        // the enclosing quotes.
        for (const std::size_t q : loneQuotes) {
            out.append(field.substr(from, q + 1 - from));
            out.push_back('"');
            from = q + 1;
        }
        out.append(field.substr(from));
        out.push_back('"');
    }
}

} // namespace CSV

} // namespace orvanta
