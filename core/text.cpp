/*
 * Cleans, folds, compares and measures UTF-8 text, trying cheap paths first and falling back to
 * ICU. Folding goes from an ASCII byte loop to a table of the first 0x800 code points and then to
 * ICU's full folding; counting goes from ASCII to a plain walk below U+0300 and then to a break
 * iterator. A cheap path that declines leaves nothing behind that counts: the next one starts
 * again from the original text. The normalisers and the fold table are set up on first use and
 * shared by all threads, while the break iterator belongs to one thread.
 */
#include "core/text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace orvanta::text {

namespace {

// U+FFFD in UTF-8. It takes three bytes, so a cleaned text can be longer than its source: a lone
// 0xFF byte grows from one byte to three.
constexpr char replacementCharacter[] = "\xEF\xBF\xBD";

bool isWhiteSpaceOrLineBreak(UChar32 c)
{
    // With the space, 0x09 to 0x0D (tab, line feed, vertical tab, form feed, carriage return) are
    // the whole of White_Space below 0x80, so ICU is asked only about the rest, such as U+00A0.
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

// Horizontal white space: tab and the space separators (Zs); line breaks are not among them.
bool isSpaceOrTab(UChar32 c)
{
    if (c < 0x80)
        return c == ' ' || c == '\t';
    return u_charType(c) == U_SPACE_SEPARATOR;
}

// Moves one offset forward and one backward by whole code points while the predicate matches, then
// copies what lies between. An ill-formed sequence decodes to a negative value and stops the scan,
// so bad bytes are kept.
template <typename Predicate> std::string trimmedBy(std::string_view s, Predicate matches)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !matches(c))
            break;
        start = next;
    }
    int32_t end = length;
    // The backward scan is bounded by start: when the whole text matched, start already equals
    // length, this loop does not run and the result is empty.
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !matches(c))
            break;
        end = previous;
    }
    return std::string(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

// ICU owns the instance, so it is never deleted here. If the lambda throws, the static stays
// uninitialised and the next call tries again.
const icu::Normalizer2& nfc()
{
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status) || n == nullptr)
            throw std::runtime_error("ICU NFC normaliser unavailable");
        return n;
    }();
    return *instance;
}

const icu::Normalizer2& nfd()
{
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
        if (U_FAILURE(status) || n == nullptr)
            throw std::runtime_error("ICU NFD normaliser unavailable");
        return n;
    }();
    return *instance;
}

// Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). The range test is needed because the same bit
// would turn '@' (0x40) into a backquote (0x60).
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}

std::string asciiFolded(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

// The byte search of the ASCII fast path: A–Z compare as a–z.
bool asciiContainsFolded(std::string_view haystack, std::string_view needle)
{
    // Must come before needle.front(), which needs at least one byte. An empty needle is found
    // everywhere, as in containsPrefolded.
    if (needle.empty())
        return true;
    if (haystack.size() < needle.size())
        return false;
    const char first = asciiLower(needle.front());
    // The size test above keeps this unsigned subtraction from wrapping. With 5 bytes searched for
    // 3, last is 2, so i + j reaches 4 at most.
    const std::size_t last = haystack.size() - needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (asciiLower(haystack[i]) != first)
            continue;
        std::size_t j = 1;
        while (j < needle.size() && asciiLower(haystack[i + j]) == asciiLower(needle[j]))
            ++j;
        if (j == needle.size())
            return true;
    }
    return false;
}

// Gives compareNames its canonical form: ill-formed input is cleaned first, and text already in
// NFC is returned without being rebuilt. If ICU fails, the cleaned but unnormalised text is
// returned, so a comparison still gets an answer.
std::string nfcOf(std::string_view s)
{
    std::string valid = isValidUtf8(s) ? std::string(s) : validUtf8(s);
    UErrorCode status = U_ZERO_ERROR;
    if (nfc().isNormalizedUTF8(valid, status) && U_SUCCESS(status))
        return valid;
    // ICU calls do nothing when handed a failed status, so a failure of the check above must not
    // carry over.
    status = U_ZERO_ERROR;
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(valid.size()));
    nfc().normalizeUTF8(0, valid, sink, nullptr, status);
    if (U_FAILURE(status))
        return valid;
    return out;
}

