// Splitting an expense in the editor: equal shares rounded down to the cent with the rest to the user,
// the order of choosing kept, shares following every new amount, and none saved on an income.

#include "app/ui/editor/split_section.h"
#include "app/ui/format/screen_format.h"
#include "tests/app/ui/editor/editor_test_support.h"

#include <QCheckBox>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Splits expenses through the sheet's toggles and checks the result in three places: the draft's
// shares, the figures shown beside the people, and the saved book. The amount is divided by the
// chosen people plus the user, so each toggle and each new amount changes every share. The draft
// keeps people in the order of choosing, not that of the book. Hiding the split on an income
// leaves the draft's shares alone; they are left out when the movement is saved.
class EditorSharesTest : public test::EditorTest {
public:
    Person anna {Uuid::random(), "Anna"};
    // The ampersand and the tags would be altered by a control that read its text as a mnemonic or
    // as markup.
    Person bruno {Uuid::random(), "Bruno & <i>Co</i>"};
    Person carla {Uuid::random(), "Carla"};

    std::unique_ptr<LedgerViewModel> makeBookWithPeople()
    {
        LedgerData book;
        book.people = {anna, bruno, carla};
        writeBook(book);
        auto model = makeModel();
        model->newTransaction(TransactionEditorMode::expense);
        return model;
    }
    // Only the ids, in the draft's order, so that the order of choosing can be compared without
    // the amounts.
    static std::vector<Uuid> peopleOf(const TransactionDraft& draft)
    {
        std::vector<Uuid> ids;
        for (const PersonShare& share : draft.shares)
            ids.push_back(share.personID);
        return ids;
    }
};

// Share is what each chosen person owes and own what is left to the user, so people times share
// plus own gives the amount back.
struct SplitCase {
    const char* amount;
    int people; // the first n of Anna, Bruno, Carla
    const char* share;
    const char* own;
};

class SplitRoundingTest : public EditorSharesTest, public ::testing::WithParamInterface<SplitCase> { };

TEST_P(SplitRoundingTest, EachShareIsRoundedDownAndTheRestIsTheUsers)
{
    const SplitCase& c = GetParam();
    auto model = makeBookWithPeople();
    auto editor = openEditor(*model);
    type(child<QLineEdit>(*editor, "amountField"), QString::fromUtf8(c.amount));
    auto* split = child<ui::SplitSection>(*editor, "splitRows");
    const std::vector<Person> people {anna, bruno, carla};
    // One click a person, with the amount already typed, so the shares are worked out anew at each
    // step and only the last result is checked.
    for (int i = 0; i < c.people; ++i)
        QTest::mouseClick(split->toggle(people[static_cast<std::size_t>(i)].id), Qt::LeftButton);
    ASSERT_EQ(editor->draft().shares.size(), static_cast<std::size_t>(c.people));
    for (const PersonShare& share : editor->draft().shares)
        EXPECT_EQ(share.amount, dec(c.share));
    // Anna is in every case because the first people are taken and none has fewer than one.
    EXPECT_EQ(split->shownShare(anna.id), ui::fmt::euro(dec(c.share)));
    EXPECT_EQ(split->ownShare(), ui::fmt::euro(dec(c.own)));
}

// 100 among three is 33,33 each and 33,34 to the user. 12,50 among three is 4,1666…, cut to 4,16;
// twice that is 8,32, which leaves 4,18.
INSTANTIATE_TEST_SUITE_P(Rounding, SplitRoundingTest,
    ::testing::Values(SplitCase {"100", 1, "50.00", "50.00"}, SplitCase {"100", 2, "33.33", "33.34"},
        SplitCase {"10", 2, "3.33", "3.34"}, SplitCase {"100", 3, "25.00", "25.00"},
        SplitCase {"12,50", 2, "4.16", "4.18"}));

TEST_F(EditorSharesTest, SharesKeepTheOrderOfChoosingAndFollowTheAmount)
{
    auto model = makeBookWithPeople();
    auto editor = openEditor(*model);
    auto* split = child<ui::SplitSection>(*editor, "splitRows");
    // Qt takes a single & in a checkbox's text as a mnemonic, so it is doubled for the screen,
    // while the accessible name keeps the person's name as it is.
    EXPECT_EQ(split->toggle(bruno.id)->text(), QStringLiteral("Bruno && <i>Co</i>"));
    EXPECT_EQ(split->toggle(bruno.id)->accessibleName(), QStringLiteral("Bruno & <i>Co</i>"));

    // Without an amount the shares are nothing and "La tua parte" stays hidden.
    QTest::mouseClick(split->toggle(bruno.id), Qt::LeftButton);
    QTest::mouseClick(split->toggle(anna.id), Qt::LeftButton);
    // Bruno was chosen first, so he comes first even though the book lists Anna before him.
    EXPECT_EQ(peopleOf(editor->draft()), (std::vector<Uuid> {bruno.id, anna.id}));
    EXPECT_EQ(split->shownShare(anna.id), ui::fmt::euro(dec("0")));
    EXPECT_EQ(split->shownShare(anna.id), QStringLiteral("0,00\u00A0€"));
    EXPECT_EQ(split->ownShare(), QString());

    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("90"));
    // The amount arrived after the choice: 90 among Bruno, Anna and the user is 30 each.
    EXPECT_EQ(editor->draft().shares.front().amount, dec("30"));
    EXPECT_EQ(split->ownShare(), ui::fmt::euro(dec("30")));

    // A second click takes Bruno out; his figure empties and the 90 is divided by two, 45 each.
    QTest::mouseClick(split->toggle(bruno.id), Qt::LeftButton);
    EXPECT_EQ(peopleOf(editor->draft()), (std::vector<Uuid> {anna.id}));
    EXPECT_EQ(editor->draft().shares.front().amount, dec("45"));
    EXPECT_EQ(split->shownShare(bruno.id), QString());
}

TEST_F(EditorSharesTest, AnIncomeHidesTheSplitAndIsSavedWithoutShares)
{
    auto model = makeBookWithPeople();
    auto editor = openEditor(*model);
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("60"));
    editor->toggleShare(anna.id, true);
    chooseMode(*editor, "income");
    EXPECT_FALSE(shown(child(*editor, "splitSection")));
    // The share is still in the draft after the change to income, unlike after a change to
    // transfer, so the empty shares checked below come from saving.
    EXPECT_EQ(editor->draft().shares.size(), 1u);
    QTest::mouseClick(child<QPushButton>(*editor, "confirmButton"), Qt::LeftButton);
    writesSinceLastLook(*model);
    const Ledger saved = bookOnDisk();
    ASSERT_EQ(saved.transactions.size(), 1u);
    EXPECT_EQ(saved.transactions.begin()->kind, TransactionKind::income);
    EXPECT_TRUE(saved.transactions.begin()->shares().empty());
}

// With nobody to share with, even an expense shows no split section.
TEST_F(EditorSharesTest, ABookWithoutPeopleHasNoSplit)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    EXPECT_FALSE(shown(child(*editor, "splitSection")));
}

} // namespace
