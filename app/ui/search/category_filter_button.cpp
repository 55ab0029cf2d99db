/*
 * Keeps a set of category ids and a menu of checkable items in step. setCategories rebuilds the
 * items from the ledger and checks the given ids; after that a toggle edits the set, rewrites the
 * label and emits chosenChanged. Each item carries its category id as a property, which is how
 * action finds it again.
 */
#include "app/ui/search/category_filter_button.h"

#include "app/model/app_texts.h"
#include "app/ui/search/menu_names.h"
#include "core/ledger.h"

#include <QMenu>

namespace orvanta::ui {

namespace {

const char* const categoryIDProperty = "categoryID";

} // namespace

CategoryFilterButton::CategoryFilterButton(QWidget* parent)
    : MenuButton(parent)
{
    setObjectName(QStringLiteral("categoryMenu"));
    setMenu(new QMenu(this));
    menu()->setObjectName(QStringLiteral("categoryMenuItems"));
    relabel();
}

void CategoryFilterButton::setCategories(const Ledger& book, const std::set<std::string>& chosen)
{
    chosen_ = chosen;
    QMenu* items = menu();
    // Clearing deletes the menu's own actions, so pointers obtained earlier from action or
    // allAction do not outlive this call.
    items->clear();
    all_ = items->addAction(appText("Tutte le categorie"));
    all_->setObjectName(QStringLiteral("allCategories"));
    connect(all_, &QAction::triggered, this, [this] {
        // The set is emptied before the items are unchecked: their toggled handlers then find
        // nothing to erase and return. Clearing three categories therefore emits one signal, not
        // three.
        chosen_.clear();
        for (QAction* item : menu()->actions())
            if (item->isCheckable())
                item->setChecked(false);
        relabel();
        Q_EMIT chosenChanged(chosen_);
    });
    for (const auto& [kind, title] : {std::pair {TransactionKind::expense, appText("Uscite")},
             std::pair {TransactionKind::income, appText("Entrate")}}) {
        items->addSection(title);
        for (const TransactionCategory& category : book.categories(kind)) {
            QAction* item = items->addAction(QString());
            const QString name = QString::fromStdString(category.name);
            setMenuItemName(*items, *item, elidedMenuName(*items, name), name);
            item->setCheckable(true);
            // Checked before toggled is connected, so restoring a choice does not count as a
            // change by the user.
            item->setChecked(chosen_.count(category.id) > 0);
            item->setProperty(categoryIDProperty, QString::fromStdString(category.id));
            const std::string id = category.id;
            connect(item, &QAction::toggled, this, [this, id](bool on) {
                // True when the set really changed: insert reports a new id, erase a removed one.
                const bool changed = on ? chosen_.insert(id).second : chosen_.erase(id) > 0;
                if (!changed)
                    return;
                relabel();
                Q_EMIT chosenChanged(chosen_);
            });
        }
    }
    relabel();
}

QAction* CategoryFilterButton::action(const std::string& categoryID) const
{
    const QString id = QString::fromStdString(categoryID);
    for (QAction* item : menu()->actions())
        if (item->property(categoryIDProperty).toString() == id)
            return item;
    return nullptr;
}

void CategoryFilterButton::relabel()
{
    const QString label = chosen_.empty() ? appText("Tutte le categorie")
                                          : appText("Categorie: %lld", {countArg(static_cast<long long>(chosen_.size()))});
    setPlainText(label);
}

} // namespace orvanta::ui
