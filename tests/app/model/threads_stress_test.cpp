// Every thread of an open book at work at once, for the thread sanitizer run (scripts/tsan) as much as
// for the others: random changes with figures read between them, attachments, backups on the writer,
// rate answers that arrive late or for a model already gone, and switches between two books; each book's
// file equals the book at the end.

#include "app/model/thread_handoff.h"
#include "bench/support/book_generator.h"
#include "tests/app/model/model_test_support.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;
using orvanta::testing::writeText;

namespace {

// The book as its file gives it back: movements by date, then id.
Ledger inFileOrder(Ledger book)
{
    std::vector<Transaction> movements = book.transactions.toVector();
    std::stable_sort(movements.begin(), movements.end(),
        [](const Transaction& a, const Transaction& b) { return a.date != b.date ? a.date < b.date : a.id < b.id; });
    book.transactions = TransactionList(movements);
    return book;
}

class ThreadsStressTest : public test::ModelTest {
protected:
    orvanta::testing::TemporaryFolder otherBook;
};

TEST_F(ThreadsStressTest, ChangesBackupsRatesAndSwitchesLeaveEachFileEqualToItsBook)
{
    SplitMix64 random(20260314);
    writeText(root() / "in" / "ricevuta.pdf", "pdf");
    // Answers after a pause of up to two milliseconds, now and then a failure.
    auto fetch = [](std::stop_token) {
        thread_local SplitMix64 pause(std::hash<std::thread::id> {}(std::this_thread::get_id()));
        std::this_thread::sleep_for(std::chrono::microseconds(pause.below(2000)));
        if (pause.below(5) == 0)
            throw RateFeedError(RateFeedError::Code::transport, "no network");
        ExchangeRates rates;
        rates.days["2026-03-13"] = {{"USD", dec("1.0803")}};
        return rates;
    };

    for (int round = 0; round < 4; ++round) {
        const std::filesystem::path where = round % 2 == 0 ? root() : otherBook.path();
        auto model
            = LedgerViewModel::makeDefault(std::nullopt, where, settings.store(), calendar, [this] { return clock; });
        model->setRateFetch(fetch);
        int answers = 0;
        for (int step = 0; step < 150; ++step) {
            clock += std::chrono::minutes(7);
            const std::vector<Transaction> movements = model->ledger().transactions.toVector();
            switch (random.below(10)) {
            case 0:
            case 1:
            case 2:
                model->applyChange([&](Ledger& book) {
                    book.addTransaction(
                        expense(std::to_string(random.between(1, 900)), clock - std::chrono::hours(random.below(900))));
                });
                break;
            case 3:
                if (!movements.empty())
                    model->deleteTransactions({movements[random.below(movements.size())].id});
                break;
            case 4:
                (void)model->accountBalances();
                (void)model->netWorth();
                (void)model->monthTransactions();
                (void)model->subscriptions();
                break;
            case 5:
                if (random.below(4) == 0)
                    model->backUp(false);
                break;
            case 6:
            case 7:
                model->referenceRate("USD", clock, nullptr, [&](std::optional<Decimal>) { ++answers; });
                break;
            case 8:
                model->newTransaction(TransactionEditorMode::expense);
                (void)model->importAttachments({root() / "in" / "ricevuta.pdf"});
                break;
            case 9:
                model->setDraft(std::nullopt);
                break;
            }
            if (random.below(3) == 0)
                QCoreApplication::processEvents();
        }
        model->disk().waitUntilIdle();
        EXPECT_EQ(Ledger(LedgerStore(where / "movimenti.json").load()), inFileOrder(model->ledger()))
            << "round " << round;
        // The switch: answers still on their way arrive for a model that is gone.
    }
    orvanta::backgroundPool().waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace
