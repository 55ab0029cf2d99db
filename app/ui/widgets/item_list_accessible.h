#pragma once
// The accessible form of a list whose items one widget draws itself (tabs, grid cells, rows): the list
// counts and indexes its items, finds one under a point and names the focused one, and each item answers
// its name, place, state and actions by asking the list about its position. A subclass only says how its
// widget answers those questions for one position.
//
// Items are made when a reader asks for them and kept by position. A list that follows a model keeps each
// row's item while that row lives (rows inserted or removed before it move it along; a reset, a move or a
// new order makes every item anew); an item whose row is gone answers nothing from then on and is deleted
// on the next turn, never under a call still running (pressing a row's "Elimina" removes that very row).

#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

class QAbstractItemModel;

namespace orvanta::ui {

class ItemListAccessible;

// What a painted part of a widget answers when it has no parts of its own and no QObject.
class PaintedPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// One item of an ItemListAccessible; everything it says comes from the list for its position.
class ListItemAccessible : public PaintedPartAccessible {
public:
    ListItemAccessible(const ItemListAccessible* list, int position);

    int position() const { return position_; }
    // A stale item (its position past the list's end, or retired) answers nothing.
    bool isValid() const override;

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

protected:
    const ItemListAccessible* list() const { return list_; }

private:
    friend class ItemListAccessible;

    const ItemListAccessible* list_;
    int position_;
    bool retired_ = false;
};

class ItemListAccessible : public QAccessibleWidget {
public:
    ItemListAccessible(QWidget* widget, QAccessible::Role role);
    ~ItemListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // What the items ask; called only while the widget lives and the position is within the list.
    virtual int itemCount() const = 0;
    virtual QString itemText(int position, QAccessible::Text type) const = 0;
    virtual QRect itemRect(int position) const = 0; // on the screen
    virtual QAccessible::Role itemRole(int position) const = 0;
    virtual QAccessible::State itemState(int position) const = 0;
    virtual QStringList itemActions(int position) const = 0;
    virtual void doItemAction(int position, const QString& action) const = 0;

protected:
    // The item under a point on the screen, the one the keyboard is on while the widget has the focus;
    // -1 for none.
    virtual int itemAt(const QPoint& global) const = 0;
    virtual int focusedItem() const = 0;
    // The model whose rows the items follow; none for a list whose items are positions only.
    virtual QAbstractItemModel* followedModel() const { return nullptr; }
    virtual ListItemAccessible* makeItem(int position) const;

    // A rectangle of `widget` on the screen.
    static QRect onScreen(const QWidget* widget, const QRect& local);

private:
    class ModelFollower;

    void follow() const;
    void retire(int from, int to) const; // positions from..to, to -1 for all
    void shift(int from, int by) const;

    mutable std::map<int, QAccessible::Id> items_;
    mutable std::unique_ptr<ModelFollower> follower_;
};

// Makes every Widget, subclasses included, answer through Accessible; once per process. Call it before a
// widget is first asked for its interface: Qt keeps the first one it made.
template <typename Widget, typename Accessible> void installItemListAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className != QLatin1String(Widget::staticMetaObject.className()))
                return nullptr;
            auto* widget = qobject_cast<Widget*>(object);
            return widget ? new Accessible(widget) : nullptr;
        });
        return true;
    }();
    (void)installed;
}

} // namespace orvanta::ui
