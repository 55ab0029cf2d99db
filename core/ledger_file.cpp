#include "core/ledger_file.h"

#include "core/amount_parser.h"
#include "core/bulk_memory.h"
#include "core/core_texts.h"
#include "core/file_io.h"
#include "core/stored_json.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <sched.h>
#include <simdjson.h>
#include <system_error>
#include <thread>

namespace orvanta {

LedgerFormatError::LedgerFormatError(std::int64_t version)
    : CoreError(coreText("Il file dei movimenti viene da una versione più recente di Orvanta (formato %lld).",
        {static_cast<long long>(version)}))
    , version_(version)
{ }

namespace ledgerfile {

namespace {

using Serializer = nlohmann::detail::serializer<Json>;

// Writes the document member by member so that only one record's JSON value exists at a
// time; the text is exactly what dumping the whole document at once would give.
class DocumentWriter {
public:
    // With a sink, the text is handed on in pieces of about `pieceBytes`; without, it all stays in `out`.
    DocumentWriter(std::string& out, const fileio::Sink* sink)
        : out_(out)
        , serializer_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace)
        , sink_(sink)
    { }

    // Hands the text so far to the sink.
    void flush()
    {
        if (sink_ != nullptr && !out_.empty()) {
            (*sink_)(out_);
            out_.clear();
        }
    }

    void begin() { out_ += '{'; }
    void end() { out_ += "\n}"; }

    void value(std::string_view key, const Json& value)
    {
        member(key);
        serializer_.dump(value, true, false, indentStep, indentStep);
    }

    // The array's elements written by `write(element, out)`, each at the element indent.
    template <typename Range, typename Write> void arrayWith(std::string_view key, const Range& elements, Write&& write)
    {
        member(key);
        bool any = false;
        for (const auto& element : elements) {
            out_ += any ? ",\n" : "[\n";
            any = true;
            out_.append(2 * indentStep, ' ');
            write(element, out_);
            if (out_.size() >= pieceBytes)
                flush();
        }
        if (any) {
            out_ += '\n';
            out_.append(indentStep, ' ');
            out_ += ']';
        } else {
            out_ += "[]";
        }
    }

    template <typename Range, typename Encode> void array(std::string_view key, const Range& elements, Encode&& encode)
    {
        member(key);
        bool any = false;
        for (const auto& element : elements) {
            out_ += any ? ",\n" : "[\n";
            any = true;
            out_.append(2 * indentStep, ' ');
            serializer_.dump(encode(element), true, false, indentStep, 2 * indentStep);
            if (out_.size() >= pieceBytes)
                flush();
        }
        if (any) {
            out_ += '\n';
            out_.append(indentStep, ' ');
            out_ += ']';
        } else {
            out_ += "[]";
        }
    }

private:
    static constexpr unsigned indentStep = 2;
    static constexpr std::size_t pieceBytes = 1 << 20;

    void member(std::string_view key)
    {
        out_ += first_ ? "\n" : ",\n";
        first_ = false;
        out_.append(indentStep, ' ');
        out_ += '"';
        out_ += key; // the document's own keys: plain ASCII
        out_ += "\": ";
    }

    std::string& out_;
    Serializer serializer_;
    const fileio::Sink* sink_;
    bool first_ = true;
};

constexpr auto encodeRecord = [](const auto& record) { return record.encode(); };

constexpr std::size_t maxDescriptionBytes = 200;

std::string shortened(const std::string& text)
{
    std::size_t end = maxDescriptionBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // not inside a UTF-8 sequence
    return text.substr(0, end) + "…";
}

// Decodes one section, turning the failures that records' own decoding leaves unworded into
// decoding errors that name the section.
template <typename Decode> void guarded(std::string_view key, const Json& section, Decode&& decode)
{
    try {
        decode(section);
    } catch (const JsonDecodingError& error) {
        // Descriptions quote the offending text, which a damaged file can make megabytes long.
        if (error.description().size() <= maxDescriptionBytes)
            throw;
        throw JsonDecodingError(error.kind(), error.key(), shortened(error.description()));
    } catch (const nlohmann::json::exception&) {
        throw JsonDecodingError(JsonDecodingError::Kind::typeMismatch, std::string(key),
            "The data couldn't be read because it isn't in the correct format.");
    } catch (const std::out_of_range& error) {
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, std::string(key), error.what());
    } catch (const std::overflow_error& error) {
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, std::string(key), error.what());
    } catch (const std::domain_error& error) {
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, std::string(key), error.what());
    } catch (const std::invalid_argument& error) {
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, std::string(key), error.what());
    }
}

// An optional section: absent or null reads as empty.
template <typename Decode> void readSection(const Json& document, std::string_view key, Decode&& decode)
{
    if (const Json* section = json::optional(document, key))
        guarded(key, *section, decode);
}

template <typename T> void readArray(const Json& document, std::string_view key, std::vector<T>& into)
{
    readSection(document, key, [&](const Json& section) {
        json::expectArray(section, key);
        into.reserve(section.size());
        for (const Json& element : section)
            into.push_back(T::decode(element));
    });
}

void readTextSet(const Json& document, std::string_view key, TextSet& into)
{
    readSection(document, key, [&](const Json& section) {
        json::expectArray(section, key);
        for (const Json& element : section) {
            if (!element.is_string())
                throw JsonDecodingError(JsonDecodingError::Kind::typeMismatch, std::string(key),
                    "Expected to decode String but found another type instead.");
            into.insert(element.get_ref<const std::string&>());
        }
    });
}

// The movements make up nearly all of a file, so they are written and read without building a
// JSON value per record. The text written is exactly that of dumping Transaction::encode() (the
// tests hold the two together); reading takes the common, well-formed shape and leaves anything
// else (a missing key, a value of another type, an unusual number) to the complete decoder, so
// errors and edge cases are always those of the records' own decoding.

// The movements in file order: by date, then id. The keys are gathered apart from the movements so
// that sorting compares plain integers in one array instead of chasing a pointer per comparison;
// the id's bytes compare as its upper-case text does (hex digits and hyphens at fixed places), and
// the list position breaks ties as a stable sort would.
std::vector<const Transaction*> inFileOrder(const TransactionList& transactions)
{
    struct Key {
        std::int64_t date;
        std::uint64_t idHigh;
        std::uint64_t idLow;
        std::size_t position;
        const Transaction* t;
        bool operator<(const Key& other) const
        {
            if (date != other.date)
                return date < other.date;
            if (idHigh != other.idHigh)
                return idHigh < other.idHigh;
            if (idLow != other.idLow)
                return idLow < other.idLow;
            return position < other.position;
        }
    };
    const auto bigEndian = [](const std::uint8_t* bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | bytes[i];
        return value;
    };
    std::vector<Key> keys;
    keys.reserve(transactions.size());
    for (const Transaction& t : transactions) {
        const auto& id = t.id.bytes();
        keys.push_back(
            Key {t.date.time_since_epoch().count(), bigEndian(id.data()), bigEndian(id.data() + 8), keys.size(), &t});
    }
    // A book kept in file order (as one just loaded) needs no sorting.
    if (!std::is_sorted(keys.begin(), keys.end()))
        std::sort(keys.begin(), keys.end());
    std::vector<const Transaction*> order;
    order.reserve(keys.size());
    for (const Key& key : keys)
        order.push_back(key.t);
    return order;
}

