// What a row of the movements list shows, cell by cell, and how the shared amount and category views
// draw one movement.

#include "app/ui/format/screen_format.h"
#include "app/ui/movements/amount_text.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_row_delegate.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/movements/movements_test_support.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <functional>

using namespace orvanta;
using namespace orvanta::testing_support;
using Column = ui::TransactionListModel::Column;

namespace {

// Checks how one movement reads in the list's cells and in the shared amount and category looks.
// In the table-driven test a case builds its movement from the fixture's date, the book goes to
// disk, a fresh model loads it, and the list model's texts, tooltips and accessible texts must
// match the case. The same movement then goes straight to amountLook, which holds the list and the
// shared function to one set of strings. The other tests cover missing accounts and categories,
// painting on a selection, the amount widget, and dates under changing zones.
enum class Tone { income, expense, plain };

// Expected strings are UTF-8 and decoded in the test. An empty one means that nothing shows; note
// must not be null, because the test dereferences it to see whether it is empty.
struct CellCase {
    const char* name;
    // A function rather than a finished Transaction, since the date comes from the fixture's
    // calendar, which exists only once a test runs.
    std::function<Transaction(Instant)> make;
    const char* category;
    const char* note;
    const char* amount; // as the list shows it
    const char* original; // the other currency; empty without one
    // Names a palette colour instead of holding one: the test looks it up in the palette in use
    // when it runs.
    Tone tone;
    // Follows the note in the tooltip, and is spoken in its place when the note is empty.
    const char* noteTip;
    // The cell shows the bare count, "2", while the tooltip and the screen reader get the words,
    // "2 allegati".
    const char* attachmentsText;
    const char* attachmentsTip;
    // What a screen reader hears of the amount, when it is more than the shown text.
    const char* spokenAmount = nullptr;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CellCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

// The random id keeps two attachments of one movement distinct; the expected cells depend on how
// many there are, not on names or sizes.
Attachment attachment(const char* name)
{
    return {Uuid::random(), name, std::string(name) + ".bin", 10, Instant {}};
}

// Entries follow the field order of CellCase and leave out spokenAmount where the shown amount is
// also the spoken one. The foreign case sets both a currency and an original amount: 50 USD booked
// as 46.30 euros is spoken original first, whereas GBP without an original amount reads as a plain
// euro expense. Zero income still carries a plus, so the sign follows the kind of movement and not
// its value. The id custom-sparita matches no category and falls back to "Senza categoria".
const std::vector<CellCase> cellCases {
    {"expense", [](Instant d) { return expense("12.5", d, "spesa"); }, "Spesa alimentare", "", "-12,50\u00A0€", "",
        Tone::expense, "", "", ""},
    {"income", [](Instant d) { return income("12.5", d, "stipendio"); }, "Stipendio", "", "+12,50\u00A0€", "",
        Tone::income, "", "", ""},
    {"zero income carries a plus", [](Instant d) { return income("0", d, "stipendio"); }, "Stipendio", "",
        "+0,00\u00A0€", "", Tone::income, "", "", ""},
    {"transfer: no sign, plain colour, both accounts",
        [](Instant d) { return transfer("100", d, "principale", "carta"); }, "Conto principale → Carta", "",
        "100,00\u00A0€", "", Tone::plain, "", "", ""},
    {"foreign amount first",
        [](Instant d) {
            Transaction t = expense("46.3", d, "spesa");
            t.setCurrency("USD");
            t.setOriginalAmount(dec("50"));
            return t;
        },
        "Spesa alimentare", "", "-46,30\u00A0€", "50,00\u00A0USD", Tone::expense, "", "", "",
        "50,00\u00A0USD, -46,30\u00A0€"},
    {"currency without its amount",
        [](Instant d) {
            Transaction t = expense("7", d, "spesa");
            t.setCurrency("GBP");
            return t;
        },
        "Spesa alimentare", "", "-7,00\u00A0€", "", Tone::expense, "", "", ""},
    {"unknown category", [](Instant d) { return expense("3", d, "custom-sparita"); }, "Senza categoria", "",
        "-3,00\u00A0€", "", Tone::expense, "", "", ""},
    {"recurring with markup in its note",
        [](Instant d) {
            Transaction t = expense("9", d, "spesa");
            t.recurringRuleID = Uuid::random();
            t.note = "<b>x</b>";
            return t;
        },
        "Spesa alimentare", "<b>x</b>", "-9,00\u00A0€", "", Tone::expense, "Movimento ricorrente", "", ""},
    {"two attachments",
        [](Instant d) {
            Transaction t = expense("4", d, "spesa");
            t.setAttachments({attachment("a"), attachment("b")});
            return t;
        },
        "Spesa alimentare", "", "-4,00\u00A0€", "", Tone::expense, "", "2", "2 allegati"},
};

// GetParam works only inside a parameterised test, so the single-scenario tests use the separate
// fixture below.
class CellsTest : public test::MovementsTest, public ::testing::WithParamInterface<CellCase> { };
class CellViewsTest : public test::MovementsTest { };

TEST_P(CellsTest, ARowShowsItsMovement)
{
    const CellCase& c = GetParam();
    LedgerData book;
    // The transfer case refers to both ids, and its category cell can name the two sides only if
    // both accounts are in the book.
    book.accounts = {account("principale", "Conto principale", "building.columns"), account("carta", "Carta")};
    // Kept as a local because amountLook further down takes the movement itself, not a row of the
    // model.
    const Transaction t = c.make(march(10));
    book.transactions.push_back(t);
    // The book has to be on disk before makeModel, which works over the test's folder.
    writeBook(book);
    auto model = makeModel();
    ui::TransactionListModel rows(*model);
    // Checks that the list model keeps the item model contract, and aborts the run at the first
    // inconsistency.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(rows.rowCount(), 1);
    // A role without data gives an invalid QVariant, whose toString is empty, so an expected ""
    // matches both no data and an empty text.
    const auto text
        = [&](Column column, int role = Qt::DisplayRole) { return rows.index(0, column).data(role).toString(); };

    EXPECT_EQ(text(Column::dateColumn), QStringLiteral("10 mar"));
    EXPECT_EQ(text(Column::categoryColumn), QString::fromUtf8(c.category));
    EXPECT_EQ(text(Column::noteColumn), QString::fromUtf8(c.note));
    EXPECT_EQ(text(Column::amountColumn), QString::fromUtf8(c.amount));
    EXPECT_EQ(text(Column::attachmentsColumn), QString::fromUtf8(c.attachmentsText));
    // For the transfer too this cell holds the source account; the destination appears in the
    // category cell.
    EXPECT_EQ(text(Column::accountColumn), QStringLiteral("Conto principale"));
    // Tooltips are escaped plain text: the whole note and what the symbols mean.
    QStringList noteTip {QString::fromUtf8(c.note), QString::fromUtf8(c.noteTip)};
    // QString treats null and empty as equal, so this drops the empty parts and the join adds no
    // stray newline. The recurring case keeps two lines, "<b>x</b>" and "Movimento ricorrente"; a
    // plain expense keeps none.
    noteTip.removeAll(QString());
    EXPECT_EQ(text(Column::noteColumn, Qt::ToolTipRole), ui::plainToolTip(noteTip.join(QLatin1Char('\n'))));
    EXPECT_EQ(text(Column::attachmentsColumn, Qt::ToolTipRole), ui::plainToolTip(QString::fromUtf8(c.attachmentsTip)));
    EXPECT_EQ(text(Column::categoryColumn, Qt::ToolTipRole), ui::plainToolTip(QString::fromUtf8(c.category)));

    // A screen reader hears every value the row shows, symbols included.
    const QString spoken = QString::fromUtf8(c.spokenAmount ? c.spokenAmount : c.amount);
    EXPECT_EQ(text(Column::amountColumn, Qt::AccessibleTextRole), spoken);
    EXPECT_EQ(text(Column::attachmentsColumn, Qt::AccessibleTextRole), QString::fromUtf8(c.attachmentsTip));
    // With an empty note the reader hears what the symbols mean instead of silence. When there is
    // a note, that meaning is still available through the description checked next.
    EXPECT_EQ(text(Column::noteColumn, Qt::AccessibleTextRole),
        *c.note ? QString::fromUtf8(c.note) : QString::fromUtf8(c.noteTip));
    EXPECT_EQ(text(Column::noteColumn, Qt::AccessibleDescriptionRole), QString::fromUtf8(c.noteTip));

    const ui::ThemePalette& palette = ui::themePalette();
    const ui::AmountLook look = ui::amountLook(t, palette, ui::currentAppearance());
    EXPECT_EQ(look.euro, QString::fromUtf8(c.amount));
    EXPECT_EQ(look.original, QString::fromUtf8(c.original));
    const QColor expected = c.tone == Tone::income ? palette.income.color()
        : c.tone == Tone::expense                  ? palette.expense.color()
                                                   : palette.primaryText.color();
    EXPECT_EQ(look.color, expected);
}

// Tests are numbered by position from 0, so "foreign amount first" is number 4, and an entry
// inserted earlier in the table renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Movements, CellsTest, ::testing::ValuesIn(cellCases));

TEST_F(CellViewsTest, AnUnknownAccountLeavesItsCellEmpty)
{
    LedgerData book;
    // No account "sparito" is added to the book. Unlike a missing category, which gets a fallback
    // name, a missing account shows nothing.
    book.transactions.push_back(expense("1", march(2), "spesa", "sparito"));
    writeBook(book);
    auto model = makeModel();
    ui::TransactionListModel rows(*model);
    EXPECT_EQ(rows.index(0, Column::accountColumn).data().toString(), QString());
}

TEST(CategoryLook, TintsFollowTheKindAndAMissingCategoryIsGray)
{
    const ui::ThemePalette& palette = ui::themePalette();
    const auto appearance = ui::currentAppearance();
    const ui::CategoryLook none = ui::categoryLook(nullptr, palette, appearance);
    EXPECT_EQ(none.symbol, QStringLiteral("questionmark"));
    EXPECT_EQ(none.tint, ui::namedColor(ui::NamedColor::gray, appearance));
    EXPECT_EQ(none.name, QStringLiteral("Senza categoria"));

    // The kind here is expense, the same as the custom category below, yet the tint must be blue:
    // the kind alone does not decide the colour of a transfer category.
    const TransactionCategory transfer {"giroconto", "Giroconto", "arrow.left.arrow.right", TransactionKind::expense};
    EXPECT_EQ(ui::categoryLook(&transfer, palette, appearance).tint, ui::namedColor(ui::NamedColor::blue, appearance));
    const TransactionCategory salary {"stipendio", "Stipendio", "briefcase", TransactionKind::income};
    EXPECT_EQ(ui::categoryLook(&salary, palette, appearance).tint, palette.income.color());
    // A custom name is shown as it stands, never looked up.
    const TransactionCategory custom {"custom-1", "Entrate", "tag", TransactionKind::expense};
    const ui::CategoryLook look = ui::categoryLook(&custom, palette, appearance);
    EXPECT_EQ(look.name, QStringLiteral("Entrate"));
    EXPECT_EQ(look.tint, palette.expense.color());
}

// Counts the pixels near a colour.
int pixelsNear(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The distance is the sum of the three channel differences, alpha left out. Against
            // white, (250, 245, 240) is 5 + 10 + 15 = 30 away and no longer counts, so strongly
            // blended edge pixels of the text drop out.
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green())
                    + std::abs(p.blue() - color.blue())
                < 30)
                ++count;
        }
    return count;
}

