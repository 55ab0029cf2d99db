#pragma once
// Euro reference rates: the currencies offered, the table of downloaded days with its lookup, the
// conversion to euro, and the download and parsing of the reference-rate feed (last 90 days).

#include "core/calendar.h"
#include "core/decimal.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

namespace orvanta {

namespace Currencies {
// The ISO 4217 codes offered as foreign currencies, in the order shown; the euro is not one of them.
extern const std::array<std::string_view, 30> common;
} // namespace Currencies

// Day key ("2024-01-15", as the feed writes it) -> currency code -> units of the currency per euro.
using RateDays = std::map<std::string, std::map<std::string, Decimal>>;

// Why a download gave no table.
class RateFeedError : public std::runtime_error {
public:
    enum class Code {
        transport, // no connection, TLS failure, timeout, a body cut short
        badServerResponse, // an HTTP status other than 200
        cannotParseResponse, // no usable rate in the body
        tooLarge, // the body passed the size cap
        stopped, // the request's stop was asked for
    };
    RateFeedError(Code code, const std::string& detail)
        : std::runtime_error(detail)
        , code_(code)
    { }
    Code code() const noexcept { return code_; }

private:
    Code code_;
};

// Where and how the feed is fetched. Production uses the defaults; tests point the URL at a local server.
struct RateFeedRequest {
    std::string url = feedURL();
    std::chrono::milliseconds connectTimeout {10'000};
    std::chrono::milliseconds totalTimeout {30'000};
    std::size_t maxBytes = 4 * 1024 * 1024;
    // Ends the transfer at once when requested (the application quitting), a name lookup under way
    // included: the download throws, and waits for nothing outside.
    std::stop_token stop;

    // https://<rates host of the build>/stats/eurofxref/eurofxref-hist-90d.xml
    static std::string feedURL();
};

struct ExchangeRates {
    RateDays days;

    // The rate of the date's day or of up to seven days before it; "EUR" is always 1.
    std::optional<Decimal> rate(std::string_view currency, Instant date, const Calendar& calendar) const;
    // The amount in euro, rounded to cents (halves away from zero); 0 for a rate not above zero (or one
    // so small that the result cannot be held).
    static Decimal convert(const Decimal& amount, const Decimal& rate);

    // Fetches and parses the feed on the calling thread; throws RateFeedError.
    static ExchangeRates downloadNow(const RateFeedRequest& request = {});
    // The same on a thread of its own; the future carries the table or the RateFeedError. Its
    // destructor waits for the transfer, which the request's total timeout bounds.
    static std::future<ExchangeRates> download(RateFeedRequest request = {});

    bool operator==(const ExchangeRates&) const = default;
};

// Streaming reader of the feed. Days read before a broken part of the document are kept; a document
// that declares entities is refused at the declaration.
class ECBParser {
public:
    ECBParser();
    ~ECBParser();
    ECBParser(const ECBParser&) = delete;
    ECBParser& operator=(const ECBParser&) = delete;

    // Feeds the next bytes; false once the parser has stopped (bad XML, an entity declaration).
    bool feed(std::string_view bytes);
    // Ends the document and hands over the days read.
    RateDays finish();

    // The whole feed at once.
    static RateDays parse(std::string_view bytes);

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace orvanta
