#pragma once
// The search suites: a small book of five movements on two accounts (a transfer among them), a model
// over a temporary folder and a fixed clock (15 March 2026 10:30, Rome), and the page shown offscreen in
// a window that can take focus.

#include "app/ui/search/search_content.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/search/search_view.h"
#include "tests/app/model/model_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

namespace orvanta::test {

class SearchTest : public ModelTest {
public:
    // Bread's id sorts after dinner's: a set of both yields dinner first.
    const Uuid bread = *Uuid::parse("F0000000-0000-4000-8000-000000000001");
    const Uuid salary = Uuid::random();
    const Uuid dinner = *Uuid::parse("10000000-0000-4000-8000-000000000002");
    const Uuid gift = Uuid::random();
    const Uuid transfer = Uuid::random();

    Instant day(int year, int month, int dayOfMonth) const { return calendar.date(year, month, dayOfMonth, 12); }

    static Transaction movement(const Uuid& id, TransactionKind kind, const char* amount, Instant date,
        const char* category, const char* note, const char* account = "principale")
    {
        Transaction t;
        t.id = id;
        t.kind = kind;
        t.amount = Decimal::parse(amount).value();
        t.date = date;
        t.categoryID = category;
        t.note = note;
        t.accountID = account;
        return t;
    }

    // Newest first: bread (10 Mar), transfer (5 Mar), salary (1 Mar), dinner (14 Feb), gift (20 Dec 2025).
    LedgerData book(bool twoAccounts = true) const
    {
        LedgerData data;
        const auto expense = TransactionKind::expense;
        data.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        if (twoAccounts)
            data.accounts.push_back({"conto-carta", "Carta", "creditcard", Decimal(0), std::nullopt});
        Transaction dinnerOut = movement(dinner, expense, "60", day(2026, 2, 14), "ristoranti", "Cena fuori");
        dinnerOut.setAttachments({{Uuid::random(), "scontrino.pdf", "scontrino.pdf", 10, day(2026, 2, 14)}});
        Transaction moved = movement(transfer, expense, "40", day(2026, 3, 5), "giroconto", "Ricarica");
        moved.transferToAccountID = twoAccounts ? "conto-carta" : "principale";
        for (Transaction t :
            {movement(gift, expense, "200", day(2025, 12, 20), "svago", "Regalo",
                 twoAccounts ? "conto-carta" : "principale"),
                dinnerOut, movement(salary, TransactionKind::income, "1500", day(2026, 3, 1), "stipendio", "Stipendio"),
                moved, movement(bread, expense, "12.50", day(2026, 3, 10), "spesa", "Pane e latte")}) {
            if (!twoAccounts && t.isTransfer())
                continue;
            data.transactions.push_back(std::move(t));
        }
        return data;
    }

    static SavedSearch saved(const char* name, TransactionFilter filter)
    {
        return {Uuid::random(), name, std::move(filter)};
    }

    // The page shown inside an active window, with the model's sidebar on `item`.
    ui::SearchView* show(
        LedgerViewModel& model, QWidget& window, SidebarItem item = SidebarItem(SidebarItem::Page::search))
    {
        model.setSidebarSelection(item);
        auto* page = new ui::SearchView(model, &window);
        window.resize(1000, 800);
        page->resize(window.size());
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // A large book is searched on the worker when the page opens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->content()->isSearching(); }, 60'000));
        settle();
        return page;
    }

    // The ids of the rows shown, in order.
    static std::vector<Uuid> shownIDs(const ui::SearchContent& content)
    {
        std::vector<Uuid> ids;
        for (int row = 0; row < content.results()->rowCount(); ++row)
            ids.push_back(content.results()->row(row).id);
        return ids;
    }

    // Types the text into a field as one key press carrying it (QTest's key clicks know only ASCII).
    static void type(QWidget* field, const QString& text)
    {
        if (text.isEmpty())
            return;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    }

    // Runs what the event loop has queued (the once-per-turn refresh, deferred deletions).
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

// Suites whose tests write a book and show the page on it: the model and the window live as long as the
// test, a new showing replacing both.
class SearchPageTest : public SearchTest {
public:
    ui::SearchView* showOn(const LedgerData& data, SidebarItem item = SidebarItem(SidebarItem::Page::search))
    {
        openWindow(data);
        return show(*model, *window, item);
    }

    // The book written, a model over it and an empty window for the page; the page that was shown goes
    // before the model it reads.
    void openWindow(const LedgerData& data)
    {
        window.reset();
        model.reset();
        writeBook(data);
        model = makeModel();
        window = std::make_unique<QWidget>();
    }

    std::unique_ptr<LedgerViewModel> model;
    std::unique_ptr<QWidget> window;
};

// Picks the entry shown as `text`, which must be there.
inline void choose(QComboBox* picker, const QString& text)
{
    const int index = picker->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    picker->setCurrentIndex(index);
}

} // namespace orvanta::test