TEST_F(CellViewsTest, OnTheFocusedSelectionTheAmountTakesTheHighlightedTextColour)
{
    LedgerData book;
    book.transactions.push_back(expense("12.5", march(10)));
    writeBook(book);
    auto model = makeModel();
    ui::TransactionListModel rows(*model);
    ui::TransactionRowDelegate delegate;
    const auto paint = [&](bool selected) {
        QImage image(160, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette = QApplication::palette();
        // Black and white are set by hand so that the expected selection colours do not depend on
        // the platform's palette.
        option.palette.setColor(QPalette::Highlight, Qt::black);
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        // Active together with Selected makes the focused selection; in an inactive window a style
        // may use other colours.
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        if (selected)
            option.state |= QStyle::State_Selected;
        option.font = QApplication::font();
        delegate.paint(&painter, option, rows.index(0, Column::amountColumn));
        return image;
    };
    // From here on this name is the colour and hides the helper that built the movement above.
    const QColor expense = ui::themePalette().expense.color();
    // The unselected paint proves that the colour can be found at all; without it, the zero
    // expected for the selected row could also mean that no text was drawn.
    EXPECT_GT(pixelsNear(paint(false), expense), 10);
    const QImage selected = paint(true);
    EXPECT_EQ(pixelsNear(selected, expense), 0);
    EXPECT_GT(pixelsNear(selected, Qt::white), 10);
}

TEST_F(CellViewsTest, TheAmountWidgetOnAnEmphasisedBackgroundKeepsItsSign)
{
    const Transaction t = expense("12.5", march(10));
    ui::AmountText amount(t);
    EXPECT_EQ(amount.look().color, ui::themePalette().expense.color());
    // Prominent swaps the expense colour for the primary text colour, so the minus is what still
    // marks the movement as an expense, on screen and in the accessible name.
    amount.setProminent(true);
    EXPECT_EQ(amount.look().color, ui::themePalette().primaryText.color());
    EXPECT_EQ(amount.look().euro, QStringLiteral("-12,50\u00A0€"));
    EXPECT_EQ(amount.accessibleName(), QStringLiteral("-12,50\u00A0€"));
}

TEST(RowDelegateDates, TheDateTextFollowsTheZoneOfEachPaint)
{
    // Late evening in UTC is already the next day in Rome and still the same one in New York.
    const Instant lateEvening = Calendar::utc().date(2025, 3, 9, 23, 30);
    const Calendar utc = Calendar::utc();
    const Calendar rome = *Calendar::named("Europe/Rome");
    const Calendar newYork = *Calendar::named("America/New_York");
    ui::TransactionRowDelegate delegate;
    struct Step {
        const Calendar* calendar;
        const char* shown;
    };
    // One delegate and one instant go through changing zones, so a text remembered for the instant
    // alone would show up as stale. Rome is an hour ahead and reads 00:30 on the 10th, while New
    // York, on summer time since that morning, reads 19:30 on the 9th. Coming back to UTC and Rome
    // checks that an earlier answer is not left over.
    for (const Step& step : {Step {&utc, "9 mar"}, Step {&rome, "10 mar"}, Step {&utc, "9 mar"},
             Step {&newYork, "9 mar"}, Step {&rome, "10 mar"}}) {
        // The shared formatter is one reference and the literal below a second, so an error common
        // to both functions still fails.
        EXPECT_EQ(delegate.dateText(lateEvening, *step.calendar), ui::fmt::dayMonth(lateEvening, *step.calendar))
            << step.calendar->zoneName();
        EXPECT_EQ(delegate.dateText(lateEvening, *step.calendar), QString::fromUtf8(step.shown))
            << step.calendar->zoneName();
    }
}

} // namespace
