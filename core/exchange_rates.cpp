/*
 * Looks up euro reference rates by day, converts amounts to euro, and fetches and parses the rate
 * feed. A download runs downloadNow on its own thread: perform drives curl, receive gathers the
 * body in a Transfer, and ECBParser turns the finished body into the day table that rate later
 * searches. Expat's callbacks share the parser's State, and curl's callback shares the Transfer,
 * where flags record why it refused data. Failures of the download reach the caller as
 * RateFeedError, while a broken document merely ends parsing early.
 */
#include "core/exchange_rates.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <expat.h>
#include <limits>
#include <mutex>

#ifndef ORVANTA_RATES_HOST
// A build may define its own host; it has to be a bare host name, since feedURL adds the scheme
// and the path around it.
#define ORVANTA_RATES_HOST "www.ecb.europa.eu"
#endif

namespace orvanta {

const std::array<std::string_view, 30> Currencies::common {"USD", "GBP", "CHF", "JPY", "CAD", "AUD", "NZD", "SEK",
    "NOK", "DKK", "PLN", "CZK", "HUF", "RON", "BGN", "ISK", "TRY", "CNY", "HKD", "SGD", "KRW", "INR", "IDR", "MYR",
    "PHP", "THB", "ILS", "MXN", "BRL", "ZAR"};

std::string RateFeedRequest::feedURL()
{
    return std::string("https://") + ORVANTA_RATES_HOST + "/stats/eurofxref/eurofxref-hist-90d.xml";
}

std::optional<Decimal> ExchangeRates::rate(std::string_view currency, Instant date, const Calendar& calendar) const
{
    if (currency == "EUR")
        return Decimal(1);
    // Days without rates, such as weekends, fall back to the nearest earlier day, eight days being
    // tried in all. If the table has 2024-01-12 but neither of the next two days, a lookup for
    // 2024-01-14 succeeds at back = 2. A day that exists but lacks this currency is passed over in
    // the same way.
    for (int back = 0; back <= 7; ++back) {
        const auto day = calendar.components(calendar.addingDays(date, -back));
        char key[32];
        // Zero padding matters: the keys are the feed's own date text, so 5 January 2024 must
        // become "2024-01-05" to match.
        std::snprintf(key, sizeof key, "%04d-%02d-%02d", day.year, day.month, day.day);
        const auto found = days.find(key);
        if (found == days.end())
            continue;
        const auto rate = found->second.find(std::string(currency));
        if (rate != found->second.end())
            return rate->second;
    }
    return std::nullopt;
}

Decimal ExchangeRates::convert(const Decimal& amount, const Decimal& rate)
{
    // Rates are units of currency per euro, hence the division below: 110 at a rate of 1.10 gives
    // 100.00. This guard keeps zero and negative rates away from it.
    if (rate <= Decimal(0))
        return Decimal(0);
    try {
        return (amount / rate).rounded(2, Decimal::RoundingMode::plain);
    } catch (const std::overflow_error&) {
        return Decimal(0); // a rate so small that the euro amount cannot be held is no usable rate
    }
}

// ---- Feed parsing

struct ECBParser::State {
    XML_Parser parser = nullptr;
    RateDays days;
    std::optional<std::string> currentDay;
    // Once true, no more input reaches expat; set by a parse error, a refused entity, a failed
    // creation or finish().
    bool stopped = false;
};

namespace {

void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto& state = *static_cast<ECBParser::State*>(userData);
    if (std::strcmp(name, "Cube") != 0)
        return;
    const char* time = nullptr;
    const char* currency = nullptr;
    const char* rate = nullptr;
    // Expat passes names and values alternately in one array ended by a null pointer, hence the
    // step of two.
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], "time") == 0)
            time = attributes[i + 1];
        else if (std::strcmp(attributes[i], "currency") == 0)
            currency = attributes[i + 1];
        else if (std::strcmp(attributes[i], "rate") == 0)
            rate = attributes[i + 1];
    }
    if (time != nullptr) {
        // Copied into a string because expat's attribute pointers last only for this callback. The
        // rate elements that follow belong to this day until another one replaces it.
        state.currentDay = time;
        return;
    }
    if (!state.currentDay || currency == nullptr || rate == nullptr)
        return;
    // The day's entry is created only once a rate has parsed, so a day without usable rates never
    // appears and an empty table means that no rate was read. A repeated currency within a day
    // overwrites the earlier value.
    if (const auto value = Decimal::parse(rate))
        state.days[*state.currentDay][currency] = *value;
}

// Entity declarations are how entity-expansion attacks start; the feed never has any.
void XMLCALL refuseEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
    const XML_Char*, const XML_Char*, const XML_Char*)
{
    auto& state = *static_cast<ECBParser::State*>(userData);
    state.stopped = true;
    // XML_FALSE makes the stop final rather than a pause, and the XML_Parse call in progress
    // returns an error.
    XML_StopParser(state.parser, XML_FALSE);
}

} // namespace

ECBParser::ECBParser()
    : state_(std::make_unique<State>())
{
    state_->parser = XML_ParserCreate(nullptr);
    if (state_->parser == nullptr) {
        // Without a parser the object still works as a stopped one: feed() answers false and
        // finish() returns an empty table.
        state_->stopped = true;
        return;
    }
    XML_SetUserData(state_->parser, state_.get());
    XML_SetStartElementHandler(state_->parser, startElement);
    XML_SetEntityDeclHandler(state_->parser, refuseEntityDeclaration);
}

ECBParser::~ECBParser()
{
    if (state_->parser != nullptr)
        XML_ParserFree(state_->parser);
}

