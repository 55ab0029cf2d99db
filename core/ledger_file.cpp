#include "core/ledger_file.h"

#include "core/core_texts.h"
#include "core/stored_json.h"

#include <algorithm>
#include <functional>

namespace orvanta {

LedgerFormatError::LedgerFormatError(std::int64_t version)
    : CoreError(coreText("Il file dei movimenti viene da una versione più recente di Orvanta (formato %lld).",
        {static_cast<long long>(version)}))
    , version_(version)
{ }

namespace ledgerfile {

namespace {

// Writes the document member by member so that only one record's JSON value exists at a
// time; the text is exactly what dumping the whole document at once would give.
class DocumentWriter {
public:
    explicit DocumentWriter(std::string& out)
        : out_(out)
        , serializer_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace)
    { }

    void begin() { out_ += '{'; }
    void end() { out_ += "\n}"; }

    void value(std::string_view key, const Json& value)
    {
        member(key);
        serializer_.dump(value, true, false, indentStep, indentStep);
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
    nlohmann::detail::serializer<Json> serializer_;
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

std::vector<const Transaction*> inFileOrder(const TransactionList& transactions)
{
    std::vector<const Transaction*> order;
    order.reserve(transactions.size());
    for (const Transaction& t : transactions)
        order.push_back(&t);
    // The id's bytes compare as its upper-case text does (hex digits and hyphens at fixed
    // places), so no text is built for the comparison.
    std::stable_sort(order.begin(), order.end(), [](const Transaction* a, const Transaction* b) {
        if (a->date != b->date)
            return a->date < b->date;
        return a->id < b->id;
    });
    return order;
}

} // namespace

std::string encode(const LedgerData& data)
{
    std::string out;
    out.reserve(512 + data.transactions.size() * 400);
    DocumentWriter writer(out);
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
    writer.array("transactions", inFileOrder(data.transactions), [](const Transaction* t) { return t->encode(); });
    writer.array("unemploymentPeriods", data.unemploymentPeriods, encodeRecord);
    writer.value("version", Json(writtenVersion));
    writer.end();
    return out;
}

LedgerData decode(std::string_view bytes)
{
    const Json document = storedjson::parse(bytes);
    json::expectObject(document, "");

    // The version first: a newer file is refused before any section is read.
    const long long version = json::requiredInteger(document, "version");
    if (version >= firstNewerVersion)
        throw LedgerFormatError(version);

    LedgerData data;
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