// Whether a text is written as it is between its quotes: ASCII with no control character, quote or
// backslash. Eight bytes at a time (the last eight may overlap the ones before, which only looks at
// some bytes twice); false sends the text to the complete check.
bool plainAscii(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    const auto plain = [](std::uint64_t x) {
        const auto hasZeroByte = [](std::uint64_t y) { return (y - ones) & ~y & highs; };
        // With no high bit set, a byte below 0x20 is the only one that borrows.
        return (x & highs) == 0 && ((x - 0x20 * ones) & highs) == 0 && hasZeroByte(x ^ ('"' * ones)) == 0
            && hasZeroByte(x ^ ('\\' * ones)) == 0;
    };
    const char* const data = text.data();
    const std::size_t size = text.size();
    if (size >= 8) {
        std::uint64_t x;
        for (std::size_t i = 0; i + 8 < size; i += 8) {
            std::memcpy(&x, data + i, 8);
            if (!plain(x))
                return false;
        }
        std::memcpy(&x, data + size - 8, 8);
        return plain(x);
    }
    if (size >= 4) {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + size - 4, 4);
        return plain(low | (std::uint64_t {high} << 32));
    }
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80)
            return false;
    }
    return true;
}

// Writes movements' text at a cursor into room reserved beforehand (see roomFor), so that the
// hundreds of small pieces of a movement cost no checks of a string's size. Movements come by date,
// so the last date's text is kept for the next movement.
class MovementWriter {
public:
    // Appends one movement to `out`, at the element indent of the movements array.
    void append(const Transaction& t, std::string& out)
    {
        const std::size_t room = roomFor(t);
        if (scratch_.size() < room)
            scratch_.resize(std::max(room, 2 * scratch_.size()));
        p_ = scratch_.data();
        transaction(t);
        out.append(scratch_.data(), static_cast<std::size_t>(p_ - scratch_.data()));
    }

private:
    // Far more than the keys, white space, dates, ids, numbers and kind of one object: a decimal
    // is at most 170 characters, a date 64.
    static constexpr std::size_t pieceRoom = 2048;
    // \u escapes take six bytes for one; a replaced invalid byte takes three.
    static std::size_t textRoom(std::size_t bytes) { return 6 * bytes + 2; }

    // At least the bytes transaction(t) writes: each text at its longest escaped form, every
    // other piece at its longest.
    static std::size_t roomFor(const Transaction& t)
    {
        std::size_t texts
            = textRoom(t.accountID.size()) + textRoom(t.categoryID.size()) + textRoom(std::string_view(t.note).size());
        if (t.currency())
            texts += textRoom(t.currency()->size());
        if (t.transferToAccountID)
            texts += textRoom(t.transferToAccountID->size());
        for (const Attachment& a : t.attachments())
            texts += pieceRoom + textRoom(a.originalName.size()) + textRoom(a.storedName.size());
        texts += t.shares().size() * pieceRoom;
        return pieceRoom + texts;
    }

    // Keys in sorted order, as Transaction::encode() names them.
    void transaction(const Transaction& t)
    {
        put("{\n      \"account\": ");
        text(t.accountID);
        put(",\n      \"amount\": ");
        decimal(t.amount);
        put(",\n      \"attachments\": ");
        const auto& attachments = t.attachments();
        if (attachments.empty()) {
            put("[]");
        } else {
            put("[\n        ");
            bool first = true;
            for (const Attachment& a : attachments) {
                if (!first)
                    put(",\n        ");
                first = false;
                attachment(a);
            }
            put("\n      ]");
        }
        put(",\n      \"category\": ");
        text(t.categoryID);
        if (t.currency()) {
            put(",\n      \"currency\": ");
            text(*t.currency());
        }
        put(",\n      \"date\": ");
        date(t.date);
        put(",\n      \"id\": ");
        uuid(t.id);
        put(",\n      \"kind\": ");
        text(toText(t.kind));
        put(",\n      \"note\": ");
        text(t.note);
        if (t.originalAmount()) {
            put(",\n      \"originalAmount\": ");
            decimal(*t.originalAmount());
        }
        if (t.recurringRuleID) {
            put(",\n      \"recurring\": ");
            uuid(*t.recurringRuleID);
        }
        if (!t.shares().empty()) {
            put(",\n      \"shares\": [\n        ");
            bool first = true;
            for (const PersonShare& share : t.shares()) {
                if (!first)
                    put(",\n        ");
                first = false;
                put("{\n          \"amount\": ");
                decimal(share.amount);
                put(",\n          \"personID\": ");
                uuid(share.personID);
                put("\n        }");
            }
            put("\n      ]");
        }
        if (t.transferToAccountID) {
            put(",\n      \"transferTo\": ");
            text(*t.transferToAccountID);
        }
        put("\n    }");
    }

    template <std::size_t N> void put(const char (&literal)[N])
    {
        std::memcpy(p_, literal, N - 1);
        p_ += N - 1;
    }
    void put(std::string_view text)
    {
        // An empty view may hold no address at all, which memcpy must not be handed.
        if (text.empty())
            return;
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }

    // A JSON string as nlohmann's dump writes it (no escaping of "/", invalid UTF-8 replaced).
    void text(std::string_view text)
    {
        if (plainAscii(text)) {
            *p_++ = '"';
            put(text);
            *p_++ = '"';
            return;
        }
        bool plain = true;
        for (unsigned char c : text) {
            if (c < 0x20 || c == '"' || c == '\\') {
                plain = false;
                break;
            }
        }
        if (plain && simdjson::validate_utf8(text.data(), text.size())) {
            *p_++ = '"';
            put(text);
            *p_++ = '"';
            return;
        }
        std::string escaped;
        Serializer serializer(nlohmann::detail::output_adapter<char>(escaped), ' ', Json::error_handler_t::replace);
        serializer.dump(Json(std::string(text)), false, false, 0);
        put(escaped);
    }

