// The reference-rate lookup of the model with a fake feed: when it downloads and when it answers from the
// rates it holds, failures, and answers that arrive after the model or the asker is gone or has asked
// again; a quit while the download waits. Nothing here leaves the machine.

#include "app/model/thread_handoff.h"
#include "tests/app/model/model_test_support.h"
#include "tests/support/local_http_server.h"

#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// A feed of three weekdays (Wednesday 11 to Friday 13 March 2026) that the tests can hold back.
class FakeFeed {
public:
    ExchangeRates fetch()
    {
        ++calls;
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return !held_; });
        if (failing)
            throw RateFeedError(RateFeedError::Code::transport, "no network");
        return table();
    }
    static ExchangeRates table()
    {
        ExchangeRates rates;
        rates.days["2026-03-11"] = {{"USD", dec("1.0801")}, {"GBP", dec("0.8501")}};
        rates.days["2026-03-12"] = {{"USD", dec("1.0802")}, {"GBP", dec("0.8502")}};
        rates.days["2026-03-13"] = {{"USD", dec("1.0803")}, {"GBP", dec("0.8503")}};
        return rates;
    }
    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

    std::atomic<int> calls {0};
    std::atomic<bool> failing {false};

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
};

// An answer that came: a rate, or none.
using Answer = std::optional<std::optional<Decimal>>;
Answer answerRate(std::string_view text)
{
    return Answer(std::in_place, dec(text));
}
Answer noAnswerRate()
{
    return Answer(std::in_place);
}

