#pragma once
// A model over a temporary data folder, a fixed clock and Rome's calendar, for the model suites.

#include "app/model/ledger_view_model.h"
#include "core/ledger_store.h"
#include "tests/app/support/app_test_support.h"
#include "tests/core/engine_test_support.h"
#include "tests/core/storage_support.h"

#include <QSignalSpy>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace orvanta::test {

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
};

} // namespace orvanta::test
