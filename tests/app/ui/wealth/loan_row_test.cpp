// A loan's row on the wealth page at chosen instants: before the first instalment, on an instalment's
// day just before and at noon, after the last one; a loan without interest; deleting it.

#include "app/ui/format/screen_format.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/wealth/wealth_test_support.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using LoanRowTest = test::WealthTest;

// Compare a loan's row and its table of instalments with figures worked out from the loan's own
// schedule. Time is moved by setting the fixture's clock and then calling refreshNow on the page,
// after which the summary, the bar and the colour of the table's rows must agree on how many
// instalments are paid. The other tests cover rounding without interest, the table's layout at
// several widths, and what deleting a loan leaves in the book. The helper here reads a row's text
// colour from the model, so no painting is involved.
QColor rowColour(const ui::LoanPlanModel& plan, int row)
{
    return plan.data(plan.index(row, ui::LoanPlanModel::amount), Qt::ForegroundRole).value<QBrush>().color();
}

TEST_F(LoanRowTest, FiguresFollowTheClockAroundNoonOfAnInstalmentDay)
{
    const Loan loan = yearLoan();
    // The schedule serves as the reference for the page: its interest is added up once here, and
    // the first entries give the paid part in each case.
    const std::vector<Loan::Payment> plan = loan.schedule(calendar);
    Decimal total(0);
    for (const Loan::Payment& payment : plan)
        total = total + payment.interest;
    struct Case {
        const char* name;
        Instant now;
        int paid; // instalments counted as paid
    };
    // An instalment counts as paid from noon of its day: on 10 February one is paid at 11:59 and
    // two at 12:00. Long after the end the count stays at 12.
    const std::vector<Case> cases {
        {"before the first", calendar.date(2026, 1, 5, 9), 0},
        {"first day 11:59", calendar.date(2026, 1, 10, 11, 59), 0},
        {"second day 11:59", calendar.date(2026, 2, 10, 11, 59), 1},
        {"second day 12:00", calendar.date(2026, 2, 10, 12), 2},
        {"after the last", calendar.date(2027, 6, 1, 12), 12},
    };
    LedgerData book;
    book.loans.push_back(loan);
    auto model = modelWith(book);
    auto page = makePage(*model);
    ASSERT_EQ(page->loanRows().size(), 1u);
    ui::LoanRow* row = page->loanRows()[0];
    // The table is opened first, because the lines below use its view and its model.
    row->setShowsSchedule(true);
    ASSERT_NE(row->planView(), nullptr);
    // Stays attached through all the refreshes below and checks that the model's signals and
    // indexes remain consistent; in this mode it logs what it finds.
    QAbstractItemModelTester tester(row->planModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(row->planModel()->rowCount(), 12);
    EXPECT_EQ(row->instalmentLabel()->text(), "Rata " + ui::fmt::euro(dec("860.66")));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock alone changes nothing on screen; the row follows it only at the refresh, so
        // the two lines must stay in this order.
        clock = c.now;
        page->refreshNow();
        // With nothing paid there is no previous entry to read, as the index would be -1, and the
        // whole principal is still owed.
        const Decimal remaining = c.paid == 0 ? loan.principal : plan[c.paid - 1].remaining;
        Decimal interest(0);
        for (int i = 0; i < c.paid; ++i)
            interest = interest + plan[i].interest;
        EXPECT_EQ(row->summaryLabel()->text(),
            "Restano " + ui::fmt::euro(remaining) + " su " + ui::fmt::euro(loan.principal) + " · interessi pagati "
                + ui::fmt::euro(interest) + " su " + ui::fmt::euro(total) + " · ultima rata dicembre 2026");
        // The bar has an exact value only at the two ends. In between, -1 marks that it is only
        // required to have moved from zero.
        const int expectedBar = c.paid == 0 ? 0 : c.paid == 12 ? ui::LoanRow::barSteps : -1;
        if (expectedBar >= 0) {
            EXPECT_EQ(row->bar()->value(), expectedBar);
        } else {
            EXPECT_GT(row->bar()->value(), 0);
        }
        for (int i = 0; i < 12; ++i) {
            // Rows count from zero: with two instalments paid, rows 0 and 1 are past and row 2 is
            // not.
            EXPECT_EQ(row->planModel()->isPast(i), i < c.paid) << i;
            EXPECT_EQ(rowColour(*row->planModel(), i),
                i < c.paid ? ui::secondaryTextColor() : ui::themePalette().primaryText.color())
                << i;
        }
    }
    // After the last instalment everything is repaid: no debt, the interest paid is the whole.
    EXPECT_EQ(model->netWorth().debts, Decimal(0));
}

