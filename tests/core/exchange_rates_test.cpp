/*
 * Checks exchange rates in three stages: looking up and converting with a table, parsing the XML
 * feed into days of rates, and downloading that feed. The same sample text goes straight to
 * ECBParser or is served by a LocalServer, so a download can be compared with what the parser
 * alone makes of it. Download failures are told apart by their error code. The stop tests run the
 * transfer on another thread, because the call under test blocks until it is stopped.
 */
#include "core/exchange_rates.h"
#include "tests/support/local_http_server.h"
#include "tests/support/silent_name_server.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>

using namespace orvanta;
using orvanta::test::LocalServer;
using namespace std::chrono_literals;

namespace {

// Read on first use, so a test that needs no zone never loads the zone tables.
const Calendar& rome()
{
    // The result is dereferenced unchecked, so the machine running the tests must know this zone.
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

// The text must be a valid number: a failed parse is dereferenced without a check.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

// The days go inside an outer Cube that has neither a time nor a currency, so a parser has to tell
// the three uses of Cube apart by their attributes.
std::string feed(const std::string& cubes)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">
<gesmes:subject>Reference rates</gesmes:subject>
<Cube>)" + cubes
        + "</Cube>\n</gesmes:Envelope>\n";
}

// The gaps matter to the lookup tests: the 13th and 14th have no entry, GBP is missing on the
// 15th, and JPY appears on the 15th alone.
const std::string threeDays = feed(R"(
<Cube time="2024-01-15"><Cube currency="USD" rate="1.0950"/><Cube currency="JPY" rate="160.31"/></Cube>
<Cube time="2024-01-12"><Cube currency="USD" rate="1.0970"/><Cube currency="GBP" rate="0.85950"/></Cube>
<Cube time="2024-01-11"><Cube currency="USD" rate="1.0987"/><Cube currency="GBP" rate="0.86100"/></Cube>
)");

// Without a length, the closing of the connection is the sole mark of the body's end. The length
// is taken from the whole body, so a caller that trims the result afterwards gets a response
// announcing more than it sends.
std::string httpResponse(const std::string& status, const std::string& body, bool withLength = true)
{
    std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\nConnection: close\r\n";
    if (withLength)
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

// Points a request at the local server, with limits short enough that a stuck transfer fails
// within two seconds. The size limit and the stop token keep their defaults.
RateFeedRequest localRequest(const LocalServer& server)
{
    RateFeedRequest request;
    request.url = server.url();
    request.connectTimeout = 1000ms;
    request.totalTimeout = 2000ms;
    return request;
}

// Runs a download that is expected to fail and returns its code. A download that succeeds is
// recorded as a test failure here, so the code returned after it cannot make a test expecting
// transport pass. Other exception types go through to the caller.
RateFeedError::Code failureOf(const RateFeedRequest& request)
{
    try {
        ExchangeRates::downloadNow(request);
    } catch (const RateFeedError& error) {
        return error.code();
    }
    ADD_FAILURE() << "the download did not fail";
    return RateFeedError::Code::transport;
}

} // namespace

TEST(Currencies, ThirtyCodesWithoutTheEuro)
{
    const auto& codes = Currencies::common;
    EXPECT_EQ(codes.front(), "USD");
    EXPECT_EQ(codes[3], "JPY");
    EXPECT_EQ(codes.back(), "ZAR");
    // The set drops duplicates, so a list of thirty with one code repeated would count 29.
    EXPECT_EQ(std::set<std::string_view>(codes.begin(), codes.end()).size(), 30u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "EUR"), 0);
}

TEST(ExchangeRates, FeedAddressIsHttpsWithTheFixedPath)
{
    const auto url = RateFeedRequest::feedURL();
    EXPECT_TRUE(url.starts_with("https://"));
    EXPECT_TRUE(url.ends_with("/stats/eurofxref/eurofxref-hist-90d.xml"));
    // A default request already carries the real feed address, so tests using a local server must
    // replace it.
    EXPECT_EQ(RateFeedRequest().url, url);
}

