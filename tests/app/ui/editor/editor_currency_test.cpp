// A foreign currency in the editor: the reference rate from a fake feed that the tests hold back and
// release, answers that come too late for the currency chosen, the rate of a stored movement, reading
// typed rates, and the euro amount worked out from them. Nothing here touches the network.

#include "app/model/thread_handoff.h"
#include "app/ui/editor/currency_picker.h"
#include "app/ui/editor/rate_text.h"
#include "tests/app/ui/editor/editor_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// The rates of Friday 13 March 2026, held back until released.
class HeldFeed {
public:
    // Runs on a pool thread and blocks there until the test releases it, which lets a test act
    // while a request is under way. It then either throws a transport error or returns the rates
    // of one day.
    ExchangeRates fetch()
    {
        // Counted before the wait, so a request that is still held is already included.
        ++calls;
        std::unique_lock lock(mutex_);
        // The condition is checked before sleeping and after each wake, so a release that came
        // earlier is not missed and a spurious wake does not let the request through.
        released_.wait(lock, [&] { return !held_; });
        // Read after the wait, so a test can still decide between failure and rates while the
        // request is held.
        if (failing)
            throw RateFeedError(RateFeedError::Code::transport, "no network");
        ExchangeRates rates;
        rates.days["2026-03-13"] = {{"USD", dec("1.0876")}, {"GBP", dec("0.8503")}, {"JPY", dec("162.35")}};
        return rates;
    }
    // The next requests wait again until released.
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
        // Called after the inner block has unlocked the mutex, so a woken thread does not run
        // straight into it. All waiting requests are woken, since more than one may be held.
        released_.notify_all();
    }
    ~HeldFeed() { release(); }

    // Atomic because the test's thread and the pool's threads use these two without sharing the
    // mutex for them.
    std::atomic<int> calls {0};
    std::atomic<bool> failing {false};

private:
    std::mutex mutex_;
    std::condition_variable released_;
    // Starts held, so the first request waits even if the test never calls hold().
    bool held_ = true;
};

class EditorCurrencyTest : public test::EditorTest {
public:
    std::unique_ptr<LedgerViewModel> makeFedModel()
    {
        auto model = makeModel();
        // The function keeps its own share of the feed, so replacing the fixture's feed later does
        // not affect this model. The stop token is ignored: a request that is no longer wanted
        // still runs to its end and answers late.
        model->setRateFetch([shared = feed](std::stop_token) { return shared->fetch(); });
        return model;
    }
    static void choose(ui::TransactionEditor& editor, const char* code)
    {
        auto* picker = child<ui::CurrencyPicker>(editor, "currencyPicker");
        const int index = picker->findData(QString::fromLatin1(code));
        ASSERT_GE(index, 0);
        picker->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so it is emitted here.
        Q_EMIT picker->activated(index);
    }
    // The shared feed outlives the pool's tasks that wait on it.
    std::shared_ptr<HeldFeed> feed = std::make_shared<HeldFeed>();
    void TearDown() override
    {
        // Released before the wait below: a request still held would never end, and waitForDone()
        // would block for good.
        feed->release();
        orvanta::backgroundPool().waitForDone();
    }
};

// The dollar request is still held when the pound is chosen, so both answers can arrive after the
// change. Only the pound's rate may reach the field.
TEST_F(EditorCurrencyTest, TheRateOfTheNewestCurrencyIsTheOnlyOneWritten)
{
    writeBook(LedgerData {});
    auto model = makeFedModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    auto* fetch = child<QPushButton>(*editor, "fetchRateButton");

    choose(*editor, "USD");
    EXPECT_EQ(editor->draft().currency, "USD");
    EXPECT_TRUE(editor->isFetchingRate());
    EXPECT_FALSE(fetch->isEnabled());
    choose(*editor, "GBP");
    feed->release();
    ASSERT_TRUE(waitFor([&] { return !editor->isFetchingRate(); }));
    // Handles what is still queued, so a late dollar answer would have had its chance to overwrite
    // the field before it is read.
    settle();
    EXPECT_EQ(editor->rateText(), QStringLiteral("0,8503"));
    EXPECT_EQ(child<QLineEdit>(*editor, "rateField")->text(), QStringLiteral("0,8503"));
    // The note names the day asked for, Sunday 15 March, although the rate is that of Friday 13
    // March, the last day in the feed.
    EXPECT_EQ(editor->rateNote(),
        QStringLiteral("Cambio di riferimento della Banca Centrale Europea per il 15 mar 2026 (o il giorno "
                       "lavorativo prima)."));
    EXPECT_TRUE(fetch->isEnabled());

    // 100 GBP at that rate.
    type(child<QLineEdit>(*editor, "foreignAmountField"), QStringLiteral("100"));
    // 100 / 0.8503 = 117.6056, rounded to cents.
    EXPECT_EQ(editor->draft().amountText, "117,61");
    auto* amount = child<QLineEdit>(*editor, "amountField");
    EXPECT_EQ(amount->text(), QStringLiteral("117,61"));
    // With a foreign currency the euro amount is worked out from the other two fields, so it
    // cannot be typed.
    EXPECT_FALSE(amount->isEnabled());
    EXPECT_EQ(amount->accessibleName(), QStringLiteral("Importo in euro"));
}

