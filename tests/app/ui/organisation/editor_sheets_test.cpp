// The four editors as sheets: every field and the symbol grid lie whole inside the sheet, a refused save
// shows its message in full inside it with the fields as typed, and the buttons stand in the order the
// desktop's button box gives them.

#include "app/ui/organisation/account_editor.h"
#include "app/ui/organisation/category_editor.h"
#include "app/ui/organisation/recurring_editor.h"
#include "app/ui/organisation/rule_editor.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <functional>
#include <map>
#include <memory>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// The sheets are made by a function because each needs its own draft and a model that exists only
// once the test runs.
struct SheetCase {
    const char* name;
    // Makes the sheet with a draft whose save is refused.
    std::function<ui::SheetScaffold*(LedgerViewModel&)> make;
    // Null leaves the wording open: the test then asks only that some message appears.
    const char* refusal;
};

void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each draft lacks something the save needs. The account has a name but a word for its opening
// balance, so the refusal is about the amount and not about the name; the other three are refused
// just as they open.
const SheetCase sheetCases[] = {
    {"account",
        [](LedgerViewModel& model) {
            ui::AccountDraft draft = ui::AccountDraft::fresh();
            draft.name = "Carta";
            draft.openingText = QStringLiteral("dodici");
            return new ui::AccountEditor(model, draft);
        },
        "Scrivi il saldo come importo, per esempio 1.250,00 o -300."},
    {"category",
        [](LedgerViewModel& model) { return new ui::CategoryEditor(model, ui::CategoryDraft::fresh()); },
        "Scrivi un nome per la categoria."},
    {"rule",
        [](LedgerViewModel& model) {
            return new ui::RuleEditor(model, ui::CategoryRuleDraft::fresh(model.ledger()));
        },
        nullptr},
    {"recurring",
        [](LedgerViewModel& model) {
            return new ui::RecurringEditor(model, ui::RecurringDraft::fresh(model.ledger(), model.now(), model.calendar()));
        },
        "Scrivi un importo maggiore di zero, per esempio 12,50."},
};

class EditorSheetsTest : public test::OrganisationTest, public ::testing::WithParamInterface<SheetCase> { };

// Brings the widget's rectangle into the sheet's coordinates and asks that all of it fits: a field
// 30 wide at x = 380 in a sheet 400 wide would end at 410 and fail. The sheet must be an ancestor
// of the widget, as mapTo requires.
bool wholeInside(QWidget* widget, QWidget* sheet)
{
    const QRect shown(widget->mapTo(sheet, QPoint(0, 0)), widget->size());
    return sheet->rect().contains(shown);
}

TEST_P(EditorSheetsTest, FieldsAndARefusalLieWholeInsideTheSheet)
{
    const SheetCase& c = GetParam();
    auto model = makeModel();
    QWidget window;
    // Sized and shown before the sheet, which gets this window as its parent.
    window.resize(900, 900);
    window.show();
    ui::SheetScaffold* sheet = c.make(*model);
    // The flags are passed along because setParent without them would turn the sheet into a plain
    // child inside the window. Changing the parent also hides a widget, hence the show after it.
    sheet->setParent(&window, sheet->windowFlags());
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    settle();

    for (QWidget* field : sheet->findChildren<QWidget*>()) {
        // Hidden fields are passed over, since their geometry needn't be laid out. Text fields,
        // the symbol grid and push buttons are measured.
        if (!field->isVisible()
            || !(qobject_cast<QLineEdit*>(field) || qobject_cast<ui::SymbolGrid*>(field)
                || qobject_cast<QPushButton*>(field)))
            continue;
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(wholeInside(field, sheet));
    }
    // Nothing widens the form past its window: its cards keep the sheet's margins on both sides.
    EXPECT_LE(sheet->form()->widget()->width(), sheet->form()->viewport()->width());

    // The buttons in the order the button box lays them out on this desktop.
    QDialogButtonBox* box = sheet->buttonBox();
    EXPECT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(sheet->confirmButton()->x() > sheet->cancelButton()->x(),
        box->style()->styleHint(QStyle::SH_DialogButtonLayout) != QDialogButtonBox::WinLayout);

    // Taken before the save, and the same list is walked again afterwards, so that typed[i]
    // belongs to fields[i].
    const QList<QLineEdit*> fields = sheet->findChildren<QLineEdit*>();
    QStringList typed;
    for (QLineEdit* field : fields)
        typed << field->text();
    sheet->confirmButton()->click();
    settle();
    // A refused save must leave the sheet open; everything below reads from it.
    ASSERT_TRUE(sheet->isVisible());
    const QString refusal = sheet->refusal();
    if (c.refusal) {
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
    }
    ASSERT_FALSE(refusal.isEmpty());
    auto* label = sheet->findChild<QLabel*>(QStringLiteral("refusalLabel"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    // Measured only after the refusal, because the message takes room and could push itself or the
    // confirm button past the edge.
    EXPECT_TRUE(wholeInside(label, sheet));
    EXPECT_TRUE(wholeInside(sheet->confirmButton(), sheet));
    for (qsizetype i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i]->text(), typed[i]);
    // Gone before the window and the model it works on. If an assertion returns earlier, the
    // window deletes it as its child.
    delete sheet;
}

TEST_P(EditorSheetsTest, LabelledTextFieldsStartOnOneLine)
{
    auto model = makeModel();
    QWidget window;
    window.resize(900, 900);
    window.show();
    // Declared after the window and so destroyed before it, which takes the sheet out of the
    // window's children; the other way round it would be deleted twice.
    std::unique_ptr<ui::SheetScaffold> sheet(GetParam().make(*model));
    sheet->setParent(&window, sheet->windowFlags());
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    settle();
    // Each text field that stands beside its row's label, with where it starts on the screen.
    std::map<int, QStringList> starts;
    for (QLineEdit* field : sheet->findChildren<QLineEdit*>()) {
        // Only a field placed directly in a form row that has a label counts. One nested deeper,
        // or in a row without a label, may start elsewhere.
        auto* row = qobject_cast<ui::GroupedFormRow*>(field->parentWidget());
        if (!field->isVisible() || !row || !row->findChild<QLabel*>(QStringLiteral("rowLabel")))
            continue;
        // Keyed by the position on the screen: fields that line up share one entry, while starts
        // at 310 and 318 would make two and fail below.
        starts[field->mapToGlobal(QPoint(0, 0)).x()] << field->objectName();
    }
    ASSERT_FALSE(starts.empty());
    // The text is put together only on failure and lists each position with the fields that start
    // there, which shows the one out of line.
    EXPECT_EQ(starts.size(), 1u) << [&] {
        std::string shown;
        for (const auto& [x, names] : starts)
            shown += std::to_string(x) + ": " + names.join(QStringLiteral(", ")).toStdString() + "; ";
        return shown;
    }();
}

// The case's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, each name once. A case called with a space would be rejected.
INSTANTIATE_TEST_SUITE_P(Editors, EditorSheetsTest, ::testing::ValuesIn(sheetCases),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

} // namespace