    // Decimal::toString()'s text, quoted; the common amounts (up to 18 digits, no positive
    // exponent) without building a string.
    void decimal(const Decimal& value)
    {
        const __int128 coefficient = value.coefficient();
        int exponent = value.exponent();
        constexpr std::int64_t limit = 1'000'000'000'000'000'000;
        if (coefficient == 0 || exponent > 0 || exponent < -18 || coefficient >= limit || coefficient <= -limit) {
            *p_++ = '"';
            put(value.toString());
            *p_++ = '"';
            return;
        }
        auto magnitude = static_cast<std::uint64_t>(coefficient < 0 ? -coefficient : coefficient);
        // Trailing fraction zeros are not written.
        while (exponent < 0 && magnitude % 10 == 0) {
            magnitude /= 10;
            ++exponent;
        }
        // Written from the number's end back, straight into the room: the digit count gives its length.
        const int fraction = -exponent;
        int digits = 1;
        for (std::uint64_t power = 10; magnitude >= power; power *= 10) // below 10^18: no overflow
            ++digits;
        *p_++ = '"';
        if (coefficient < 0)
            *p_++ = '-';
        // No more digits than the fraction holds: "0." and the fraction's leading zeros before them.
        const int whole = digits > fraction ? digits - fraction : 1;
        char* const end = p_ + whole + (fraction > 0 ? fraction + 1 : 0);
        char* out = end;
        for (int i = 0; i < fraction; ++i) {
            *--out = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        }
        if (fraction > 0)
            *--out = '.';
        do {
            *--out = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        p_ = end;
        *p_++ = '"';
    }

    void date(Instant t)
    {
        if (t != lastDate_ || lastDateText_.empty()) {
            lastDate_ = t;
            lastDateText_ = dateText(t);
        }
        put(lastDateText_);
    }

    static std::string dateText(Instant t)
    {
        using namespace std::chrono;
        const auto day = floor<days>(t);
        const year_month_day date {day};
        const hh_mm_ss time {t - day};
        const int year = static_cast<int>(date.year());
        if (year < 0 || year > 9999)
            return '"' + encodeDateText(t) + '"';
        std::string text = "\"0000-00-00T00:00:00Z\"";
        const auto digits = [&text](int at, int value, int width) {
            for (int i = at + width - 1; i >= at; --i, value /= 10)
                text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        };
        digits(1, year, 4);
        digits(6, static_cast<int>(static_cast<unsigned>(date.month())), 2);
        digits(9, static_cast<int>(static_cast<unsigned>(date.day())), 2);
        digits(12, static_cast<int>(time.hours().count()), 2);
        digits(15, static_cast<int>(time.minutes().count()), 2);
        digits(18, static_cast<int>(time.seconds().count()), 2);
        return text;
    }

    // The upper-case 36-character text, as Uuid::toString() gives it.
    void uuid(const Uuid& id)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        *p_++ = '"';
        const auto& bytes = id.bytes();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                *p_++ = '-';
            *p_++ = hex[bytes[i] >> 4];
            *p_++ = hex[bytes[i] & 0xF];
        }
        *p_++ = '"';
    }

    void attachment(const Attachment& a)
    {
        put("{\n          \"addedAt\": ");
        date(a.addedAt);
        put(",\n          \"byteCount\": ");
        char number[24];
        const auto written = std::to_chars(number, number + sizeof number, a.byteCount);
        put(std::string_view(number, static_cast<std::size_t>(written.ptr - number)));
        put(",\n          \"id\": ");
        uuid(a.id);
        put(",\n          \"originalName\": ");
        text(a.originalName);
        put(",\n          \"storedName\": ");
        text(a.storedName);
        put("\n        }");
    }

    std::vector<char> scratch_;
    char* p_ = nullptr;
    Instant lastDate_ {};
    std::string lastDateText_;
};

// The fast reader met something it leaves to the complete decoder.
struct LeftToFullDecoder { };

using simdjson::dom::element;

std::string_view textOf(element value)
{
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        throw LeftToFullDecoder {};
    return text;
}

Uuid uuidOf(element value)
{
    if (auto uuid = Uuid::parse(textOf(value)))
        return *uuid;
    throw LeftToFullDecoder {};
}

Decimal decimalOf(element value)
{
    if (auto decimal = Decimal::parse(textOf(value)))
        return *decimal;
    throw LeftToFullDecoder {};
}

Instant dateOf(element value)
{
    if (auto date = parseDateText(textOf(value)))
        return *date;
    throw LeftToFullDecoder {};
}

simdjson::dom::object objectOf(element value)
{
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        throw LeftToFullDecoder {};
    return object;
}

simdjson::dom::array arrayOf(element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        throw LeftToFullDecoder {};
    return array;
}

Attachment attachmentOf(element value)
{
    Attachment a;
    unsigned seen = 0;
    for (auto [key, member] : objectOf(value)) {
        if (key == "id") {
            a.id = uuidOf(member);
            seen |= 1;
        } else if (key == "originalName") {
            a.originalName = textOf(member);
            seen |= 2;
        } else if (key == "storedName") {
            a.storedName = textOf(member);
            seen |= 4;
        } else if (key == "byteCount") {
            std::int64_t count = 0;
            if (member.get_int64().get(count) != simdjson::SUCCESS)
                throw LeftToFullDecoder {};
            a.byteCount = count;
            seen |= 8;
        } else if (key == "addedAt") {
            a.addedAt = dateOf(member);
            seen |= 16;
        }
    }
    if (seen != 31)
        throw LeftToFullDecoder {};
    return a;
}

PersonShare shareOf(element value)
{
    PersonShare share;
    unsigned seen = 0;
    for (auto [key, member] : objectOf(value)) {
        if (key == "personID") {
            share.personID = uuidOf(member);
            seen |= 1;
        } else if (key == "amount") {
            share.amount = decimalOf(member);
            seen |= 2;
        }
    }
    if (seen != 3)
        throw LeftToFullDecoder {};
    return share;
}

// The last date text one reader met and its instant: the file holds movements by date, so most
// follow one of the same date, and a comparison saves parsing the date again.
class LastDate {
public:
    Instant of(std::string_view text)
    {
        if (!known_ || text != text_) {
            auto date = parseDateText(text);
            if (!date)
                throw LeftToFullDecoder {};
            date_ = *date;
            text_ = text;
            known_ = true;
        }
        return date_;
    }

private:
    std::string text_;
    Instant date_ {};
    bool known_ = false;
};