TEST_F(LoanRowTest, WithoutInterestEveryInstalmentRepaysPrincipalOnly)
{
    LedgerData book;
    book.loans.push_back(yearLoan("1000", "0", 3));
    auto model = modelWith(book);
    auto page = makePage(*model);
    ui::LoanRow* row = page->loanRows().at(0);
    EXPECT_EQ(row->instalmentLabel()->text(), "Rata " + ui::fmt::euro(dec("333.33")));
    EXPECT_NE(row->summaryLabel()->text().indexOf("interessi pagati " + ui::fmt::euro(Decimal(0)) + " su "
                  + ui::fmt::euro(Decimal(0))),
        -1)
        << row->summaryLabel()->text().toStdString();
    QTest::mouseClick(row->planToggle(), Qt::LeftButton);
    ASSERT_TRUE(row->showsSchedule());
    const ui::LoanPlanModel& plan = *row->planModel();
    ASSERT_EQ(plan.rowCount(), 3);
    // 1000 over 3 months is 333.33 each, which makes 999.99, so the last instalment takes the
    // missing cent: 1000 less 666.66 is 333.34.
    const QStringList lastAmounts {ui::fmt::euro(dec("333.33")), ui::fmt::euro(dec("333.33")), ui::fmt::euro(dec("333.34"))};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plan.index(i, ui::LoanPlanModel::interest).data().toString(), ui::fmt::euro(Decimal(0)));
        EXPECT_EQ(plan.index(i, ui::LoanPlanModel::principal).data().toString(),
            plan.index(i, ui::LoanPlanModel::amount).data().toString());
        EXPECT_EQ(plan.index(i, ui::LoanPlanModel::amount).data().toString(), lastAmounts[i]);
    }
    EXPECT_EQ(plan.index(0, ui::LoanPlanModel::number).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(plan.index(2, ui::LoanPlanModel::date).data().toString(), QStringLiteral("mar 2026"));
}

TEST_F(LoanRowTest, ThePlansLastColumnIsWholeBesideTheScrollBarAtEveryWidth)
{
    LedgerData book;
    // A long plan of large amounts: the widest columns, and a vertical scroll bar.
    book.loans.push_back(yearLoan("1800000", "3.25", 360));
    auto model = modelWith(book);
    auto page = makePage(*model);
    ui::LoanRow* row = page->loanRows().at(0);
    QTest::mouseClick(row->planToggle(), Qt::LeftButton);
    QTableView* table = row->planView();
    ASSERT_TRUE(table);
    const int last = ui::LoanPlanModel::remaining;
    // One page is narrowed step by step, so the columns must also adapt to a change of size and
    // not just to their first layout.
    for (const int width : {1000, 700, 520}) {
        SCOPED_TRACE(width);
        page->resize(width, 900);
        settle();
        // Without this bar the checks below would prove nothing about the space it takes from the
        // last column.
        ASSERT_TRUE(table->verticalScrollBar()->isVisible());
        // Where the card holds every column, nothing scrolls sideways; where it does not, the end is
        // reached by scrolling.
        if (width == 1000) {
            EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        }
        // Scrolls fully to the right so that the end of the last column can be measured. Where
        // everything fits, the maximum is the current position and nothing moves.
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        QHeaderView* header = table->horizontalHeader();
        // The position is relative to the viewport and changes with scrolling, so it must be read
        // after the line that scrolls.
        const int end = header->sectionViewportPosition(last) + header->sectionSize(last);
        // The column ends inside the viewport, so the scroll bar beside it covers none of it.
        EXPECT_LE(end, table->viewport()->width());
        // The viewport and the scroll bar have different parents, so both edges are converted to
        // the page's coordinates before they are compared.
        EXPECT_LE(table->viewport()->mapTo(page.get(), QPoint(table->viewport()->width(), 0)).x(),
            table->verticalScrollBar()->mapTo(page.get(), QPoint(0, 0)).x());
        // And the table keeps to its card.
        EXPECT_LE(table->mapTo(row, QPoint(table->width(), 0)).x(), row->width());
    }
}

TEST_F(LoanRowTest, DeletingRemovesTheLoanAndItsRuleButKeepsThePostedInstalments)
{
    auto model = modelWith({});
    // Saved through the model with its recurring rule, before the page exists; nullopt means the
    // loan was not refused.
    ASSERT_EQ(model->saveLoan(yearLoan(), true), std::nullopt);
    // 10 January, 10 February and 10 March are due by 15 March.
    ASSERT_EQ(model->ledger().transactions.size(), 3u);
    auto page = makePage(*model);
    ui::LoanRow* row = page->loanRows().at(0);
    QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(model->ledger().loans.empty());
    EXPECT_TRUE(model->ledger().recurringRules.empty());
    // The instalments already posted are past movements and stay: the three counted before the
    // deletion are still there, though the rule that posted them is gone.
    EXPECT_EQ(model->ledger().transactions.size(), 3u);
    writesSinceLastLook(*model);
    EXPECT_EQ(bookOnDisk(), model->ledger());
    EXPECT_TRUE(page->loanRows().empty());
    // With no loans left, the note takes the place of the rows.
    EXPECT_TRUE(page->loansNote()->isVisibleTo(page.get()));
}

} // namespace