TEST(ExchangeRates, LookupGoesBackAtMostSevenDays)
{
    const ExchangeRates rates {ECBParser::parse(threeDays)};
    // The euro needs no table: even an empty one answers 1. The next line shows that codes are
    // matched by case, since "eur" finds nothing.
    EXPECT_EQ(ExchangeRates().rate("EUR", rome().date(2024, 1, 1, 12), rome()), dec("1"));
    EXPECT_EQ(rates.rate("eur", rome().date(2024, 1, 15, 12), rome()), std::nullopt);
    // Midnight in Rome is 23:00 UTC on the 14th. Getting the 15th's rate shows that the day is
    // taken in the calendar's zone; in UTC the answer would be 1.097.
    EXPECT_EQ(rates.rate("USD", rome().date(2024, 1, 15, 0), rome()), dec("1.095"));
    EXPECT_EQ(rates.rate("USD", rome().date(2024, 1, 14, 23, 59), rome()), dec("1.097")); // Sunday: Friday's
    EXPECT_EQ(rates.rate("GBP", rome().date(2024, 1, 15, 12), rome()), dec("0.8595")); // Monday has no GBP
    EXPECT_EQ(rates.rate("JPY", rome().date(2024, 1, 22, 12), rome()), dec("160.31")); // seven days back
    EXPECT_EQ(rates.rate("JPY", rome().date(2024, 1, 23, 12), rome()), std::nullopt); // eight
    EXPECT_EQ(rates.rate("JPY", rome().date(2024, 1, 14, 12), rome()), std::nullopt); // nothing earlier
    EXPECT_EQ(rates.rate("CHF", rome().date(2024, 1, 15, 12), rome()), std::nullopt);
}

TEST(ExchangeRates, ConversionRoundsToCents)
{
    // The amount is divided by the rate: 100 / 1.0850 = 92.165…, which gives 92.17. Ties go away
    // from zero, so 0.005 becomes 0.01 and -0.005 becomes -0.01. A zero or negative rate gives 0
    // instead of a division.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"100", "1.0850", "92.17"},
        {"1", "3", "0.33"},
        {"0.005", "1", "0.01"},
        {"-0.005", "1", "-0.01"},
        {"100", "0", "0"},
        {"100", "-1.2", "0"},
    };
    for (const auto& [amount, rate, expected] : cases)
        EXPECT_EQ(ExchangeRates::convert(dec(amount), dec(rate)), dec(expected)) << amount << " / " << rate;
}

TEST(ECBParser, ReadsDaysAndSkipsWhatDoesNotRead)
{
    const auto days = ECBParser::parse(threeDays);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days.at("2024-01-11").at("GBP"), dec("0.861"));
    // The parser does not fill gaps: GBP stays absent on the 15th, and going back to an earlier
    // day is left to the lookup.
    EXPECT_EQ(days.at("2024-01-15").size(), 2u);

    // One fault per element: a rate outside a day, a currency on the day element itself, an
    // unreadable rate, a missing rate, a missing currency and a prefixed element name. GBP is
    // given twice and the later 0.7 replaces 0.8.
    const auto odd = ECBParser::parse(feed(R"(
<Cube currency="USD" rate="9"/>
<Cube time="2024-02-01" currency="CHF" rate="0.9"><Cube currency="USD" rate="x"/><Cube currency="USD"/>
<Cube rate="3"/><Cube currency="GBP" rate="0.8"/><Cube currency="GBP" rate="0.7"/><ns:Cube currency="SEK" rate="11"/></Cube>
)"));
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd.at("2024-02-01"), (std::map<std::string, Decimal> {{"GBP", dec("0.7")}}));

    // A day with no readable rate is left out rather than kept empty. Text that is no feed gives
    // an empty table, not an exception.
    EXPECT_TRUE(ECBParser::parse(feed(R"(<Cube time="2024-02-01"><Cube currency="USD" rate="n/a"/></Cube>)")).empty());
    EXPECT_TRUE(ECBParser::parse("").empty());
    EXPECT_TRUE(ECBParser::parse("<html><body>Not here</body></html>").empty());
}