// Whether `key` is `name`; with the length known here, the comparison is a few loads, not a call.
template <std::size_t N> bool named(std::string_view key, const char (&name)[N])
{
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// As Transaction::decode: five required keys, the others optional (absent or null: the default),
// unknown keys ignored, a repeated key's last value counts.
Transaction transactionOf(element value, LastDate& lastDate)
{
    Transaction t;
    // Built whole at the end, and only when there is something to hold; most movements name none
    // of them, and then not even the empty extras are set up.
    std::optional<TransactionExtras> extrasRead;
    const auto extras
        = [&extrasRead]() -> TransactionExtras& { return extrasRead ? *extrasRead : extrasRead.emplace(); };
    unsigned seen = 0;
    for (auto [key, member] : objectOf(value)) {
        const bool null = member.is_null();
        // By length first: most keys are then told apart by one comparison.
        switch (key.size()) {
        case 2:
            if (named(key, "id")) {
                t.id = uuidOf(member);
                seen |= 1;
            }
            break;
        case 4:
            if (named(key, "kind")) {
                auto kind = parseTransactionKind(textOf(member));
                if (!kind)
                    throw LeftToFullDecoder {};
                t.kind = *kind;
                seen |= 2;
            } else if (named(key, "date")) {
                t.date = lastDate.of(textOf(member));
                seen |= 8;
            } else if (named(key, "note")) {
                t.note = null ? std::string_view() : textOf(member);
            }
            break;
        case 6:
            if (named(key, "amount")) {
                t.amount = decimalOf(member);
                seen |= 4;
            } else if (named(key, "shares")) {
                if (extrasRead)
                    extrasRead->shares.clear();
                if (!null) {
                    for (element share : arrayOf(member))
                        extras().shares.push_back(shareOf(share));
                }
            }
            break;
        case 7:
            if (named(key, "account"))
                t.accountID = null ? std::string_view("principale") : textOf(member);
            break;
        case 8:
            if (named(key, "category")) {
                t.categoryID = textOf(member);
                seen |= 16;
            } else if (named(key, "currency")) {
                extras().currency = null ? std::nullopt : std::optional<std::string>(textOf(member));
            }
            break;
        case 9:
            if (named(key, "recurring"))
                t.recurringRuleID = null ? std::nullopt : std::optional<Uuid>(uuidOf(member));
            break;
        case 10:
            if (named(key, "transferTo"))
                t.transferToAccountID = null ? std::nullopt : std::optional<InternedText>(textOf(member));
            break;
        case 11:
            if (named(key, "attachments")) {
                if (extrasRead)
                    extrasRead->attachments.clear();
                if (!null) {
                    for (element a : arrayOf(member))
                        extras().attachments.push_back(attachmentOf(a));
                }
            }
            break;
        case 14:
            if (named(key, "originalAmount"))
                extras().originalAmount = null ? std::nullopt : std::optional<Decimal>(decimalOf(member));
            break;
        default:
            break;
        }
    }
    if (seen != 31)
        throw LeftToFullDecoder {};
    if (extrasRead && !extrasRead->empty()) // empty extras stay the null pointer the movement already holds
        t.extras = ExtrasPointer(std::move(*extrasRead));
    return t;
}

// The JSON value of a parsed element, as nlohmann's parser would have built it.
Json jsonOf(element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: {
        Json array = Json::array();
        for (element child : simdjson::dom::array(value))
            array.push_back(jsonOf(child));
        return array;
    }
    case simdjson::dom::element_type::OBJECT: {
        Json object = Json::object();
        for (auto [key, child] : simdjson::dom::object(value))
            object[std::string(key)] = jsonOf(child);
        return object;
    }
    case simdjson::dom::element_type::INT64: {
        const std::int64_t number = std::int64_t(value);
        if (number >= 0)
            return Json(static_cast<std::uint64_t>(number));
        return Json(number);
    }
    case simdjson::dom::element_type::UINT64:
        return Json(std::uint64_t(value));
    case simdjson::dom::element_type::DOUBLE:
        return Json(double(value));
    case simdjson::dom::element_type::STRING:
        return Json(std::string(std::string_view(value)));
    case simdjson::dom::element_type::BOOL:
        return Json(bool(value));
    case simdjson::dom::element_type::NULL_VALUE:
        return Json(nullptr);
    }
    throw LeftToFullDecoder {};
}

template <typename T> void fastArray(simdjson::dom::object document, std::string_view key, std::vector<T>& into)
{
    element section;
    if (document.at_key(key).get(section) != simdjson::SUCCESS || section.is_null())
        return;
    for (element child : arrayOf(section))
        into.push_back(T::decode(jsonOf(child)));
}

void fastTextSet(simdjson::dom::object document, std::string_view key, TextSet& into)
{
    element section;
    if (document.at_key(key).get(section) != simdjson::SUCCESS || section.is_null())
        return;
    for (element child : arrayOf(section))
        into.emplace(textOf(child));
}

// Every section but the movements, from a parsed document whose keys were checked to be distinct.
void readOtherSections(simdjson::dom::object document, LedgerData& data)
{
    fastArray(document, "customCategories", data.customCategories);
    element budgets;
    if (document.at_key("budgets").get(budgets) == simdjson::SUCCESS && !budgets.is_null()) {
        for (auto [category, amount] : objectOf(budgets)) {
            // A repeated category counts with its last text, readable or not.
            if (auto value = Decimal::parse(textOf(amount)))
                data.budgets.insert_or_assign(std::string(category), *value);
            else if (auto found = data.budgets.find(category); found != data.budgets.end())
                data.budgets.erase(found);
        }
    }
    fastArray(document, "accounts", data.accounts);
    fastArray(document, "recurringRules", data.recurringRules);
    fastArray(document, "categoryRules", data.categoryRules);
    fastArray(document, "unemploymentPeriods", data.unemploymentPeriods);
    fastArray(document, "savedSearches", data.savedSearches);
    fastArray(document, "savingsGoals", data.savingsGoals);
    fastArray(document, "loans", data.loans);
    fastArray(document, "assets", data.assets);
    fastTextSet(document, "ignoredSubscriptions", data.ignoredSubscriptions);
    fastTextSet(document, "dismissedAlerts", data.dismissedAlerts);
    fastArray(document, "people", data.people);
    fastArray(document, "sharedEntries", data.sharedEntries);
}

// The document's top-level object with its keys checked to be distinct (a repeated key would count
// once with its last value in the complete decoder), and the version it states.
std::pair<simdjson::dom::object, std::int64_t> documentOf(element root)
{
    const simdjson::dom::object document = objectOf(root);
    std::vector<std::string_view> keys;
    for (auto [key, member] : document)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
        throw LeftToFullDecoder {};
    element version;
    std::int64_t versionNumber = 0;
    if (document.at_key("version").get(version) != simdjson::SUCCESS
        || version.get_int64().get(versionNumber) != simdjson::SUCCESS)
        throw LeftToFullDecoder {};
    return {document, versionNumber};
}

