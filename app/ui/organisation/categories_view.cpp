/*
 * Shows the book's expense and income categories in two cards and passes edits and deletions of
 * custom ones to the model. A ledger change queues one refreshNow, which recounts the movements if
 * the revision differs, updates the rows of both sections and then arranges both cards in one
 * step. The editor and the confirmation do not touch the rows: the page follows the model's
 * revision signal. Each is held by a QPointer, and a second request is ignored while the first
 * window exists.
 */
#include "app/ui/organisation/categories_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/organisation/category_editor.h"
#include "app/ui/organisation/category_row.h"
#include "app/ui/organisation/row_card.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/plain_text.h"
#include "core/custom_categories.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr qreal cardRadius = 10;
constexpr int dividerInset = 42; // under the name, past the badge

} // namespace

// The row list gets its rows through customRows, so it spans both cards and leaves out the
// built-in categories.
CategoriesView::CategoriesView(LedgerViewModel& model, QWidget* parent)
    : OrganisationPage(parent)
    , model_(model)
    , new_(new QPushButton(icons::symbolIcon(QStringLiteral("folder.badge.plus")), appText("Nuova categoria")))
    , expenses_(new RowCard(cardRadius, 4, dividerInset))
    , income_(new RowCard(cardRadius, 4, dividerInset))
    , rows_(new RowList(*this, [this] { return customRows(); }, new_, QStringLiteral("categories")))
{
    setObjectName(QStringLiteral("categoriesView"));
    setAccessibleName(appText("Categorie"));
    new_->setObjectName(QStringLiteral("newCategoryButton"));
    setPlainToolTip(new_, appText("Nuova categoria"));
    // The draft is made at each click, not once here, so each opening starts blank with an id of
    // its own.
    connect(new_, &QPushButton::clicked, this, [this] { openEditor(CategoryDraft::fresh()); });

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("categoriesContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(new_);
    column->addLayout(top);
    column->addWidget(makeSection(expenses_, appText("Uscite"), "expenseCategories"));
    column->addSpacing(12);
    column->addWidget(makeSection(income_, appText("Entrate"), "incomeCategories"));
    column->addStretch(1);

    setScrolledContent(content, "categoriesScroll");

    // The ledger revision is the only trigger needed: categories and counts are taken from the
    // whole book, whatever month or account is selected.
    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &CategoriesView::scheduleRefresh);
    refreshNow();
}

// Wraps a card and its header in one block that carries the section's accessible name. The widgets
// are made without a parent; the layouts hand them to their owners.
QWidget* CategoriesView::makeSection(RowCard* card, const QString& title, const char* name)
{
    auto* block = new QWidget;
    block->setObjectName(QLatin1String(name));
    block->setAccessibleName(title);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new SecondaryLabel(title, TextStyle::headline);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setContentsMargins(4, 0, 0, 0);
    column->addWidget(header);
    column->addWidget(card);
    return block;
}

void CategoriesView::scheduleRefresh()
{
    if (pending_)
        return;
    // Until refreshNow clears the flag, further changes join the call already queued, so several
    // saves in one turn cost one refresh.
    pending_ = true;
    QMetaObject::invokeMethod(this, &CategoriesView::refreshNow, Qt::QueuedConnection);
}

void CategoriesView::refreshNow()
{
    pending_ = false;
    // The counts are kept with the revision they were taken at. A repeated refresh at the same
    // revision reuses them instead of going through the book again.
    if (countsRevision_ != model_.ledgerRevision()) {
        counts_ = transactionCountsByCategory(model_.ledger());
        countsRevision_ = model_.ledgerRevision();
    }
    std::vector<std::string> expenses = refreshSection(*expenses_, TransactionKind::expense);
    std::vector<std::string> income = refreshSection(*income_, TransactionKind::income);
    // Has to be worked out before arrangeRows: its callback moves both lists away and changes what
    // the cards show.
    const bool moved = expenses != expenses_->ids() || income != income_->ids();
    // One list for the keyboard: the last expense category deleted hands it to the first income one below.
    arrangeRows(*rows_, expenses_->drops(expenses) || income_->drops(income), [&] {
        expenses_->arrange(std::move(expenses));
        income_->arrange(std::move(income));
    });
    // A refresh that changed only names, symbols or counts leaves the ids equal, and the tab order
    // can stay as it is.
    if (!moved)
        return;
    // One chain through both cards, in reading order. Each card chains its own rows after itself, but Qt
    // leaves a row where it stands when no control taking the focus comes between: the expense rows,
    // made after the income card, would stay after it, and so after the income rows.
    std::vector<QWidget*> rows = expenses_->shownRows();
    for (QWidget* row : income_->shownRows())
        rows.push_back(row);
    placeInTabOrder(*expenses_, rows);
}

