// A ledger file that is there but is not a book this model may read and write: a link (to a good book,
// inside or outside the data folder, or to nothing) and a file without read permission. Neither is
// called damaged or moved aside, and no new book is ever written in its place.
#include "tests/app/model/model_test_support.h"
#include "tests/core/unprivileged.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing_support;
using orvanta::testing::readText;
using orvanta::testing::writeText;

namespace {

class ModelUnreadableBookTest : public test::ModelTest {
public:
    // A book of one movement, written where `file` is.
    void writeGoodBook(const std::filesystem::path& file) const
    {
        LedgerData book;
        book.transactions.push_back(expense("12.50", calendar.date(2026, 3, 2, 12)));
        LedgerStore(file).save(book);
    }
    // Whether anything in the data folder was moved aside as damaged.
    bool somethingMovedAside() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(root()))
            if (entry.path().filename().string().starts_with("movimenti-danneggiato-"))
                return true;
        return false;
    }
};

TEST_F(ModelUnreadableBookTest, ALinkedLedgerFileIsSaidToBeALinkLeftInPlaceAndNeverWrittenOver)
{
    const struct {
        const char* name;
        std::filesystem::path target; // relative to the data folder
        bool targetIsABook;
    } cases[] = {
        {"a good book in a synced folder outside", "../sincronizzata/movimenti.json", true},
        {"a good book inside the data folder", "Copie/movimenti.json", true},
        {"nothing (the synced folder is not there)", "../assente/movimenti.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        const std::filesystem::path target = (root() / c.target).lexically_normal();
        if (c.targetIsABook)
            writeGoodBook(target);
        const std::string before = c.targetIsABook ? readText(target) : std::string();
        std::filesystem::create_symlink(target, ledgerFile());

        auto model = makeModel();
        ASSERT_TRUE(model->errorMessage());
        EXPECT_EQ(*model->errorMessage(),
            QStringLiteral("Il file dei movimenti è un collegamento a «%1», non un file: Orvanta non lo legge e non lo "
                           "sostituisce. Per usarlo, metti al suo posto il file stesso. Le modifiche non verranno "
                           "salvate.")
                .arg(QString::fromStdString(target.string())));
        EXPECT_FALSE(model->canSave());
        EXPECT_TRUE(model->ledger().transactions.empty());

        model->applyChange([&](Ledger& book) { book.addTransaction(expense("3", clock)); });
        model->disk().waitUntilIdle();
        QCoreApplication::processEvents();
        EXPECT_TRUE(std::filesystem::is_symlink(ledgerFile()));
        EXPECT_EQ(std::filesystem::read_symlink(ledgerFile()), target);
        if (c.targetIsABook) {
            EXPECT_EQ(readText(target), before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(target));
        }
        EXPECT_FALSE(somethingMovedAside());
        model.reset();
    }
}

// A book whose file must not be written over keeps a change in the window only: the change says it is
// not saved, as a failed write does, and leaving the book (a quit, another book) answers why, so the
// window asks before the change is dropped. A newer program's file is treated the same.
TEST_F(ModelUnreadableBookTest, AChangeToABookThatIsNotSavedSaysSoAndLeavingItAsks)
{
    const std::filesystem::path outside = root().parent_path() / (root().filename().string() + "-sincronizzata");
    const struct {
        const char* name;
        std::function<void()> place; // puts the book's file, or what stands in its place
        QString reason;
    } cases[] = {
        {"a link to a good book outside",
            [&] {
                writeGoodBook(outside / "movimenti.json");
                std::filesystem::create_symlink(outside / "movimenti.json", ledgerFile());
            },
            QStringLiteral("Il file dei movimenti è un collegamento a «")},
        {"a link inside the data folder",
            [&] {
                writeGoodBook(root() / "Copie" / "movimenti.json");
                std::filesystem::create_symlink("Copie/movimenti.json", ledgerFile());
            },
            QStringLiteral("Il file dei movimenti è un collegamento a «Copie/movimenti.json»")},
        {"a link to nothing",
            [&] { std::filesystem::create_symlink(root() / "assente" / "movimenti.json", ledgerFile()); },
            QStringLiteral("Il file dei movimenti è un collegamento a «")},
        {"a link to a folder",
            [&] {
                std::filesystem::create_directories(root() / "Cartella");
                std::filesystem::create_directory_symlink(root() / "Cartella", ledgerFile());
            },
            QStringLiteral("Il file dei movimenti è un collegamento a «")},
        {"a newer program's file", [&] { writeText(ledgerFile(), R"({"version": 8, "transactions": []})"); },
            QStringLiteral("Il file dei movimenti viene da una versione più recente di Orvanta (formato 8).")},
        {"a damaged file that cannot be moved aside",
            [&] {
                writeText(ledgerFile(), "");
                writeText(
                    root() / ("movimenti-danneggiato-" + std::to_string(clock.time_since_epoch().count()) + ".json"),
                    "taken");
            },
            QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(outside);
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(root());
        c.place();
        const bool linked = std::filesystem::is_symlink(ledgerFile());
        const std::filesystem::path target = linked ? std::filesystem::read_symlink(ledgerFile()) : "";
        const std::string before = linked ? std::string() : readText(ledgerFile());

        auto model = makeModel();
        ASSERT_FALSE(model->canSave());
        // Nothing is owed before a change.
        EXPECT_FALSE(model->saveBeforeLeaving());
        model->setErrorMessage(std::nullopt);

        model->applyChange([&](Ledger& book) { book.addTransaction(expense("3", clock)); });
        model->disk().waitUntilIdle();
        QCoreApplication::processEvents();
        const QString told = QStringLiteral("Non riesco a salvare i movimenti: ") + c.reason;
        ASSERT_TRUE(model->errorMessage());
        EXPECT_TRUE(model->errorMessage()->startsWith(told)) << model->errorMessage()->toStdString();
        const std::optional<QString> unsaved = model->saveBeforeLeaving();
        ASSERT_TRUE(unsaved);
        EXPECT_EQ(*unsaved, *model->errorMessage());
        EXPECT_EQ(model->ledger().transactions.size(), 1U);
        if (linked) {
            EXPECT_EQ(std::filesystem::read_symlink(ledgerFile()), target);
        } else {
            EXPECT_EQ(readText(ledgerFile()), before);
        }
        model.reset();
    }
    std::filesystem::remove_all(outside);
}

// Root reads every file, so the file is made unreadable for the unprivileged user the check runs as.
TEST_F(ModelUnreadableBookTest, ALedgerFileWithoutReadPermissionIsNotCalledDamaged)
{
    writeGoodBook(ledgerFile());
    const auto size = std::filesystem::file_size(ledgerFile());
    orvanta::testing::giveToCheckUser(root());
    std::filesystem::permissions(ledgerFile(), std::filesystem::perms::none);
    ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(([&] {
        orvanta::testing::CheckLog log;
        auto model = makeModel();
        const QString message = model->errorMessage().value_or(QString());
        log.expect(message.startsWith(QStringLiteral("Non riesco a leggere «movimenti.json»: "))
                && message.endsWith(QStringLiteral(" Le modifiche non verranno salvate.")),
            "the window says the file cannot be read: " + message.toStdString());
        log.expect(!model->canSave(), "saving is off");
        model->applyChange([&](Ledger& book) { book.addTransaction(expense("3", clock)); });
        model->disk().waitUntilIdle();
        std::error_code error;
        log.expect(std::filesystem::file_size(ledgerFile(), error) == size, "the file keeps its size");
        log.expect(std::filesystem::status(ledgerFile(), error).permissions() == std::filesystem::perms::none,
            "the file is the unreadable one still");
        log.expect(!somethingMovedAside(), "nothing was moved aside");
        return log.problems();
    }()));
}

} // namespace