// Runs `decode` and turns every failure into nullopt: the complete decoder then reads the text and
// words the error with the section's name.
template <typename Decode> std::optional<LedgerData> orLeftToFullDecoder(Decode&& decode)
{
    try {
        return decode();
    } catch (const LeftToFullDecoder&) {
        return std::nullopt;
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    } catch (const std::logic_error&) {
        return std::nullopt;
    } catch (const std::range_error&) {
        return std::nullopt;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// Gives the parser's buffers huge pages before their first touch: on a large text that is most of
// the page faults of the parse.
bool allocateParser(simdjson::dom::parser& parser, std::size_t bytes, std::size_t depth)
{
    if (parser.allocate(bytes, depth) != simdjson::SUCCESS || parser.doc.allocate(bytes) != simdjson::SUCCESS)
        return false;
    // At least: a tape word and a string byte per input byte, a structural index per input byte.
    fileio::adviseHugePages(parser.doc.tape.get(), bytes * sizeof(std::uint64_t));
    fileio::adviseHugePages(parser.doc.string_buf.get(), bytes);
    fileio::adviseHugePages(parser.implementation->structural_indexes.get(), bytes * sizeof(std::uint32_t));
    return true;
}

// nullopt when the text is left to the complete decoder; throws LedgerFormatError. `padded`:
// SIMDJSON_PADDING bytes after the text may be read (their content does not matter).
std::optional<LedgerData> decodeFast(std::string_view bytes, bool padded)
{
    if (bytes.empty())
        return std::nullopt;
    simdjson::dom::parser parser;
    if (!allocateParser(parser, bytes.size(), storedjson::maxDepth))
        return std::nullopt;
    element root;
    if (parser.parse(bytes.data(), bytes.size(), !padded).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    return orLeftToFullDecoder([&]() -> std::optional<LedgerData> {
        const auto [document, version] = documentOf(root);
        if (version >= firstNewerVersion)
            throw LedgerFormatError(version);
        LedgerData data;
        element transactions;
        if (document.at_key("transactions").get(transactions) != simdjson::SUCCESS)
            return std::nullopt;
        const bulkmemory::Scope bulk;
        LastDate lastDate;
        for (element t : arrayOf(transactions))
            data.transactions.push_back(transactionOf(t, lastDate));
        readOtherSections(document, data);
        return data;
    });
}

// A file is read without ever parsing its whole text at once: the movements array is cut into
// slices of about sliceBytes, each parsed on its own into the book (its parse stays in the cache and
// is reused), and the rest of the document is parsed with the array left empty. Where the array
// starts and ends and where it is cut are found by scanning a little of the text as JSON (any layout:
// white space anywhere, keys in any order), but those findings are only guesses; what makes the
// result that of the whole text is checked, not assumed:
// - the array's key lies at depth 1, outside any text, in the text before it;
// - every slice between two cuts, put in brackets, is a valid array of one or more objects, so each
//   cut is a comma between two movements of the array, and the last slice ends at its bracket;
// - the rest, with "[]" in the array's place, is a valid document.
// Together these make the whole text a valid document whose movements are exactly the slices'.
// Anything else (a damaged file, a guess that was wrong) gives nullopt.

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

enum class Search { found, more, absent };

// Finds the movements array's '[' reading from the text's start: the value of the key "transactions"
// (written without escapes) of the document's own object. The depth it counts is exact for a prefix
// of valid JSON, which is all that matters (an invalid one fails a later check).
class OpeningSearch {
public:
    // `text`: the text read so far, from the start; `whole`: it is all of it. Resumes where it stopped.
    Search run(std::string_view text, bool whole)
    {
        const Search more = whole ? Search::absent : Search::more;
        while (at_ < text.size()) {
            const char c = text[at_];
            if (c == '"') {
                const std::size_t end = textEnd(text, at_ + 1);
                if (end == std::string_view::npos)
                    return more;
                if (depth_ == 1 && text.substr(at_ + 1, end - at_ - 1) == "transactions") {
                    std::size_t next = skipSpace(text, end + 1);
                    if (next < text.size() && text[next] == ':')
                        next = skipSpace(text, next + 1);
                    if (next == text.size())
                        return more;
                    if (text[next] == '[') {
                        at_ = next;
                        return Search::found;
                    }
                }
                at_ = end + 1;
                continue;
            }
            if (c == '{' || c == '[')
                ++depth_;
            else if (c == '}' || c == ']')
                --depth_;
            ++at_;
        }
        return more;
    }
    std::size_t opening() const { return at_; }

private:
    // The quote that ends a text whose content starts at `from`; npos when the text goes on past `text`.
    static std::size_t textEnd(std::string_view text, std::size_t from)
    {
        for (;;) {
            const std::size_t at = text.find_first_of("\"\\", from);
            if (at == std::string_view::npos || text[at] == '"')
                return at;
            from = at + 2; // past the escaped character
            if (from >= text.size())
                return std::string_view::npos;
        }
    }
    static std::size_t skipSpace(std::string_view text, std::size_t at)
    {
        while (at < text.size() && isJsonSpace(text[at]))
            ++at;
        return at;
    }

    std::size_t at_ = 0;
    int depth_ = 0;
};

// Finds the movements array's ']' reading from the text's end back, given its '[' at `opening`.
// Backwards, valid JSON reads as well as forwards: outside texts there is no backslash, and inside
// one a quote ends it (backwards: starts it) when an even number of backslashes stands before it.
// The document's own members after the movements are walked back through, each array to its '['; an
// array longer than `guessAfter` bytes is taken for the movements without walking it all (another
// section that long after them only costs the complete decoder's reading, as the checks fail).
class ClosingSearch {
public:
    static constexpr std::size_t guessAfter = 128 << 10;

    ClosingSearch(std::size_t size, std::size_t opening)
        : at_(size)
        , opening_(opening)
    { }

    // `text`: the bytes from `start` to the text's end. Resumes where it stopped.
    Search run(std::string_view text, std::size_t start)
    {
        while (at_ > start) {
            const std::size_t i = at_ - 1 - start; // the byte looked at, in `text`
            if (inText_) {
                const void* quote = ::memrchr(text.data(), '"', i + 1);
                if (quote == nullptr) {
                    at_ = start;
                    break;
                }
                const auto q = static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
                std::size_t b = q;
                while (b > 0 && text[b - 1] == '\\')
                    --b;
                if (b == 0 && start > 0) {
                    at_ = start + q + 1; // the backslashes before it may go on in the text not read
                    break;
                }
                inText_ = (q - b) % 2 == 1;
                at_ = start + q;
                continue;
            }
            const char c = text[i];
            --at_;
            if (c == '"') {
                inText_ = true;
            } else if (c == '}' || c == ']') {
                if (depth_ == 1 && c == ']')
                    closing_ = at_;
                ++depth_;
            } else if (c == '{' || c == '[') {
                if (--depth_ == 1 && closing_ != none) {
                    if (at_ == opening_)
                        return Search::found;
                    closing_ = none;
                }
                if (depth_ < 1)
                    return Search::absent;
            }
            if (at_ <= opening_)
                return Search::absent;
            if (closing_ != none && closing_ - at_ > guessAfter)
                return Search::found;
        }
        return at_ == 0 ? Search::absent : Search::more;
    }
    std::size_t closing() const { return closing_; }
    // The first byte it has yet to look at.
    std::size_t reached() const { return at_; }

private:
    std::size_t at_; // one past the next byte to look at
    const std::size_t opening_;
    int depth_ = 0;
    bool inText_ = false;
    // The array's ']' a candidate is at; a plain index, not an optional, which GCC at -O3 takes for
    // read unset.
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t closing_ = none;
};

// The first comma at or after index `from` of `text` that stands between two objects ('}' before it
// and '{' after it, white space apart), with a line break in that white space when `lineBreaks` asks
// for one: a text cannot hold a line break, so in a layout that puts movements on lines of their own
// no note can pass for a cut. `decided` is false when the text read may end before that is known; the
// comma is then where to look again.
struct Cut {
    std::size_t comma;
    bool decided;
};
Cut cutAfter(std::string_view text, std::size_t from, bool lineBreaks)
{
    const auto breaksLine = [&](std::size_t begin, std::size_t end) {
        return !lineBreaks || text.substr(begin, end - begin).find_first_of("\n\r") != std::string_view::npos;
    };
    for (std::size_t at = from;; ++at) {
        at = text.find(',', at);
        if (at == std::string_view::npos)
            return {text.size(), false};
        std::size_t before = at;
        while (before > 0 && isJsonSpace(text[before - 1]))
            --before;
        if (before == 0 || text[before - 1] != '}')
            continue;
        std::size_t after = at + 1;
        while (after < text.size() && isJsonSpace(text[after]))
            ++after;
        if (after == text.size())
            return {at, false};
        if (text[after] == '{' && (breaksLine(before, at) || breaksLine(at + 1, after)))
            return {at, true};
    }
}

// The text the sliced reading takes piece by piece: one in memory, or a file read as it goes.
class Pieces {
public:
    virtual ~Pieces() = default;
    virtual std::size_t size() const = 0;
    // Appends the `count` bytes at `offset` to `out`; false when they cannot be read.
    virtual bool append(std::size_t offset, std::size_t count, std::string& out) = 0;
};

class TextPieces : public Pieces {
public:
    explicit TextPieces(std::string_view text)
        : text_(text)
    { }
    std::size_t size() const override { return text_.size(); }
    bool append(std::size_t offset, std::size_t count, std::string& out) override
    {
        out.append(text_.substr(offset, count));
        return true;
    }

private:
    std::string_view text_;
};

class FilePieces : public Pieces {
public:
    explicit FilePieces(const fileio::FileReader& reader)
        : reader_(reader)
    { }
    std::size_t size() const override { return reader_.size(); }
    bool append(std::size_t offset, std::size_t count, std::string& out) override
    {
        return reader_.read(offset, count, out);
    }

private:
    const fileio::FileReader& reader_;
};

// Reads are at least this long, so that a file costs few calls.
constexpr std::size_t readStep = 64 << 10;

// The cores this process may run on (a process pinned to one core decodes on that one alone).
unsigned usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

// Decodes the slices of the movements array on several threads, each slice into a list of its own;
// the lists are joined in slice order, so the book is the one a single thread reads, and so is the
// outcome: the first slice (in order) that fails decides it. The caller hands in slices as it cuts
// them and decodes one itself whenever enough are waiting, so with no helper threads it decodes
// every slice in turn.
class SliceDecoding {
public:
    SliceDecoding(std::size_t sliceBytes, unsigned helpers)
        : sliceBytes_(sliceBytes)
        , waitingLimit_(helpers)
        , inParts_(helpers > 0)
    {
        threads_.reserve(helpers);
        try {
            for (unsigned i = 0; i < helpers; ++i)
                threads_.emplace_back([this] { help(); });
        } catch (const std::system_error&) {
            // Fewer helpers; the caller decodes what they would have.
        }
    }
    ~SliceDecoding() { stop(true); }
    SliceDecoding(const SliceDecoding&) = delete;
    SliceDecoding& operator=(const SliceDecoding&) = delete;

    // An empty buffer for the next slice, with the room a slice usually needs.
    std::string buffer()
    {
        {
            const std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                std::string reused = std::move(spare_.back());
                spare_.pop_back();
                return reused;
            }
        }
        std::string fresh;
        fresh.reserve(sliceBytes_ + 2 * readStep + simdjson::SIMDJSON_PADDING);
        return fresh;
    }

    // `slice`: '[', movements, ']'. `whole`: it is the whole array, which may then be empty. False
    // once a slice has failed: reading further is of no use.
    bool add(std::string slice, bool whole)
    {
        std::unique_lock lock(mutex_);
        outcomes_.emplace_back();
        queue_.push_back(Job {std::move(slice), whole, &outcomes_.back()});
        if (queue_.size() > waitingLimit_ || threads_.empty())
            runOne(lock, callerParser_);
        else
            work_.notify_one();
        return !failed_;
    }

    // The movements of every slice in order; nullopt when a slice is not an array of movements;
    // rethrows what decoding a slice threw.
    std::optional<TransactionList> finish()
    {
        stop(false);
        std::vector<TransactionList> parts;
        parts.reserve(outcomes_.size() + 1);
        parts.push_back(std::move(inOrder_));
        for (Outcome& outcome : outcomes_) {
            if (outcome.error)
                std::rethrow_exception(outcome.error);
            if (!outcome.readable)
                return std::nullopt;
            parts.push_back(std::move(outcome.movements));
        }
        // Joined in pairs, round by round: appending each part to one list would move that list's
        // blocks once per part after them, thousands of times over in a large book.
        while (parts.size() > 1) {
            std::size_t joined = 0;
            for (std::size_t i = 0; i < parts.size(); i += 2) {
                if (i + 1 < parts.size())
                    parts[i].append(std::move(parts[i + 1]));
                if (joined != i)
                    parts[joined] = std::move(parts[i]);
                ++joined;
            }
            parts.resize(joined);
        }
        return std::move(parts.front());
    }

private:
    struct Outcome {
        TransactionList movements;
        std::exception_ptr error;
        bool readable = false;
    };
    struct Job {
        std::string text;
        bool whole;
        Outcome* outcome;
    };
    struct Parser {
        simdjson::dom::parser parser;
        bool allocated = false;
        LastDate lastDate;
    };

    void help()
    {
        const bulkmemory::Scope bulk; // this thread's blocks come from regions of its own
        Parser parser;
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            runOne(lock, parser);
        }
    }

    // Decodes the oldest waiting slice with the lock released.
    void runOne(std::unique_lock<std::mutex>& lock, Parser& parser)
    {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        const bool skip = failed_;
        lock.unlock();
        if (!skip)
            decode(job, parser);
        lock.lock();
        if (job.outcome->error || (!skip && !job.outcome->readable))
            failed_ = true;
        job.text.clear();
        spare_.push_back(std::move(job.text));
    }

    void decode(Job& job, Parser& parser)
    {
        Outcome& outcome = *job.outcome;
        try {
            // A slice sits one level deeper in the file than in its brackets.
            if (!parser.allocated
                && parser.parser.allocate(sliceBytes_ + (16 << 10), storedjson::maxDepth - 1) != simdjson::SUCCESS)
                return;
            parser.allocated = true;
            std::string& text = job.text;
            element root;
            if (parser.parser.parse(text.data(), text.size(), text.capacity() - text.size() < simdjson::SIMDJSON_PADDING)
                    .get(root)
                != simdjson::SUCCESS)
                return;
            const simdjson::dom::array elements = arrayOf(root);
            // An empty slice between two cuts would make ",," of the commas.
            if (elements.size() == 0 && !job.whole)
                return;
            // On one thread every slice goes straight into one list; on several, each into its own,
            // whose last block gets only the room it needs.
            TransactionList& into = inParts_ ? outcome.movements : inOrder_;
            if (inParts_)
                into.reserveAppends(elements.size());
            for (element t : elements)
                into.push_back(transactionOf(t, parser.lastDate));
            outcome.readable = true;
        } catch (...) {
            outcome.error = std::current_exception();
        }
    }

    // Lets the helpers finish what waits (or drop it, `abandon`) and joins them; the caller decodes
    // what is left.
    void stop(bool abandon)
    {
        {
            std::unique_lock lock(mutex_);
            closing_ = true;
            if (abandon)
                failed_ = true;
            work_.notify_all();
            while (!queue_.empty())
                runOne(lock, callerParser_);
        }
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }

    const std::size_t sliceBytes_;
    const std::size_t waitingLimit_;
    const bool inParts_;
    TransactionList inOrder_; // the movements decoded when there are no helpers
    Parser callerParser_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<Job> queue_;
    std::deque<Outcome> outcomes_; // a deque: helpers fill their outcomes while more are added
    std::vector<std::string> spare_;
    bool closing_ = false;
    bool failed_ = false;
    std::vector<std::thread> threads_;
};

// The outcome when the text cannot be cut further: that of the slices before, had one failed (a
// reading on one thread meets it first), else nothing.
std::optional<LedgerData> unreadable(SliceDecoding& decoding)
{
    decoding.finish();
    return std::nullopt;
}

// How a movements array of `bytes` is cut and shared: slices of `sliceBytes` (defaultSliceBytes when
// not given), on as many threads as there are cores, up to maxHelpers helpers, when there are slices
// enough for each to take a few.
struct Sharing {
    std::size_t sliceBytes;
    unsigned helpers;
};
constexpr unsigned maxHelpers = 3;
Sharing sharingFor(std::size_t bytes, std::optional<std::size_t> sliceBytes, unsigned threads)
{
    const unsigned cores = threads != 0 ? threads : std::min(usableCores(), maxHelpers + 1);
    const std::size_t slice = sliceBytes.value_or(defaultSliceBytes);
    const std::size_t slices = bytes / std::max<std::size_t>(slice, 1);
    return {slice, static_cast<unsigned>(std::min<std::size_t>(cores - 1, slices / 2))};
}

// `head`: the text read from the start, which is the whole text when the movements' key was not found
// (nullopt is then given), so that the caller need not read it again. `sliceBytes` and `threads`
// as sharingFor takes them.
std::optional<LedgerData> decodeInSlices(
    Pieces& text, std::optional<std::size_t> requestedSlice, unsigned threads, std::string& head)
{
    const std::size_t size = text.size();

    // The movements' key, read up to.
    OpeningSearch opening;
    for (Search step = opening.run(head, head.size() == size); step != Search::found;
         step = opening.run(head, head.size() == size)) {
        if (step == Search::absent)
            return std::nullopt;
        const std::size_t count = std::min(size - head.size(), std::max(readStep, head.size()));
        head.reserve(head.size() + count + readPadding);
        if (!text.append(head.size(), count, head))
            return std::nullopt;
    }
    const std::size_t open = opening.opening();

    // The array's end, read from the end of the text back.
    std::string tail;
    std::size_t tailStart = size;
    ClosingSearch closing(size, open);
    for (Search step = closing.run(tail, tailStart); step != Search::found; step = closing.run(tail, tailStart)) {
        if (step == Search::absent)
            return std::nullopt;
        const std::size_t count = std::min(tailStart, std::max(readStep, size - tailStart));
        std::string piece;
        piece.reserve(count + tail.size());
        if (!text.append(tailStart - count, count, piece))
            return std::nullopt;
        piece += tail;
        tail = std::move(piece);
        tailStart -= count;
    }
    const std::size_t close = closing.closing();

    std::string rest;
    rest.reserve(open + (size - close) + 1 + simdjson::SIMDJSON_PADDING);
    rest.append(std::string_view(head).substr(0, open));
    rest += "[]";
    rest.append(std::string_view(tail).substr(close + 1 - tailStart));
    head = std::string();
    tail = std::string();
    simdjson::dom::parser parser;
    element root;
    if (parser.allocate(rest.size(), storedjson::maxDepth) != simdjson::SUCCESS
        || parser.parse(rest.data(), rest.size(), rest.capacity() - rest.size() < simdjson::SIMDJSON_PADDING).get(root)
            != simdjson::SUCCESS)
        return std::nullopt;

    return orLeftToFullDecoder([&]() -> std::optional<LedgerData> {
        const auto [document, version] = documentOf(root);
        if (version >= firstNewerVersion)
            return std::nullopt; // the complete decoder refuses it, once it has checked the rest
        LedgerData data;
        const bulkmemory::Scope bulk;
        const Sharing sharing = sharingFor(close - open, requestedSlice, threads);
        const std::size_t sliceBytes = sharing.sliceBytes;
        SliceDecoding decoding(sliceBytes, sharing.helpers);
        // '[' and the text from `from` on, read up to `readEnd`: a slice is decoded from the text read.
        std::string buffer = decoding.buffer();
        buffer += '[';
        std::size_t from = open + 1;
        std::size_t readEnd = from;
        // Whether the first movement starts on a line of its own, as in any layout that breaks lines
        // between elements; known once the first cut is looked for.
        std::optional<bool> lineBreaks;
        const auto readUpTo = [&](std::size_t end) {
            if (!text.append(readEnd, end - readEnd, buffer))
                return false;
            readEnd = end;
            return true;
        };
        for (;;) {
            std::size_t to = close;
            if (close - from > sliceBytes) {
                // The first cut at or after from + sliceBytes that lies wholly before the array's end.
                std::size_t searched = from + sliceBytes; // in the text
                for (;;) {
                    if (readEnd > searched) {
                        if (!lineBreaks) {
                            const std::size_t first = std::string_view(buffer).find_first_not_of(" \t\n\r", 1);
                            lineBreaks = std::string_view(buffer).substr(1, first - 1).find_first_of("\n\r")
                                != std::string_view::npos;
                        }
                        const Cut cut = cutAfter(buffer, searched - from + 1, *lineBreaks);
                        if (cut.decided) {
                            to = from + cut.comma - 1;
                            break;
                        }
                        searched = from + cut.comma - 1;
                    }
                    if (readEnd == close)
                        break;
                    if (!readUpTo(std::min(close, std::max(readEnd + readStep, searched + 1))))
                        return unreadable(decoding);
                }
            }
            if (readEnd < to && !readUpTo(to))
                return unreadable(decoding);
            const std::size_t length = to - from + 1; // with the '['
            // The text read past the cut starts the next slice.
            std::string next;
            if (to != close) {
                next = decoding.buffer();
                next += '[';
                next.append(std::string_view(buffer).substr(length + 1));
            }
            buffer.resize(length);
            buffer += ']'; // over the comma between two movements
            if (!decoding.add(std::move(buffer), from == open + 1 && to == close) || to == close)
                break;
            buffer = std::move(next);
            from = to + 1;
        }
        auto movements = decoding.finish();
        if (!movements)
            return std::nullopt;
        data.transactions = std::move(*movements);
        readOtherSections(document, data);
        return data;
    });
}

// Every reading but the sliced one, for a whole text; `padded` as for decodeFast.
LedgerData decodeWhole(std::string_view bytes, bool padded)
{
    if (auto data = decodeFast(bytes, padded))
        return std::move(*data);
    return decodeWithDom(bytes);
}

} // namespace