bool ECBParser::feed(std::string_view bytes)
{
    while (!state_->stopped && !bytes.empty()) {
        // XML_Parse takes its length as an int, so larger input is split. With a 32-bit int the
        // limit is 1,073,741,823 bytes, and 3,000,000,000 bytes would go in as three chunks.
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), std::numeric_limits<int>::max() / 2);
        if (XML_Parse(state_->parser, bytes.data(), static_cast<int>(chunk), XML_FALSE) != XML_STATUS_OK)
            state_->stopped = true;
        bytes.remove_prefix(chunk);
    }
    return !state_->stopped;
}

RateDays ECBParser::finish()
{
    if (!state_->stopped) {
        // The result is ignored on purpose: a document cut short fails here, yet the days already
        // read are still handed over.
        XML_Parse(state_->parser, nullptr, 0, XML_TRUE);
        state_->stopped = true;
    }
    return std::move(state_->days);
}

RateDays ECBParser::parse(std::string_view bytes)
{
    ECBParser parser;
    // A false answer needs no handling, since finish() returns whatever was read before the stop.
    parser.feed(bytes);
    return parser.finish();
}

// ---- Download

namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct Transfer {
    CURL* curl = nullptr;
    std::size_t maxBytes = 0;
    std::string body;
    bool tooLarge = false;
    bool badStatus = false;
};

// Returning fewer bytes than curl offered makes it abort with a write error, which says nothing of
// the cause; the flags set here let downloadNow tell the cases apart.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto& transfer = *static_cast<Transfer*>(userData);
    const std::size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        transfer.badStatus = true;
        return 0; // no reason to read an error page
    }
    // Checked before appending, so the body never exceeds the cap: with 4,190,000 bytes held and a
    // cap of 4,194,304, a block of 16,384 is refused whole.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

void initialiseCurlOnce()
{
    static std::once_flag once;
    // Downloads may start on several threads at once, so the global set-up is guarded to run a
    // single time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Runs the transfer like curl_easy_perform, but a stop request wakes the wait and ends it at once
// instead of at the next timeout.
CURLcode perform(CURL* curl, const std::stop_token& stop)
{
    using Code = RateFeedError::Code;
    if (stop.stop_requested())
        throw RateFeedError(Code::stopped, "the transfer was stopped");
    std::unique_ptr<CURLM, CurlMultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK)
        throw RateFeedError(Code::transport, "cannot start a transfer");
    // Declared after the multi handle and therefore destroyed before it, so the easy handle is
    // detached on every exit, throws included, before the multi handle is cleaned up.
    struct Detach {
        CURLM* multi;
        CURL* curl;
        ~Detach() { curl_multi_remove_handle(multi, curl); }
    } detach {multi.get(), curl};
    // Declared last so that it goes first: its destructor waits for a callback running on another
    // thread, which keeps the multi handle alive for the wakeup.
    std::stop_callback wake(stop, [m = multi.get()] { curl_multi_wakeup(m); });
    for (;;) {
        int running = 0;
        if (const CURLMcode failed = curl_multi_perform(multi.get(), &running); failed != CURLM_OK)
            throw RateFeedError(Code::transport, curl_multi_strerror(failed));
        // Tested after each round and before the completion check, so a stop that arrives as the
        // transfer ends still counts as stopped.
        if (stop.stop_requested())
            throw RateFeedError(Code::stopped, "the transfer was stopped");
        if (running == 0)
            break;
        if (const CURLMcode failed = curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr); failed != CURLM_OK)
            throw RateFeedError(Code::transport, curl_multi_strerror(failed));
    }
    int queued = 0;
    // curl_multi_perform reports only on the multi handle; the transfer's own result arrives
    // through this message queue.
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            return message->data.result;
    }
    throw RateFeedError(Code::transport, "the transfer ended without a result");
}

} // namespace

ExchangeRates ExchangeRates::downloadNow(const RateFeedRequest& request)
{
    using Code = RateFeedError::Code;
    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw RateFeedError(Code::transport, "cannot start a transfer");
    Transfer transfer;
    transfer.curl = curl.get();
    transfer.maxBytes = request.maxBytes;
    // Starts empty so that the final error check can tell whether curl wrote a detail, and
    // otherwise use the general text for the code.
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // Plain HTTP only reaches a server the caller names (tests on the loopback); redirects stay on HTTPS.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A name lookup runs on a thread of curl's own, and the system's resolver cannot be interrupted: a
    // transfer ended during one lets that thread finish alone rather than waiting for a name server that
    // does not answer (a quit would wait with it).
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    // Lets curl refuse a body whose announced length is over the cap; receive enforces the cap
    // when no length is announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""); // the cap counts decoded bytes
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Orvanta");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = perform(c, request.stop);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // The flags come before the general result check, because an abort by receive would otherwise
    // be reported as a transport error. The second condition catches a bad status with an empty
    // body, for which receive has no data to refuse.
    if (transfer.badStatus || (result == CURLE_OK && status != 200))
        throw RateFeedError(Code::badServerResponse, "HTTP status " + std::to_string(status));
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        throw RateFeedError(Code::tooLarge, "the feed is larger than " + std::to_string(request.maxBytes) + " bytes");
    if (result != CURLE_OK)
        throw RateFeedError(Code::transport, errorText[0] != '\0' ? errorText : curl_easy_strerror(result));

    ExchangeRates rates;
    rates.days = ECBParser::parse(transfer.body);
    if (rates.days.empty())
        throw RateFeedError(Code::cannotParseResponse, "the feed holds no rate");
    return rates;
}

std::future<ExchangeRates> ExchangeRates::download(RateFeedRequest request)
{
    // The async policy forces a thread; the default could defer the work until someone asks for
    // the result. The closure owns the request, including its stop token, so the caller's copy may
    // go away.
    return std::async(std::launch::async, [request = std::move(request)] { return downloadNow(request); });
}

} // namespace orvanta