class ModelRatesTest : public test::ModelTest {
protected:
    std::unique_ptr<LedgerViewModel> makeRatedModel()
    {
        auto model = makeModel();
        model->setRateFetch([this](std::stop_token) { return feed->fetch(); });
        return model;
    }
    // Lets every download finish and every answer reach the main thread.
    static void settle()
    {
        orvanta::backgroundPool().waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    // One request, settled; the answer (an empty optional inside when the answer was none).
    Answer ask(LedgerViewModel& model, const std::string& currency, Instant date)
    {
        Answer answer;
        model.referenceRate(currency, date, nullptr, [&](std::optional<Decimal> rate) { answer.emplace(rate); });
        EXPECT_FALSE(answer) << "answered during the call";
        settle();
        return answer;
    }

    std::shared_ptr<FakeFeed> feed = std::make_shared<FakeFeed>();
};

TEST_F(ModelRatesTest, DownloadsOnceAndAnswersLaterRequestsFromTheRatesHeld)
{
    auto model = makeRatedModel();
    QSignalSpy ratesChanged(model.get(), &LedgerViewModel::exchangeRatesChanged);

    EXPECT_EQ(ask(*model, "USD", at(calendar, 2026, 3, 12)), answerRate("1.0802"));
    EXPECT_EQ(feed->calls, 1);
    EXPECT_EQ(model->exchangeRates(), FakeFeed::table());
    EXPECT_EQ(ratesChanged.count(), 1);

    // Another currency on a covered day, a Sunday (Friday's rate) and the euro: no download.
    EXPECT_EQ(ask(*model, "GBP", at(calendar, 2026, 3, 11)), answerRate("0.8501"));
    EXPECT_EQ(ask(*model, "USD", at(calendar, 2026, 3, 15)), answerRate("1.0803"));
    EXPECT_EQ(ask(*model, "EUR", at(calendar, 2026, 3, 15)), answerRate("1"));
    EXPECT_EQ(feed->calls, 1);
}

TEST_F(ModelRatesTest, ADayTheFeedDoesNotCoverDownloadsEveryTimeAndAnswersNone)
{
    auto model = makeRatedModel();
    QSignalSpy ratesChanged(model.get(), &LedgerViewModel::exchangeRatesChanged);
    const Instant longAgo = at(calendar, 2025, 6, 2);

    EXPECT_EQ(ask(*model, "USD", longAgo), noAnswerRate());
    EXPECT_EQ(ask(*model, "USD", longAgo), noAnswerRate());
    EXPECT_EQ(ask(*model, "XYZ", at(calendar, 2026, 3, 12)), noAnswerRate());
    EXPECT_EQ(feed->calls, 3);
    EXPECT_EQ(model->exchangeRates(), FakeFeed::table());
    EXPECT_EQ(ratesChanged.count(), 1); // an equal table tells no one
}

TEST_F(ModelRatesTest, AFailedDownloadAnswersNoneKeepsNoTableAndIsTriedAgain)
{
    auto model = makeRatedModel();
    feed->failing = true;

    EXPECT_EQ(ask(*model, "USD", at(calendar, 2026, 3, 12)), noAnswerRate());
    EXPECT_FALSE(model->exchangeRates());
    EXPECT_FALSE(model->errorMessage());

    feed->failing = false;
    EXPECT_EQ(ask(*model, "USD", at(calendar, 2026, 3, 12)), answerRate("1.0802"));
    EXPECT_EQ(feed->calls, 2);
}

TEST_F(ModelRatesTest, AnAnswerArrivingAfterTheModelIsGoneIsDropped)
{
    auto model = makeRatedModel();
    bool answered = false;
    feed->hold();
    model->referenceRate("USD", at(calendar, 2026, 3, 12), nullptr, [&](std::optional<Decimal>) { answered = true; });
    model.reset(); // a profile switch while the feed is on its way

    feed->release();
    settle();
    EXPECT_FALSE(answered);
    EXPECT_EQ(feed->calls, 1);
}

TEST_F(ModelRatesTest, AnAnswerForAGoneOrSupersededRequestIsDroppedButTheRatesAreKept)
{
    auto model = makeRatedModel();
    std::vector<std::string> answers;
    QObject editor;
    feed->hold();
    model->referenceRate("USD", at(calendar, 2026, 3, 12), &editor,
        [&](std::optional<Decimal> rate) { answers.push_back("USD " + rate.value_or(Decimal()).toString()); });
    model->referenceRate("GBP", at(calendar, 2026, 3, 12), &editor,
        [&](std::optional<Decimal> rate) { answers.push_back("GBP " + rate.value_or(Decimal()).toString()); });
    {
        QObject closedEditor;
        model->referenceRate("USD", at(calendar, 2026, 3, 12), &closedEditor,
            [&](std::optional<Decimal>) { answers.push_back("closed"); });
    }
    feed->release();
    settle();

    EXPECT_EQ(answers, std::vector<std::string> {"GBP 0.8502"});
    EXPECT_EQ(model->exchangeRates(), FakeFeed::table());

    // From the table held: still only the newest request of an asker is answered.
    model->referenceRate(
        "USD", at(calendar, 2026, 3, 12), &editor, [&](std::optional<Decimal>) { answers.push_back("stale"); });
    model->referenceRate("USD", at(calendar, 2026, 3, 13), &editor,
        [&](std::optional<Decimal> rate) { answers.push_back("USD " + rate.value_or(Decimal()).toString()); });
    settle();
    EXPECT_EQ(answers, (std::vector<std::string> {"GBP 0.8502", "USD 1.0803"}));
    EXPECT_EQ(feed->calls, 3);
}

// The feed's server never answers. A quit, or the model going, ends the transfer at once instead of at its
// 30-second limit, and nothing is answered.
TEST_F(ModelRatesTest, QuittingOrDroppingTheModelEndsADownloadInFlightAtOnce)
{
    test::LocalServer server("", false);
    for (const bool quitting : {true, false}) {
        auto model = makeModel();
        model->setRateFetch([url = server.url()](std::stop_token stop) {
            RateFeedRequest request;
            request.url = url;
            request.stop = std::move(stop);
            return ExchangeRates::downloadNow(request);
        });
        bool answered = false;
        model->referenceRate(
            "USD", at(calendar, 2026, 3, 12), nullptr, [&](std::optional<Decimal>) { answered = true; });
        EXPECT_FALSE(orvanta::backgroundPool().waitForDone(200)) << "ended before the quit";
        if (quitting)
            QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
        else
            model.reset();
        EXPECT_TRUE(orvanta::backgroundPool().waitForDone(5000)) << "quitting " << quitting;
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(answered) << "quitting " << quitting;
    }
}

} // namespace
