// The loan editor on a real model: rates typed in every form with their preview or refusal, a stored
// loan saved untouched, the steppers and their label, the recurring toggle turned off and on again, and
// the refusals in their order.

#include "app/ui/format/screen_format.h"
#include "app/ui/wealth/loan_editor.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/plain_text.h"
#include "core/core_texts.h"
#include "tests/app/ui/wealth/wealth_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using LoanEditorTest = test::WealthTest;

// Fill in the loan editor as a user would, through its fields, steppers and toggle, then confirm
// and compare the page, the model and the ledger on disk. Accepted input closes the editor and
// stores the loan; refused input leaves the same editor open with a message and the book
// unchanged. The number of months is held once in the draft and shown by two steppers, and the
// recurring toggle decides whether a rule that posts the instalments is kept beside the loan.
const QString invalidLoan = QStringLiteral(
    "Controlla capitale, tasso e numero di rate: devono essere maggiori di zero (il tasso può essere zero).");

// Clears the field first because keyClicks inserts at the cursor and would otherwise mix with the
// text already there. The keys pass through the field's own input handling, unlike setText, and an
// empty text simply leaves the field blank.
void typeInto(QLineEdit* field, const QString& text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

// Opens the editor for a new loan and returns what the page reports after settling, which is null
// if nothing opened. The pointer is good only while that editor stays open.
ui::LoanEditor* openNew(ui::WealthView& page)
{
    QTest::mouseClick(page.newLoanButton(), Qt::LeftButton);
    test::WealthTest::settle();
    return page.loanEditor();
}

TEST_F(LoanEditorTest, RatesInEveryFormGiveThePreviewOrTheInvalidLoanMessage)
{
    struct Case {
        const char* rate;
        // Written with a dot, in the form dec takes, whatever separator the typed rate used.
        std::optional<const char*> reads; // nothing: no loan
    };
    // A comma and a dot both mark the decimals of a rate, so "3.125" is 3.125 and not 3125, while
    // in the principal below "100.000" is one hundred thousand. An empty rate means zero. A
    // percent sign, a minus, or a dot and a comma together make the rate unreadable.
    const std::vector<Case> cases {
        {"3,5", "3.5"},
        {"3.5", "3.5"},
        {"3,125", "3.125"},
        {"3.125", "3.125"},
        {"", "0"},
        {"3,5%", std::nullopt},
        {"-1", std::nullopt},
        {"1.000,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto model = modelWith({});
        auto page = makePage(*model);
        ui::LoanEditor* editor = openNew(*page);
        ASSERT_NE(editor, nullptr);
        // Nothing has been typed yet, and without a valid loan there are no figures to preview.
        EXPECT_FALSE(editor->showsPreview());
        typeInto(editor->nameField(), QStringLiteral("Casa"));
        typeInto(editor->principalField(), QStringLiteral("100.000"));
        typeInto(editor->rateField(), QString::fromUtf8(c.rate));
        // The length a new loan starts with; the expected loan below is built with the same 240
        // months.
        ASSERT_EQ(editor->monthStepper()->value(), 240);
        // Taken after the typing and before the click, so the comparison below covers just what
        // confirming does.
        const auto revision = model->ledgerRevision();
        if (c.reads) {
            Loan expected = yearLoan("100000", *c.reads, 240);
            ASSERT_TRUE(editor->showsPreview());
            EXPECT_EQ(editor->instalmentLabel()->text(), ui::fmt::euro(expected.instalment()));
            EXPECT_EQ(editor->totalInterestLabel()->text(), ui::fmt::euro(expected.totalInterest(calendar)));
            editor->recurringToggle()->setChecked(false);
            QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
            settle();
            EXPECT_EQ(page->loanEditor(), nullptr);
            writesSinceLastLook(*model);
            const Ledger disk = bookOnDisk();
            ASSERT_EQ(disk.loans.size(), 1u);
            EXPECT_EQ(disk.loans[0].annualRate, dec(*c.reads));
            EXPECT_EQ(disk.loans[0].principal, dec("100000"));
        } else {
            EXPECT_FALSE(editor->showsPreview());
            QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
            settle();
            ASSERT_EQ(page->loanEditor(), editor);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->errorLabel()->text(), invalidLoan);
            EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
            // A refusal must leave the typed rate as it was, so that it can be corrected instead
            // of typed again.
            EXPECT_EQ(editor->rateField()->text(), QString::fromUtf8(c.rate));
            EXPECT_EQ(model->ledgerRevision(), revision);
            // The refused loan must cause no write at all, not even one that leaves the file with
            // the same content.
            EXPECT_EQ(writesSinceLastLook(*model), 0u);
        }
    }
}

TEST_F(LoanEditorTest, AStoredLoanSavedUntouchedKeepsItsMonthsAndEveryRateDigit)
{
    // Values at the edges of what the fields must carry: a principal with decimals, a rate with
    // four of them, and 600 months, more than the 480 a new loan allows.
    const Loan stored = yearLoan("250000.5", "3.1255", 600);
    LedgerData book;
    book.loans.push_back(stored);
    auto model = modelWith(book);
    auto page = makePage(*model);
    QTest::mouseClick(page->loanRows().at(0)->editButton(), Qt::LeftButton);
    settle();
    ui::LoanEditor* editor = page->loanEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Salva"));
    EXPECT_EQ(editor->principalField()->text(), QStringLiteral("250000,5"));
    EXPECT_EQ(editor->rateField()->text(), QStringLiteral("3,1255"));
    EXPECT_EQ(editor->monthStepper()->value(), 600);
    // The limit is 600 here and 480 for a new loan. It has to reach the stored length, or saving
    // without touching anything would shorten the loan.
    EXPECT_EQ(editor->yearStepper()->maximum(), 600);
    // The loan was put in the book without a rule, so the toggle opens unchecked, and saving must
    // not create a link to one: the loan is compared whole below.
    EXPECT_FALSE(editor->recurringToggle()->isChecked());
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->loanEditor(), nullptr);
    writesSinceLastLook(*model);
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.loans.size(), 1u);
    EXPECT_EQ(disk.loans[0], stored);
    EXPECT_EQ(disk.loans[0].annualRate.toString(), "3.1255");
}

