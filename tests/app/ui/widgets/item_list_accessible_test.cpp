// The shared accessible list: what an item a reader still holds answers once its row is gone, and how a
// list that follows a model keeps each row's item while other rows come and go.

#include "app/ui/widgets/item_list_accessible.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

const QString removeAction = QStringLiteral("Remove");

// A list of names, each removed by its item's action.
class Shelf : public QListView {
public:
    explicit Shelf(bool followsRows)
        : followsRows(followsRows)
        , names({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")})
    {
        setModel(&names);
    }

    const bool followsRows;
    QStringListModel names;
};

class ShelfAccessible : public ItemListAccessible {
public:
    explicit ShelfAccessible(Shelf* shelf)
        : ItemListAccessible(shelf, QAccessible::List)
    { }

    int itemCount() const override { return shelf()->names.rowCount(); }
    QString itemText(int position, QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? shelf()->names.stringList().at(position) : QString();
    }
    QRect itemRect(int position) const override
    {
        return onScreen(shelf()->viewport(), shelf()->visualRect(shelf()->names.index(position)));
    }
    QAccessible::Role itemRole(int) const override { return QAccessible::ListItem; }
    QAccessible::State itemState(int) const override
    {
        QAccessible::State state;
        state.selectable = true;
        return state;
    }
    QStringList itemActions(int) const override { return {removeAction}; }
    void doItemAction(int position, const QString& action) const override
    {
        if (action == removeAction)
            shelf()->names.removeRows(position, 1);
    }

protected:
    int itemAt(const QPoint&) const override { return -1; }
    int focusedItem() const override { return -1; }
    QAbstractItemModel* followedModel() const override { return shelf()->followsRows ? &shelf()->names : nullptr; }

private:
    Shelf* shelf() const { return static_cast<Shelf*>(object()); }
};

// Shelf has no meta-object of its own: Qt asks under its base's name, so match the object itself.
QAccessibleInterface* shelfFactory(const QString&, QObject* object)
{
    auto* shelf = dynamic_cast<Shelf*>(object);
    return shelf ? new ShelfAccessible(shelf) : nullptr;
}

class ItemListAccessibleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QAccessible::installFactory(shelfFactory); }
};

TEST_F(ItemListAccessibleTest, AnItemHeldPastTheEndOfAShrunkListAnswersNothing)
{
    for (const bool followsRows : {false, true}) {
        SCOPED_TRACE(followsRows ? "follows rows" : "positions only");
        Shelf shelf(followsRows);
        shelf.resize(200, 200);
        shelf.show();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&shelf);
        ASSERT_TRUE(dynamic_cast<ShelfAccessible*>(list));
        QAccessibleInterface* last = list->child(2);
        ASSERT_TRUE(last);
        ASSERT_EQ(last->text(QAccessible::Name), QStringLiteral("gamma"));
        ASSERT_FALSE(last->rect().isEmpty());

        shelf.names.removeRows(2, 1);

        EXPECT_EQ(list->childCount(), 2);
        EXPECT_EQ(list->child(2), nullptr);
        EXPECT_FALSE(last->isValid());
        EXPECT_EQ(last->text(QAccessible::Name), QString());
        EXPECT_TRUE(last->rect().isEmpty());
        EXPECT_TRUE(last->state().invalid);
        EXPECT_FALSE(last->state().selectable);
        EXPECT_TRUE(last->actionInterface()->actionNames().isEmpty());
        EXPECT_EQ(list->indexOfChild(last), -1);
        // Its action no longer reaches a row that took its place.
        last->actionInterface()->doAction(removeAction);
        EXPECT_EQ(shelf.names.rowCount(), 2);
    }
}

TEST_F(ItemListAccessibleTest, AFollowedRowKeepsItsItemWhileOthersComeAndGoAndARemovedOneIsDroppedOnTheNextTurn)
{
    Shelf shelf(true);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&shelf);
    QAccessibleInterface* beta = list->child(1);
    QAccessibleInterface* gamma = list->child(2);
    ASSERT_TRUE(beta && gamma);

    shelf.names.insertRows(0, 1);
    shelf.names.setData(shelf.names.index(0), QStringLiteral("zero"));
    EXPECT_EQ(list->child(2), beta);
    EXPECT_EQ(list->indexOfChild(beta), 2);
    EXPECT_EQ(beta->text(QAccessible::Name), QStringLiteral("beta"));
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("zero"));

    // The row removes itself from under its own action: the item stops answering, and lives until the
    // call has returned.
    const QAccessible::Id betaID = QAccessible::uniqueId(beta);
    beta->actionInterface()->doAction(removeAction);
    EXPECT_EQ(shelf.names.stringList(), (QStringList {QStringLiteral("zero"), QStringLiteral("alpha"), QStringLiteral("gamma")}));
    EXPECT_FALSE(beta->isValid());
    EXPECT_EQ(QAccessible::accessibleInterface(betaID), beta);
    EXPECT_EQ(list->child(2), gamma);
    EXPECT_EQ(gamma->text(QAccessible::Name), QStringLiteral("gamma"));
    EXPECT_NE(list->child(1), beta);

    QCoreApplication::processEvents();
    EXPECT_EQ(QAccessible::accessibleInterface(betaID), nullptr);
}

} // namespace