std::optional<LedgerData> decodeInSlices(std::string_view bytes, std::size_t sliceBytes, unsigned threads)
{
    TextPieces text(bytes);
    std::string head;
    return decodeInSlices(text, sliceBytes, threads, head);
}

namespace {

// The slices and threads chosen for the text's size and the cores at hand.
std::optional<LedgerData> decodeSliced(std::string_view bytes)
{
    TextPieces text(bytes);
    std::string head;
    return decodeInSlices(text, std::nullopt, 0, head);
}

void write(const LedgerData& data, std::string& out, const fileio::Sink* sink)
{
    DocumentWriter writer(out, sink);
    writer.begin();
    // Members in sorted key order.
    writer.array("accounts", data.accounts, encodeRecord);
    writer.array("assets", data.assets, encodeRecord);
    Json budgets = Json::object();
    for (const auto& [category, amount] : data.budgets)
        budgets[category] = amount.toString();
    writer.value("budgets", budgets);
    writer.array("categoryRules", data.categoryRules, encodeRecord);
    writer.array("customCategories", data.customCategories, encodeRecord);
    const auto text = [](const std::string& s) { return Json(s); };
    writer.array("dismissedAlerts", data.dismissedAlerts, text); // a std::set: already ascending
    writer.array("ignoredSubscriptions", data.ignoredSubscriptions, text);
    writer.array("loans", data.loans, encodeRecord);
    writer.array("people", data.people, encodeRecord);
    writer.array("recurringRules", data.recurringRules, encodeRecord);
    writer.array("savedSearches", data.savedSearches, encodeRecord);
    writer.array("savingsGoals", data.savingsGoals, encodeRecord);
    writer.array("sharedEntries", data.sharedEntries, encodeRecord);
    MovementWriter movements;
    writer.arrayWith("transactions", inFileOrder(data.transactions),
        [&](const Transaction* t, std::string& out) { movements.append(*t, out); });
    writer.array("unemploymentPeriods", data.unemploymentPeriods, encodeRecord);
    writer.value("version", Json(writtenVersion));
    writer.end();
    writer.flush();
}

} // namespace

