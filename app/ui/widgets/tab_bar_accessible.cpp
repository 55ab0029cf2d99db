#include "app/ui/widgets/tab_bar_accessible.h"

#include <QPointer>
#include <QTabBar>
#include <QWindow>

namespace orvanta::ui {

namespace {

// A mnemonic's "&" is not read; "&&" is a literal one.
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x1f"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x1f"), QStringLiteral("&"));
    return text;
}

class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, int index)
        : bar_(bar)
        , index_(index)
    { }

    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid())
            return {};
        switch (type) {
        case QAccessible::Name: {
            const QString name = bar_->accessibleTabName(index_);
            return name.isEmpty() ? withoutMnemonic(bar_->tabText(index_)) : name;
        }
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = bar_->currentIndex() == index_;
        state.selectable = true;
        state.selected = current;
        state.focusable = bar_->focusPolicy() != Qt::NoFocus;
        state.focused = current && bar_->hasFocus();
        state.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid() && bar_->isEnabled() && bar_->isTabEnabled(index_))
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

QAccessibleInterface* tabBarFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(QTabBar::staticMetaObject.className()))
        return nullptr;
    auto* bar = qobject_cast<QTabBar*>(object);
    return bar ? new TabBarAccessible(bar) : nullptr;
}

} // namespace

TabBarAccessible::TabBarAccessible(QTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList)
{ }

TabBarAccessible::~TabBarAccessible()
{
    for (const QAccessible::Id id : tabs_)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

QTabBar* TabBarAccessible::bar() const
{
    return static_cast<QTabBar*>(object());
}

QString TabBarAccessible::text(QAccessible::Text type) const
{
    // Unnamed, the list reads as its open tab, as Qt's own does.
    if (type == QAccessible::Name && bar() && bar()->accessibleName().isEmpty() && bar()->currentIndex() >= 0) {
        if (QAccessibleInterface* open = child(bar()->currentIndex()))
            return open->text(QAccessible::Name);
    }
    return QAccessibleWidget::text(type);
}

int TabBarAccessible::childCount() const
{
    return bar() ? bar()->count() : 0;
}

QAccessibleInterface* TabBarAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (static_cast<std::size_t>(index) >= tabs_.size())
        tabs_.resize(static_cast<std::size_t>(index) + 1, 0);
    QAccessible::Id& id = tabs_[static_cast<std::size_t>(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new TabAccessible(bar(), index));
    return QAccessible::accessibleInterface(id);
}

int TabBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i] && QAccessible::accessibleInterface(tabs_[i]) == child)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* TabBarAccessible::childAt(int x, int y) const
{
    if (!bar())
        return nullptr;
    const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
}

QAccessibleInterface* TabBarAccessible::focusChild() const
{
    return bar() && bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
}

void installTabBarAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(tabBarFactory);
        return true;
    }();
    (void)installed;
}

} // namespace orvanta::ui
