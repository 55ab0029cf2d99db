// The search field's clear button, which Qt draws without a text: readers hear what it does, and
// pressing it over the bus empties the field and the criterion.

#include "app/ui/search/search_filter_bar.h"
#include "tests/app/ui/search/search_test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QToolButton>

using namespace orvanta;

namespace {

class SearchFieldClearTest : public test::SearchTest { };

TEST_F(SearchFieldClearTest, TheClearButtonIsNamedAndEmptiesTheSearch)
{
    writeBook(book(false));
    auto model = makeModel();
    QWidget window;
    ui::SearchContent* content = show(*model, window)->content();
    QLineEdit* field = content->filters()->searchField();
    field->setFocus();
    type(field, QStringLiteral("pane"));
    settle();
    ASSERT_EQ(content->filter().text, "pane");

    const auto buttons = field->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 1);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(buttons.front());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Cancella il testo"));
    ASSERT_TRUE(reader->actionInterface());
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(content->filter().text.empty());
}

} // namespace