std::string encode(const LedgerData& data)
{
    std::string out;
    out.reserve(512 + data.transactions.size() * 320);
    write(data, out, nullptr);
    return out;
}

void encode(const LedgerData& data, const fileio::Sink& sink)
{
    std::string buffer;
    buffer.reserve(2 << 20);
    write(data, buffer, &sink);
}

LedgerData decode(std::string_view bytes)
{
    if (auto data = decodeSliced(bytes))
        return std::move(*data);
    return decodeWhole(bytes, false);
}

static_assert(readPadding >= simdjson::SIMDJSON_PADDING);

LedgerData decodePadded(const std::string& bytes)
{
    if (auto data = decodeSliced(bytes))
        return std::move(*data);
    return decodeWhole(bytes, bytes.capacity() - bytes.size() >= readPadding);
}

LedgerData load(const std::filesystem::path& file)
{
    std::string head;
    {
        const fileio::FileReader reader(file);
        FilePieces pieces(reader);
        auto data = decodeInSlices(pieces, std::nullopt, 0, head);
        // A file changed while it was read is read again whole, as readFile does.
        if (data && reader.unchanged())
            return std::move(*data);
        if (!data && head.size() == reader.size() && reader.unchanged()) {
            const bool padded = head.capacity() - head.size() >= readPadding;
            return decodeWhole(head, padded);
        }
    }
    return decodePadded(fileio::readFile(file, readPadding));
}