// One character break iterator per thread: creating one costs far more than a count.
icu::BreakIterator& graphemeIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !it)
            throw std::runtime_error("ICU character break iterator unavailable");
        return it;
    }();
    return *iterator;
}

// Walks the grapheme boundaries of valid UTF-8; returns the byte offset after `limit` clusters (or the
// end) and stores the number of clusters walked.
std::size_t walkGraphemes(std::string_view s, std::size_t limit, std::size_t& walked)
{
    walked = 0;
    if (s.empty())
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    // The UText reads the bytes in place and indexes them by UTF-8 byte offset, so the iterator's
    // boundaries serve directly as byte lengths of s.
    utext_openUTF8(&ut, s.data(), static_cast<int64_t>(s.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("ICU could not open the text");
    icu::BreakIterator& it = graphemeIterator();
    // The iterator is reused and still refers to the text of the previous walk, so it must be
    // given the new one before first().
    it.setText(&ut, status);
    std::size_t end = 0;
    if (U_SUCCESS(status)) {
        it.first();
        while (walked < limit) {
            // For "e", U+0301, "x" the boundaries are 3 and 4: a limit of 1 returns 3, and a limit
            // of 9 stops at DONE, returning 4 with walked at 2.
            const int32_t next = it.next();
            if (next == icu::BreakIterator::DONE)
                break;
            end = static_cast<std::size_t>(next);
            ++walked;
        }
    }
    // Closed before the status is tested, so that the throw below does not leak the UText.
    utext_close(&ut);
    if (U_FAILURE(status))
        throw std::runtime_error("ICU could not break the text");
    return end;
}

// Folding of the first 0x800 code points (Latin, Greek, Cyrillic, Hebrew, Arabic…), worked out once by
// the general path. In that range case folding has no context and, once the marks are gone, nothing
// composes across characters, so folding character by character gives the general path's answer.
constexpr UChar32 foldTableEnd = 0x800;

// All folds lie end to end in bytes; that of c runs from offsets[c] up to offsets[c + 1], hence
// the one extra entry. Two equal offsets mean that the character folds to nothing, as the
// combining mark U+0301 does.
struct FoldTable {
    std::string bytes;
    std::array<uint32_t, foldTableEnd + 1> offsets {};
};

const FoldTable& foldTable()
{
    static const FoldTable table = [] {
        FoldTable t;
        for (UChar32 c = 0; c < foldTableEnd; ++c) {
            t.offsets[static_cast<std::size_t>(c)] = static_cast<uint32_t>(t.bytes.size());
            if (U_IS_SURROGATE(c))
                continue;
            std::string one;
            icu::UnicodeString(c).toUTF8String(one);
            // This has to be foldedUnicode: folded would come back to foldTable while its static
            // is still being initialised.
            t.bytes += foldedUnicode(one);
        }
        t.offsets[foldTableEnd] = static_cast<uint32_t>(t.bytes.size());
        return t;
    }();
    return table;
}

// The fold of `s` through the table; false when a character lies outside it or the text is not valid
// UTF-8 (the general path decides those).
bool foldedByTable(std::string_view s, std::string& out)
{
    const FoldTable& table = foldTable();
    out.clear();
    out.reserve(s.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < length) {
        if (bytes[i] < 0x80) {
            out += asciiLower(static_cast<char>(bytes[i]));
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // out may already hold part of a fold here, so the caller must discard it when the answer
        // is false.
        if (c < 0 || c >= foldTableEnd)
            return false;
        // For É (U+00C9) the slice is the single byte "e"; for ß it is "ss", so the output need
        // not keep the input's length.
        const auto from = table.offsets[static_cast<std::size_t>(c)];
        out.append(table.bytes, from, table.offsets[static_cast<std::size_t>(c) + 1] - from);
    }
    return true;
}

// Below U+0300 no character extends or joins a cluster: every code point is one cluster, except
// that CR LF is one.
constexpr UChar32 simpleGraphemeEnd = 0x300;

// Counts code points, leaving out a line feed that follows a carriage return: "a\r\né" gives 3.
// One character at or above U+0300, or one ill-formed sequence, makes the whole answer nullopt.
std::optional<std::size_t> simpleGraphemeCount(std::string_view s)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    std::size_t count = 0;
    int32_t i = 0;
    UChar32 previous = -1;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || c >= simpleGraphemeEnd)
            return std::nullopt;
        if (!(c == '\n' && previous == '\r'))
            ++count;
        previous = c;
    }
    return count;
}

