#pragma once
// Bank statements as records of text fields, and the writer of one CSV line.
//
// Text is UTF-8. The reader compares whole user-perceived characters: CR LF is one line break, and a
// quote or separator that a combining mark (or any other extending code point) joins is an ordinary
// character, not a quote or a separator. Nothing here throws; unusable input gives an empty result.

#include "core/index_iterator.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// The fields of one record, exactly as read (untrimmed, enclosing quotes removed).
using CSVRecord = std::vector<std::string>;

// One record of a CSVRecords: its fields as views into it, valid while it lives.
class CSVFields {
public:
    using iterator = IndexIterator<CSVFields, std::string_view>;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](std::size_t field) const
    {
        const std::uint32_t start = first_ == 0 && field == 0 ? 0 : ends_[first_ + field - 1];
        return std::string_view(bytes_ + start, ends_[first_ + field] - start);
    }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, count_); }
    CSVRecord toRecord() const { return CSVRecord(begin(), end()); }

private:
    friend class CSVRecords;
    CSVFields(const char* bytes, const std::uint32_t* ends, std::size_t first, std::size_t count)
        : bytes_(bytes)
        , ends_(ends)
        , first_(first)
        , count_(count)
    { }
    const char* bytes_;
    const std::uint32_t* ends_; // where each field of the whole list ends in bytes_
    std::size_t first_; // this record's first field in ends_
    std::size_t count_;
};

// The records of a statement in one block: every field's bytes one after another, and where each
// field and each record ends. A statement of a million records kept as strings of their own would
// take several times the file's size; this takes little more than it. Holds up to 4 GiB of fields.
class CSVRecords {
public:
    using iterator = IndexIterator<CSVRecords, CSVFields>;

    CSVRecords() = default;
    // Small lists written out in code (tests, callers with a few records).
    CSVRecords(const std::vector<CSVRecord>& records);
    CSVRecords(std::initializer_list<CSVRecord> records);

    std::size_t size() const { return recordEnds_.size(); }
    bool empty() const { return recordEnds_.empty(); }
    CSVFields operator[](std::size_t record) const
    {
        const std::size_t first = record == 0 ? 0 : recordEnds_[record - 1];
        return CSVFields(bytes_.data(), fieldEnds_.data(), first, recordEnds_[record] - first);
    }
    CSVFields front() const { return (*this)[0]; }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }
    std::vector<CSVRecord> toRecords() const;

    // Building: text is appended to the field being built, endField() adds it to the record being
    // built, and endRecord() keeps that record or drops it. `bytes` and `fields` are how much room to
    // make at once (upper bounds spare the copies of growing).
    void reserve(std::size_t bytes, std::size_t fields);
    void appendToField(std::string_view text) { bytes_.append(text); }
    void appendToField(char c) { bytes_.push_back(c); }
    bool fieldSoFarIsEmpty() const { return bytes_.size() == (fieldEnds_.empty() ? 0 : fieldEnds_.back()); }
    bool recordSoFarIsEmpty() const { return fieldEnds_.size() == recordStart(); }
    void endField() { fieldEnds_.push_back(static_cast<std::uint32_t>(bytes_.size())); }
    // The fields ended since the last record.
    CSVFields recordSoFar() const
    {
        return CSVFields(bytes_.data(), fieldEnds_.data(), recordStart(), fieldEnds_.size() - recordStart());
    }
    void endRecord(bool keep);

    bool operator==(const CSVRecords&) const = default;

private:
    std::size_t recordStart() const { return recordEnds_.empty() ? 0 : recordEnds_.back(); }

    std::string bytes_;
    std::vector<std::uint32_t> fieldEnds_;
    std::vector<std::uint32_t> recordEnds_; // where each record ends in fieldEnds_
};

namespace CSV {

// UTF-8 when the bytes are valid UTF-8, else Windows code page 1252; nullopt when neither (bytes the
// code page leaves undefined: 0x81, 0x8D, 0x8F, 0x90, 0x9D). A leading byte-order mark stays.
std::optional<std::string> decodeText(std::string_view bytes);

// ';', '\t' or ',' by counts on the first record (quoted parts skipped); ',' when none occurs.
char32_t detectSeparator(std::string_view text);

// The same, taking the bytes: valid UTF-8 is handed back without a copy.
std::optional<std::string> decodeOwnedText(std::string&& bytes);

// Records in text order, blank ones (only spaces and tabs) dropped. One leading U+FEFF is removed;
// without a separator it is detected on the rest of the text. A text over 4 GiB gives none.
CSVRecords readRecords(std::string_view text, std::optional<char32_t> separator = std::nullopt);
// The same records, each field a string of its own.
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