TEST_F(EditorCurrencyTest, BackToTheEuroDuringARequestNothingIsWritten)
{
    writeBook(LedgerData {});
    auto model = makeFedModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("40"));
    choose(*editor, "USD");
    choose(*editor, "EUR");
    // The euro is stored as no currency at all.
    EXPECT_EQ(editor->draft().currency, std::nullopt);
    feed->release();
    ASSERT_TRUE(waitFor([&] { return !editor->isFetchingRate(); }));
    settle();
    EXPECT_EQ(editor->rateText(), QString());
    EXPECT_EQ(editor->rateNote(), std::nullopt);
    // The amount typed before the detour through the dollar is still there: neither the change of
    // currency nor the late answer touched it.
    EXPECT_EQ(editor->draft().amountText, "40");
    auto* amount = child<QLineEdit>(*editor, "amountField");
    EXPECT_TRUE(amount->isEnabled());
    EXPECT_EQ(amount->accessibleName(), QStringLiteral("Importo (€)"));
    EXPECT_FALSE(shown(child(*editor, "foreignAmountField")));
}

TEST_F(EditorCurrencyTest, WithoutARateTheNoteSaysSoAndATypedRateStillWorks)
{
    writeBook(LedgerData {});
    auto model = makeFedModel();
    feed->failing = true;
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    choose(*editor, "JPY");
    feed->release();
    ASSERT_TRUE(waitFor([&] { return !editor->isFetchingRate(); }));
    settle();
    EXPECT_EQ(editor->rateNote(),
        QStringLiteral(
            "Cambio non disponibile: la BCE pubblica gli ultimi 90 giorni e serve internet. Scrivilo a mano."));
    EXPECT_TRUE(shown(child(*editor, "rateNote")));
    type(child<QLineEdit>(*editor, "foreignAmountField"), QStringLiteral("5000"));
    type(child<QLineEdit>(*editor, "rateField"), QStringLiteral("162,35"));
    // 5000 / 162.35 = 30.798, rounded to cents. The failed request does not stand in the way of a
    // typed rate.
    EXPECT_EQ(editor->draft().amountText, "30,80");
    QTest::mouseClick(child<QPushButton>(*editor, "confirmButton"), Qt::LeftButton);
    writesSinceLastLook(*model);
    const Ledger saved = bookOnDisk();
    ASSERT_EQ(saved.transactions.size(), 1u);
    EXPECT_EQ(saved.transactions.begin()->amount, dec("30.80"));
    EXPECT_EQ(saved.transactions.begin()->currency(), "JPY");
    EXPECT_EQ(saved.transactions.begin()->originalAmount(), dec("5000"));
}

TEST_F(EditorCurrencyTest, AStoredMovementOpensWithTheRateItsAmountsImply)
{
    LedgerData book;
    Transaction dinner = expense("91.95", march(10));
    dinner.setCurrency("USD");
    dinner.setOriginalAmount(dec("100"));
    book.transactions.push_back(dinner);
    writeBook(book);
    auto model = makeFedModel();
    model->editTransaction(dinner.id);
    auto editor = openEditor(*model);
    // Opening a stored movement asks the feed for nothing: the rate is worked out from its two
    // amounts, 100 / 91.95 = 1.08755, shown with four digits as 1,0875.
    EXPECT_EQ(feed->calls, 0);
    EXPECT_EQ(editor->rateText(), QStringLiteral("1,0875"));
    EXPECT_EQ(editor->rateNote(), std::nullopt);
    EXPECT_EQ(child<QLineEdit>(*editor, "foreignAmountField")->text(), QStringLiteral("100,00"));
    EXPECT_EQ(child<QLineEdit>(*editor, "amountField")->text(), QStringLiteral("91,95"));
    EXPECT_EQ(child<QLineEdit>(*editor, "foreignAmountField")->accessibleName(), QStringLiteral("Importo in USD"));

    // An unreadable or zero rate leaves the euro amount; a readable one works it out again.
    type(child<QLineEdit>(*editor, "rateField"), QStringLiteral("0"));
    EXPECT_EQ(editor->draft().amountText, "91,95");
    type(child<QLineEdit>(*editor, "rateField"), QStringLiteral("1,08765"));
    // Five fraction digits are not a readable rate, so the euro amount stays as it was.
    EXPECT_EQ(editor->draft().amountText, "91,95");
    type(child<QLineEdit>(*editor, "rateField"), QStringLiteral("1,25"));
    // 100 / 1.25 = 80.
    EXPECT_EQ(editor->draft().amountText, "80,00");
    // Emptying the foreign amount leaves the last euro amount.
    type(child<QLineEdit>(*editor, "foreignAmountField"), QString());
    EXPECT_EQ(editor->draft().amountText, "80,00");
}