// Byte length of the first `count` clusters of a text that simpleGraphemeCount accepted.
std::size_t simpleGraphemePrefix(std::string_view s, std::size_t count)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    std::size_t taken = 0;
    while (i < length && taken < count) {
        // CR LF is stepped over as a pair, in step with simpleGraphemeCount, so a cut never falls
        // between the two.
        if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n')
            i += 2;
        else
            U8_FWD_1(bytes, i, length);
        ++taken;
    }
    return static_cast<std::size_t>(i);
}

} // namespace

std::string trimmed(std::string_view s)
{
    return trimmedBy(s, isWhiteSpaceOrLineBreak);
}

std::string trimmedSpacesAndTabs(std::string_view s)
{
    return trimmedBy(s, isSpaceOrTab);
}

std::string withoutWhiteSpace(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && isWhiteSpaceOrLineBreak(c))
            continue;
        // Copies the source bytes instead of encoding c again, so ill-formed sequences, whose c is
        // negative, pass through unchanged.
        out.append(s.data() + start, static_cast<std::size_t>(i - start));
    }
    return out;
}

// Tests the top bit of eight bytes at once, then of the remaining ones singly: 19 bytes take two
// words and three single steps. memcpy is used because p need not be aligned for a uint64_t. An
// empty text counts as ASCII.
bool isAscii(std::string_view s)
{
    const char* p = s.data();
    std::size_t n = s.size();
    while (n >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            return false;
        p += 8;
        n -= 8;
    }
    while (n > 0) {
        if (static_cast<unsigned char>(*p) & 0x80)
            return false;
        ++p;
        --n;
    }
    return true;
}

// One character outside the table sends the whole text to ICU: "Café" is answered by the table as
// "cafe", while "Café €" stops at U+20AC and is folded afresh.
std::string folded(std::string_view s)
{
    if (isAscii(s))
        return asciiFolded(s);
    std::string out;
    if (foldedByTable(s, out))
        return out;
    return foldedUnicode(s);
}

// Works in UTF-16, where ill-formed input becomes U+FFFD. When a normalisation fails, the text of
// the step before it is used instead of throwing.
std::string foldedUnicode(std::string_view s)
{
    // Full case folding first (ß → ss), then canonical decomposition so that every mark, also one
    // produced by the folding, stands alone and can be dropped; then recomposition.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    text.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString decomposed = nfd().normalize(text, status);
    if (U_FAILURE(status))
        decomposed = text;
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        // Only non-spacing marks go; spacing and enclosing marks stay. Stepping by U16_LENGTH
        // keeps surrogate pairs whole.
        if (u_charType(c) != U_NON_SPACING_MARK)
            bare.append(c);
        i += U16_LENGTH(c);
    }
    status = U_ZERO_ERROR;
    // Joins again what the decomposition split without producing marks, such as Hangul syllables.
    icu::UnicodeString composed = nfc().normalize(bare, status);
    if (U_FAILURE(status))
        composed = bare;
    std::string out;
    composed.toUTF8String(out);
    return out;
}