LedgerData decodeWithDom(std::string_view bytes)
{
    const Json document = storedjson::parse(bytes);
    json::expectObject(document, "");

    // The version first: a newer file is refused before any section is read.
    const long long version = json::requiredInteger(document, "version");
    if (version >= firstNewerVersion)
        throw LedgerFormatError(version);

    LedgerData data;
    const bulkmemory::Scope bulk;
    guarded("transactions", json::required(document, "transactions"), [&](const Json& section) {
        json::expectArray(section, "transactions");
        for (const Json& element : section)
            data.transactions.push_back(Transaction::decode(element));
    });
    readArray(document, "customCategories", data.customCategories);
    readSection(document, "budgets", [&](const Json& section) {
        json::expectObject(section, "budgets");
        for (const auto& [category, value] : section.items()) {
            if (!value.is_string())
                throw JsonDecodingError(JsonDecodingError::Kind::typeMismatch, "budgets",
                    "Expected to decode String but found another type instead.");
            // An amount that does not read is dropped; the rest of the book still loads.
            if (auto amount = Decimal::parse(value.get_ref<const std::string&>()))
                data.budgets.emplace(category, *amount);
        }
    });
    readArray(document, "accounts", data.accounts);
    readArray(document, "recurringRules", data.recurringRules);
    readArray(document, "categoryRules", data.categoryRules);
    readArray(document, "unemploymentPeriods", data.unemploymentPeriods);
    readArray(document, "savedSearches", data.savedSearches);
    readArray(document, "savingsGoals", data.savingsGoals);
    readArray(document, "loans", data.loans);
    readArray(document, "assets", data.assets);
    readTextSet(document, "ignoredSubscriptions", data.ignoredSubscriptions);
    readTextSet(document, "dismissedAlerts", data.dismissedAlerts);
    readArray(document, "people", data.people);
    readArray(document, "sharedEntries", data.sharedEntries);
    return data;
}

} // namespace ledgerfile
} // namespace orvanta