TEST(ECBParser, KeepsTheDaysBeforeABreak)
{
    // Thirty characters reach just past the opening of the third day's first rate, so that day is
    // begun but never closed and does not count.
    const auto cut = threeDays.substr(0, threeDays.find("<Cube time=\"2024-01-11\"") + 30);
    EXPECT_EQ(ECBParser::parse(cut).size(), 2u);
    // The malformed tag ends the reading: the day before it is kept, and the well-formed day after
    // it is not reached.
    const auto broken = feed(R"(<Cube time="2024-01-15"><Cube currency="USD" rate="1.1"/></Cube><Cube <<<
<Cube time="2024-01-12"><Cube currency="USD" rate="1.2"/></Cube>)");
    EXPECT_EQ(ECBParser::parse(broken).size(), 1u);

    // Fed in small pieces, the answer is the same.
    ECBParser parser;
    // Seven characters at a time split tags and attribute values between calls, so the parser has
    // to carry its state from one piece to the next.
    for (std::size_t i = 0; i < threeDays.size(); i += 7)
        EXPECT_TRUE(parser.feed(std::string_view(threeDays).substr(i, 7)));
    EXPECT_EQ(parser.finish(), ECBParser::parse(threeDays));
}

TEST(ECBParser, RefusesEntityDeclarations)
{
    // Each entity repeats the one below it ten times, so lol3 would expand to a hundred copies of
    // "lol".
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">]>
<Cube><Cube time="2024-01-15"><Cube currency="USD" rate="1.1"/><Cube currency="&lol3;" rate="1"/></Cube></Cube>)";
    ECBParser parser;
    // The refusal covers the whole document: the plain USD rate that comes before the entity is
    // used is lost too.
    EXPECT_FALSE(parser.feed(laughs));
    EXPECT_TRUE(parser.finish().empty());
    // An external entity would bring a local file's content into the currency code; the
    // declaration alone leaves the table empty.
    const std::string external = R"(<?xml version="1.0"?><!DOCTYPE c [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<Cube><Cube time="2024-01-15"><Cube currency="&x;" rate="1"/></Cube></Cube>)";
    EXPECT_TRUE(ECBParser::parse(external).empty());
}

TEST(RateFeedDownload, GoodFeedThroughTheFuture)
{
    LocalServer server(httpResponse("200 OK", threeDays));
    auto pending = ExchangeRates::download(localRequest(server));
    const ExchangeRates rates = pending.get();
    EXPECT_EQ(rates.days, ECBParser::parse(threeDays));
    EXPECT_EQ(ExchangeRates::downloadNow(localRequest(server)), rates); // two downloads, equal tables
}

TEST(RateFeedDownload, FailuresHaveTheirCodes)
{
    using Code = RateFeedError::Code;
    {
        // The body is a good feed, so only the status can cause the failure.
        LocalServer server(httpResponse("404 Not Found", threeDays));
        EXPECT_EQ(failureOf(localRequest(server)), Code::badServerResponse);
    }
    {
        LocalServer server(httpResponse("500 Internal Server Error", "oops"));
        EXPECT_EQ(failureOf(localRequest(server)), Code::badServerResponse);
    }
    {
        // The parser returns an empty table for this page without complaint; it is the download
        // that turns a table with no days into an error.
        LocalServer server(httpResponse("200 OK", "<html>maintenance</html>"));
        EXPECT_EQ(failureOf(localRequest(server)), Code::cannotParseResponse);
    }
    {
        // Announced longer than sent: the transfer is cut short.
        auto response = httpResponse("200 OK", threeDays);
        LocalServer server(response.substr(0, response.size() - 200));
        EXPECT_EQ(failureOf(localRequest(server)), Code::transport);
    }
    // With a length the excess is announced in the header; without one it shows only as the bytes
    // arrive. Both ways must end as tooLarge, here with over 64 KiB against a limit of 16 KiB.
    for (const bool withLength : {true, false}) {
        LocalServer server(httpResponse("200 OK", std::string(64 * 1024, ' ') + threeDays, withLength));
        auto request = localRequest(server);
        request.maxBytes = 16 * 1024;
        EXPECT_EQ(failureOf(request), Code::tooLarge) << withLength;
    }
    {
        LocalServer server("", false);
        auto request = localRequest(server);
        // Running out of time is reported as transport, like a broken connection.
        request.totalTimeout = 300ms;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(failureOf(request), Code::transport);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    }
}

