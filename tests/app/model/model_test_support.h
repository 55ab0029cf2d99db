#pragma once
// A model over a temporary data folder, a fixed clock and Rome's calendar, for the model suites.

#include "app/model/ledger_view_model.h"
#include "core/ledger_store.h"
#include "tests/app/support/app_test_support.h"
#include "tests/core/engine_test_support.h"
#include "tests/core/storage_support.h"

#include <QSignalSpy>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/resource.h>

namespace orvanta::test {

// A disk that takes no file longer than a few bytes (`room`), as a full one would, while this lives: a
// write past that fails with EFBIG (the signal that would end the process is ignored meanwhile).
class FullDisk {
public:
    explicit FullDisk(rlim_t room = 64)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full {room, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_ {};
    void (*previousHandler_)(int) = nullptr;
};

// An operation that answers a message.
struct AttemptCase {
    const char* name;
    std::function<void(LedgerData&)> book;
    std::function<std::optional<QString>(LedgerViewModel&, const LedgerData&)> run;
    // Empty: success.
    std::function<QString()> message;
    std::function<void(const Ledger&)> check;
};

// Failure messages name the case.
inline void PrintTo(const AttemptCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModelTest : public ::testing::Test {
public:
    orvanta::testing::TemporaryFolder folder;
    TemporarySettings settings;
    Calendar calendar = testing_support::zone("Europe/Rome");
    // The model's clock; tests move it.
    Instant clock = calendar.date(2026, 3, 15, 10, 30);

    const std::filesystem::path& root() const { return folder.path(); }
    std::filesystem::path ledgerFile() const { return root() / "movimenti.json"; }
    std::filesystem::path attachmentsFolder() const { return root() / "Allegati"; }

    // The model of the own book in the temporary data folder.
    std::unique_ptr<LedgerViewModel> makeModel()
    {
        return LedgerViewModel::makeDefault(std::nullopt, root(), settings.store(), calendar, [this] { return clock; });
    }

    // The book a new launch would read.
    Ledger bookOnDisk() const { return Ledger(LedgerStore(ledgerFile()).load()); }
    void writeBook(const LedgerData& book) const { LedgerStore(ledgerFile()).save(book); }

    // Waits for the writer and answers how many ledger files it wrote since the last call.
    std::uint64_t writesSinceLastLook(LedgerViewModel& model)
    {
        model.disk().waitUntilIdle();
        const std::uint64_t total = model.disk().writeCount();
        const std::uint64_t since = total - writesSeen;
        writesSeen = total;
        return since;
    }
    // Reset when a test makes a new model.
    std::uint64_t writesSeen = 0;

    // Runs the operation on a model over the case's book: on success it stores, saves and reaches the
    // file; a refusal hands the message back and touches nothing.
    void expectAttempt(const AttemptCase& c)
    {
        LedgerData book;
        c.book(book);
        writeBook(book);
        auto model = makeModel();
        writesSinceLastLook(*model);
        const Ledger before = model->ledger();
        const auto revision = model->ledgerRevision();

        const std::optional<QString> answer = c.run(*model, book);

        const QString expected = c.message();
        EXPECT_FALSE(model->errorMessage()); // form operations hand their text back
        if (expected.isEmpty()) {
            EXPECT_EQ(answer, std::nullopt);
            EXPECT_EQ(model->ledgerRevision(), revision + 1);
            EXPECT_EQ(writesSinceLastLook(*model), 1u);
            EXPECT_EQ(bookOnDisk(), model->ledger());
            c.check(model->ledger());
        } else {
            EXPECT_EQ(answer, expected);
            EXPECT_EQ(model->ledgerRevision(), revision);
            EXPECT_EQ(model->ledger(), before);
            EXPECT_EQ(writesSinceLastLook(*model), 0u);
            EXPECT_EQ(bookOnDisk(), before);
        }
    }
};

} // namespace orvanta::test