bool equalsFolded(std::string_view a, std::string_view b)
{
    if (isAscii(a) && isAscii(b)) {
        // Unequal lengths settle the matter only in ASCII, where folding keeps the length; "é" has
        // two bytes and still equals "e".
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (asciiLower(a[i]) != asciiLower(b[i]))
                return false;
        return true;
    }
    return folded(a) == folded(b);
}

bool containsFolded(std::string_view haystack, std::string_view needle)
{
    // Both sides must be ASCII: "cafe" has to be found in "Café", which a byte search would miss.
    if (isAscii(needle) && isAscii(haystack))
        return asciiContainsFolded(haystack, needle);
    return containsPrefolded(folded(haystack), folded(needle));
}

bool containsFoldedUnicode(std::string_view haystack, std::string_view needle)
{
    return containsPrefolded(foldedUnicode(haystack), foldedUnicode(needle));
}

// A plain byte search. Neither side is folded here, so an unfolded capital on either side would
// simply fail to match.
bool containsPrefolded(std::string_view foldedHaystack, std::string_view foldedNeedle)
{
    return foldedHaystack.find(foldedNeedle) != std::string_view::npos;
}

int compareNames(std::string_view a, std::string_view b)
{
    // UTF-8 byte order is code point order, so a byte comparison of the normalised forms orders by scalars.
    int result;
    // ASCII is already in NFC. The order is case-sensitive, so "Z" comes before "a".
    if (isAscii(a) && isAscii(b))
        result = a.compare(b);
    else
        result = std::string_view(nfcOf(a)).compare(nfcOf(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::size_t graphemeCount(std::string_view s)
{
    if (isAscii(s)) {
        // In ASCII only CR LF joins two characters into one cluster.
        std::size_t count = s.size();
        for (std::size_t i = 1; i < s.size(); ++i)
            if (s[i] == '\n' && s[i - 1] == '\r')
                --count;
        return count;
    }
    if (const auto count = simpleGraphemeCount(s))
        return *count;
    std::size_t walked = 0;
    // walkGraphemes needs valid UTF-8, so ill-formed sequences are counted as the U+FFFD that
    // replaces them. SIZE_MAX sets no limit.
    if (isValidUtf8(s))
        walkGraphemes(s, SIZE_MAX, walked);
    else
        walkGraphemes(validUtf8(s), SIZE_MAX, walked);
    return walked;
}

// Chooses its path by the same tests as graphemeCount, so that cutting and counting agree. A count
// of zero gives an empty text, one beyond the end the whole text.
std::string prefixGraphemes(std::string_view s, std::size_t count)
{
    if (isAscii(s)) {
        std::size_t i = 0;
        std::size_t taken = 0;
        while (i < s.size() && taken < count) {
            i += (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            ++taken;
        }
        return std::string(s.substr(0, i));
    }
    if (simpleGraphemeCount(s))
        return std::string(s.substr(0, simpleGraphemePrefix(s, count)));
    std::size_t walked = 0;
    if (isValidUtf8(s))
        return std::string(s.substr(0, walkGraphemes(s, count, walked)));
    // The offset belongs to the cleaned copy, whose length may differ from that of s, so the cut
    // is made in the copy.
    const std::string valid = validUtf8(s);
    return valid.substr(0, walkGraphemes(valid, count, walked));
}

std::string validUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT has already moved i past the ill-formed sequence, so the loop advances and one
        // replacement stands for each sequence reported.
        if (c < 0)
            out.append(replacementCharacter);
        else
            out.append(s.data() + start, static_cast<std::size_t>(i - start));
    }
    return out;
}

// Strict UTF-8: U8_NEXT also reports overlong forms and encoded surrogates as errors.
bool isValidUtf8(std::string_view s)
{
    if (isAscii(s))
        return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

} // namespace orvanta::text