TEST_F(LoanEditorTest, TheStepperLabelWritesTheYearsWithAFractionOnlyWhenThereIsOne)
{
    auto model = modelWith({});
    auto page = makePage(*model);
    ui::LoanEditor* editor = openNew(*page);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->yearStepper()->maximum(), 480);
    // The years are the months divided by 12, with one decimal only when needed: 246 gives 20,5,
    // 241 gives 20,08 and shows 20,1, and a single month gives 0,08 and shows 0,1 instead of zero.
    const std::vector<std::pair<int, QString>> cases {
        {240, QStringLiteral("Durata in mesi: 240 (anni: 20)")},
        {246, QStringLiteral("Durata in mesi: 246 (anni: 20,5)")},
        {241, QStringLiteral("Durata in mesi: 241 (anni: 20,1)")},
        {1, QStringLiteral("Durata in mesi: 1 (anni: 0,1)")},
    };
    for (const auto& [months, label] : cases) {
        editor->monthStepper()->setValue(months);
        EXPECT_EQ(editor->durationLabel()->text(), label);
        // Both steppers hold months, the year stepper too; it differs in moving by 12 at a time.
        EXPECT_EQ(editor->yearStepper()->value(), months);
        EXPECT_EQ(editor->draft().months, months);
    }
    // From one month the first stepper goes to 13, the second to 2; both stop at 480.
    editor->yearStepper()->stepUp();
    EXPECT_EQ(editor->monthStepper()->value(), 13);
    editor->monthStepper()->stepUp();
    EXPECT_EQ(editor->yearStepper()->value(), 14);
    // From 475 a step of 12 would reach 487; it is cut to 480 instead of being ignored.
    editor->monthStepper()->setValue(475);
    editor->yearStepper()->stepUp();
    EXPECT_EQ(editor->draft().months, 480);
}