// "Cambio BCE" pressed from the keyboard is disabled until the rate comes: meanwhile the keyboard waits on
// the rate it fills, never on the date below, whose keys would change the day; with the answer it comes back
// to the button, unless the user took it elsewhere meanwhile.
TEST_F(EditorCurrencyTest, CambioBCEPressedFromTheKeyboardHasTheKeysBackWithTheRate)
{
    struct Case {
        const char* name;
        bool failing;
        bool movedMeanwhile;
    };
    const Case cases[] = {
        {"a rate comes", false, false},
        {"no rate comes", true, false},
        {"the user went back to the amount meanwhile", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new feed for each pass starts held again, while the model of the pass before keeps its
        // own.
        feed = std::make_shared<HeldFeed>();
        writeBook(LedgerData {});
        auto model = makeFedModel();
        model->newTransaction(TransactionEditorMode::expense);
        auto editor = openEditor(*model);
        editor->activateWindow();
        // Without an active window no widget has the keyboard focus, and the focus checks below
        // would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        auto* rate = child<QLineEdit>(*editor, "rateField");
        auto* fetch = child<QPushButton>(*editor, "fetchRateButton");
        // No rate for the first request: the second is not answered from rates kept in this run.
        feed->failing = true;
        choose(*editor, "USD");
        feed->release();
        ASSERT_TRUE(waitFor([&] { return !editor->isFetchingRate(); }));
        settle();
        // Gives the field a value to keep, which the pass without a rate looks for at the end.
        type(rate, QStringLiteral("1,2"));
        QTest::keyClick(rate, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), fetch);

        // Held again before the key is pressed, so the state between the request and its answer
        // can be looked at.
        feed->hold();
        feed->failing = c.failing;
        QTest::keyClick(fetch, Qt::Key_Space);
        settle();
        ASSERT_TRUE(editor->isFetchingRate());
        EXPECT_FALSE(fetch->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), rate);
        QWidget* expected = fetch;
        if (c.movedMeanwhile) {
            QTest::keyClick(rate, Qt::Key_Backtab);
            expected = child(*editor, "foreignAmountField");
            ASSERT_EQ(QApplication::focusWidget(), expected);
        }
        feed->release();
        ASSERT_TRUE(waitFor([&] { return !editor->isFetchingRate(); }));
        settle();
        EXPECT_TRUE(fetch->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), expected);
        // A failed request leaves the typed rate in place. A successful one replaces it, even when
        // the user has moved to another field.
        EXPECT_EQ(editor->rateText(), c.failing ? QStringLiteral("1,2") : QStringLiteral("1,0876"));
        orvanta::backgroundPool().waitForDone();
    }
}

// A text as typed and the number it should give, where no number means that the text must be
// refused.
struct RateCase {
    const char* text;
    std::optional<const char*> rate;
};

class RateTextTest : public ::testing::TestWithParam<RateCase> { };

TEST_P(RateTextTest, ARateReadsAsAnAmountOrWithFourFractionDigits)
{
    const RateCase& c = GetParam();
    const std::optional<Decimal> read = ui::readRateText(c.text);
    if (c.rate) {
        EXPECT_EQ(read, dec(*c.rate)) << c.text;
    } else {
        EXPECT_EQ(read, std::nullopt) << c.text;
    }
}

// The digits after the last separator decide: three make a thousands group, so "1,087" is 1087,
// while four are a fraction, so "1,0876" is 1.0876, and five are refused. Zero can be read here,
// though the editor works out no amount from it.
INSTANTIATE_TEST_SUITE_P(Rates, RateTextTest,
    ::testing::Values(RateCase {"1,0876", "1.0876"}, RateCase {"1.0876", "1.0876"}, RateCase {"162,3500", "162.35"},
        RateCase {"1,087", "1087"}, RateCase {"1,08765", std::nullopt}, RateCase {"0", "0"},
        RateCase {"1.234,5678", "1234.5678"}, RateCase {"1,2,3456", std::nullopt}, RateCase {"", std::nullopt},
        RateCase {"-1,0876", std::nullopt}));

TEST(RateText, TheImpliedRateHasFourDigitsWithHalvesToEven)
{
    EXPECT_EQ(ui::impliedRate(dec("100"), dec("91.95")), dec("1.0875"));
    // 1.00005 lies halfway between 1.0000 and 1.0001 and goes to the even last digit, where
    // rounding halves up would give 1.0001. The next line has its even neighbour above, at 1.0002.
    EXPECT_EQ(ui::impliedRate(dec("1.00005"), dec("1")), dec("1.0000"));
    EXPECT_EQ(ui::impliedRate(dec("1.00015"), dec("1")), dec("1.0002"));
    // With a euro amount of zero there is nothing to divide by, so no rate is given.
    EXPECT_EQ(ui::impliedRate(dec("100"), dec("0")), std::nullopt);
}

} // namespace