// A stop ends a transfer to a server that never answers at once, not at the transfer's 30-second limit,
// whether it comes while the request waits or before it starts.
TEST(RateFeedDownload, AStopEndsTheTransferAtOnce)
{
    LocalServer server("", false);
    for (const bool early : {false, true}) {
        // Built without localRequest, whose two-second limit would end the transfer by itself soon
        // after the stop.
        RateFeedRequest request;
        request.url = server.url();
        std::stop_source stop;
        request.stop = stop.get_token();
        if (early)
            stop.request_stop();
        // The copied request holds a token tied to the same stop source, so a stop asked for here
        // reaches the other thread.
        auto pending = std::async(std::launch::async, [request] { return failureOf(request); });
        if (!early) {
            EXPECT_EQ(pending.wait_for(200ms), std::future_status::timeout) << "ended before the stop";
        }
        const auto asked = std::chrono::steady_clock::now();
        // In the early round this second request changes nothing, as a stop source can be stopped
        // only once.
        stop.request_stop();
        ASSERT_EQ(pending.wait_for(10s), std::future_status::ready) << early;
        EXPECT_EQ(pending.get(), RateFeedError::Code::stopped) << early;
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s) << early;
    }
}

// The feed's host is being looked up and the name server never answers when the stop comes (the
// application quits): the download ends at once, where it used to wait for the lookup to give up, and a
// quit waited with it.
TEST(RateFeedDownload, AStopEndsTheTransferWhileANameServerDoesNotAnswer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a name server of the test's own needs namespaces, made as root";
    // The check returns an empty string when it passes and the reason when it does not.
    ORVANTA_EXPECT_WITH_SILENT_NAME_SERVER([](const orvanta::test::SilentNameServer& names) -> std::string {
        RateFeedRequest request;
        request.url = "https://rates.orvanta.test/eurofxref-hist-90d.xml";
        std::stop_source stop;
        request.stop = stop.get_token();
        // Never joined: a download still waiting when the child ends has failed the check already.
        auto outcome = std::make_shared<std::promise<RateFeedError::Code>>();
        // The promise is shared with the detached thread, which may still set it after this
        // function has returned.
        std::future<RateFeedError::Code> ended = outcome->get_future();
        std::thread([request, outcome] {
            try {
                ExchangeRates::downloadNow(request);
                outcome->set_value(RateFeedError::Code::transport);
            } catch (const RateFeedError& error) {
                outcome->set_value(error.code());
            }
        }).detach();
        // The stop must come after the lookup has begun; an earlier one would pass without ever
        // testing the wait for the name server.
        if (!names.asked(20'000))
            return "the host was not looked up";
        stop.request_stop();
        if (ended.wait_for(10s) != std::future_status::ready)
            return "the stop waited for the name server";
        return ended.get() == RateFeedError::Code::stopped ? "" : "the download did not end as stopped";
    });
}

TEST(RateFeedDownload, BodyEndingMidDocumentKeepsTheDaysRead)
{
    // Without a length the end of the connection ends the body; what was read of it counts.
    const auto cut = threeDays.substr(0, threeDays.find("<Cube time=\"2024-01-11\""));
    // The same kind of cut fails as transport when a length was announced; here nothing
    // contradicts the early end.
    LocalServer server(httpResponse("200 OK", cut, false));
    EXPECT_EQ(ExchangeRates::downloadNow(localRequest(server)).days.size(), 2u);
}

TEST(RateFeedDownload, FailureReachesTheFuture)
{
    LocalServer server(httpResponse("404 Not Found", ""));
    // The error must not leave download() itself, as this call stands outside the EXPECT_THROW: it
    // is kept in the future and thrown by get().
    auto pending = ExchangeRates::download(localRequest(server));
    EXPECT_THROW(pending.get(), RateFeedError);
}