TEST_F(LoanEditorTest, TurningTheRecurringToggleOffAndOnLeavesEachInstalmentOnce)
{
    auto model = modelWith({});
    auto page = makePage(*model);
    ui::LoanEditor* editor = openNew(*page);
    typeInto(editor->nameField(), QStringLiteral("Auto"));
    typeInto(editor->principalField(), QStringLiteral("1.200"));
    // The blank rate counts as zero, so the twelve instalments are of principal alone, 100 each.
    typeInto(editor->rateField(), QString());
    editor->monthStepper()->setValue(12);
    editor->firstPaymentField()->setDay(calendar.date(2026, 1, 10, 12));
    ASSERT_TRUE(editor->recurringToggle()->isChecked());
    EXPECT_TRUE(editor->showsCategoryPicker());
    EXPECT_FALSE(editor->showsAccountPicker()); // one account only
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    // With a first payment on 10 January, the instalments of January, February and March are
    // already due on the test's day and are posted as soon as the loan is saved.
    ASSERT_EQ(model->ledger().transactions.size(), 3u);

    // The order matters: the loan starts with its rule, the first pass removes it and the second
    // creates it again. Each pass therefore finds the toggle in the opposite state to the one it
    // sets.
    for (const bool on : {false, true}) {
        QTest::mouseClick(page->loanRows().at(0)->editButton(), Qt::LeftButton);
        settle();
        editor = page->loanEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->recurringToggle()->isChecked(), !on);
        editor->recurringToggle()->setChecked(on);
        EXPECT_EQ(editor->showsCategoryPicker(), on);
        QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(page->loanEditor(), nullptr);
        EXPECT_EQ(model->ledger().recurringRules.size(), on ? 1u : 0u);
    }
    writesSinceLastLook(*model);
    const Ledger disk = bookOnDisk();
    std::vector<Instant> days;
    for (const Transaction& t : disk.transactions)
        days.push_back(t.date);
    // Sorted because the order of the transactions on disk is not what is tested. An instalment
    // posted again when the rule came back would appear as a repeated day and make the lists
    // differ.
    std::sort(days.begin(), days.end());
    EXPECT_EQ(days, (std::vector<Instant> {calendar.date(2026, 1, 10, 12), calendar.date(2026, 2, 10, 12),
                        calendar.date(2026, 3, 10, 12)}));
    ASSERT_EQ(disk.loans.size(), 1u);
    // The loan must point to the rule made by the second pass, not to the one removed by the
    // first.
    EXPECT_EQ(disk.loans[0].recurringRuleID, disk.recurringRules.at(0).id);
}

TEST_F(LoanEditorTest, RefusalsComeInTheirOrderAndKeepTheSheetOpen)
{
    struct Case {
        const char* name;
        const char* principal;
        int months;
        bool recurring;
        QString message; // empty: saved
    };
    const QString noName = QString::fromStdString(coreText("Scrivi un nome."));
    const QString zero = QString::fromStdString(coreText("L'importo deve essere maggiore di zero."));
    // The loan's figures are checked before the name, so a blank name with a principal of "0"
    // gives the message about the figures, and the name is refused only when they are valid. In
    // the last two rows 0,01 over 3 months is about a third of a cent a month, too little for a
    // transaction: it is refused while the instalments are to be posted and accepted when they are
    // not.
    const std::vector<Case> cases {
        {"", "", 12, true, invalidLoan},
        {"   ", "0", 12, true, invalidLoan},
        {"   ", "1.000", 12, true, noName},
        {"Spiccioli", "0,01", 3, true, zero},
        {"Spiccioli", "0,01", 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.principal + (c.recurring ? " on" : " off"));
        auto model = modelWith({});
        auto page = makePage(*model);
        ui::LoanEditor* editor = openNew(*page);
        typeInto(editor->nameField(), QString::fromUtf8(c.name));
        typeInto(editor->principalField(), QString::fromUtf8(c.principal));
        editor->monthStepper()->setValue(c.months);
        editor->recurringToggle()->setChecked(c.recurring);
        // Measured before the click, since the message that makes the sheet taller appears on
        // confirming.
        const int heightBefore = editor->height();
        QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
        settle();
        writesSinceLastLook(*model);
        if (c.message.isEmpty()) {
            EXPECT_EQ(page->loanEditor(), nullptr);
            ASSERT_EQ(bookOnDisk().loans.size(), 1u);
            EXPECT_TRUE(bookOnDisk().recurringRules.empty());
            continue;
        }
        ASSERT_EQ(page->loanEditor(), editor);
        EXPECT_EQ(editor->errorLabel()->text(), c.message);
        // The sheet grows to hold the message.
        EXPECT_GT(editor->height(), heightBefore);
        // The label's rectangle is moved into the editor's coordinates, because its own position
        // is relative to its parent. If the editor contains it whole, no edge of the message is
        // cut off.
        const QRect label(editor->errorLabel()->mapTo(editor, QPoint(0, 0)), editor->errorLabel()->size());
        EXPECT_TRUE(editor->rect().contains(label));
        // The message wraps, so the height it needs depends on its width; a lower label would hide
        // its last lines.
        EXPECT_GE(editor->errorLabel()->height(), editor->errorLabel()->heightForWidth(editor->errorLabel()->width()));
        EXPECT_EQ(editor->nameField()->text(), QString::fromUtf8(c.name));
        EXPECT_TRUE(model->ledger().loans.empty());
        EXPECT_TRUE(bookOnDisk().loans.empty());
        // "Annulla" closes it whatever the message, the book as it was.
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(page->loanEditor(), nullptr);
    }
}

} // namespace