std::vector<QWidget*> CategoriesView::customRows() const
{
    std::vector<QWidget*> rows;
    // The order of the two cards here is the order the keyboard follows. The cast below holds
    // because refreshSection adds only CategoryRow to either card.
    for (const RowCard* card : {expenses_, income_})
        for (QWidget* row : card->shownRows())
            if (static_cast<CategoryRow*>(row)->category().isCustom())
                rows.push_back(row);
    return rows;
}

// A category never changes kind, so its row stays in its section's card.
std::vector<std::string> CategoriesView::refreshSection(RowCard& card, TransactionKind kind)
{
    // Creates and updates rows but neither orders nor removes them. The caller does that for both
    // cards together, once it has both id lists.
    std::vector<std::string> ids;
    for (const TransactionCategory& category : model_.ledger().categories(kind)) {
        ids.push_back(category.id);
        auto* row = card.rowAs<CategoryRow>(category.id);
        if (!row) {
            row = new CategoryRow(category);
            // Connected only when the row is made; connecting on every refresh would open the
            // editor or ask for deletion several times per click.
            connect(row, &CategoryRow::editRequested, this,
                [this](const TransactionCategory& c) { openEditor(CategoryDraft::of(c)); });
            connect(row, &CategoryRow::deleteRequested, this, &CategoriesView::requestDeletion);
            card.addRow(category.id, row);
        } else if (!(row->category() == category)) {
            row->setCategory(category);
        }
        // Set on every pass, outside the comparison above, because a new movement changes the
        // count without changing the category.
        row->setCount(countOf(category.id));
    }
    return ids;
}

std::size_t CategoriesView::countOf(const std::string& id) const
{
    // A category with no entry in the map shows 0 movements.
    const auto found = counts_.find(id);
    return found == counts_.end() ? 0 : found->second;
}

CategoryRow* CategoriesView::row(const std::string& id) const
{
    // Ids are looked up in the expense card first; the result is null when neither card has the
    // row.
    if (auto* row = expenses_->rowAs<CategoryRow>(id))
        return row;
    return income_->rowAs<CategoryRow>(id);
}

std::vector<std::string> CategoriesView::shownIDs(TransactionKind kind) const
{
    return kind == TransactionKind::income ? income_->ids() : expenses_->ids();
}

CategoryEditor* CategoriesView::editor() const
{
    return editor_;
}

QMessageBox* CategoriesView::confirmation() const
{
    return confirmation_;
}

void CategoriesView::openEditor(const CategoryDraft& draft)
{
    // The sheet deletes itself on closing, and the QPointer then turns null by itself, which lets
    // the next request through.
    if (editor_)
        return;
    editor_ = new CategoryEditor(model_, draft, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once while the sheet stays open, so the editor works on its own copy of the
    // draft, not on the reference passed in here.
    editor_->open();
}

QString CategoriesView::deletionMessage(const TransactionCategory& category) const
{
    const Ledger& book = model_.ledger();
    // The catch-all is the one of the same kind, so expenses stay expenses. If the book has none,
    // the name in the message is left empty.
    const auto catchAll = book.category(TransactionCategory::otherID(category.kind));
    const QString catchAllName = catchAll ? QString::fromStdString(catchAll->name) : QString();
    QString message = appTextN("Il suo movimento passa a «%2$@». Il suo budget viene tolto.",
        "I suoi %lld movimenti passano a «%@». Il suo budget viene tolto.",
        static_cast<long long>(book.transactionCount(category.id)), {textArg(catchAllName)});
    // The second sentence, with its leading space, is added only when at least one recurring rule
    // posts into the category.
    if (const std::size_t rules = recurringRuleCount(book, category.id); rules > 0)
        message += QLatin1Char(' ')
            + appTextN("Anche la sua ricorrenza passa a «%2$@».", "Anche le sue %lld ricorrenze passano a «%@».",
                static_cast<long long>(rules), {textArg(catchAllName)});
    return message;
}

void CategoriesView::requestDeletion(const TransactionCategory& category)
{
    if (confirmation_)
        return;
    // The callback runs after this function has returned, when the reference may no longer be
    // valid, so it captures a copy of the id.
    const std::string id = category.id;
    confirmation_ = openConfirmation(window(),
        {appText("Eliminare «%@»?", {category.name}), deletionMessage(category), appText("Elimina"),
            QStringLiteral("categoryDeletion")},
        [this, id] {
            // A returned text means the model refused. It goes to the model's error message, since
            // the confirmation has already been answered.
            if (std::optional<QString> error = model_.deleteCustomCategory(id))
                model_.setErrorMessage(std::move(error));
        });
}

} // namespace orvanta::ui
