#include "app/ui/organisation/categories_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/organisation/category_editor.h"
#include "app/ui/organisation/category_row.h"
#include "app/ui/organisation/row_divider.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/plain_text.h"
#include "core/custom_categories.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr qreal cardRadius = 10;
constexpr int dividerInset = 42; // under the name, past the badge

} // namespace

CategoriesView::CategoriesView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , new_(new QPushButton(icons::symbolIcon(QStringLiteral("folder.badge.plus")), appText("Nuova categoria")))
{
    setObjectName(QStringLiteral("categoriesView"));
    setAccessibleName(appText("Categorie"));
    new_->setObjectName(QStringLiteral("newCategoryButton"));
    setPlainToolTip(new_, appText("Nuova categoria"));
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

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("categoriesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows' controls take the Tab stops; the area itself would take one that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &CategoriesView::scheduleRefresh);
    refreshNow();
}

QWidget* CategoriesView::makeSection(Section& section, const QString& title, const char* name)
{
    auto* block = new QWidget;
    block->setObjectName(QLatin1String(name));
    block->setAccessibleName(title);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    section.header = new SecondaryLabel(title, TextStyle::headline);
    section.header->setObjectName(QStringLiteral("sectionHeader"));
    section.header->setContentsMargins(4, 0, 0, 0);
    section.card = new CardFrame(cardRadius);
    section.rows = new QVBoxLayout(section.card);
    section.rows->setContentsMargins(0, 4, 0, 4);
    section.rows->setSpacing(0);
    column->addWidget(section.header);
    column->addWidget(section.card);
    return block;
}

void CategoriesView::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &CategoriesView::refreshNow, Qt::QueuedConnection);
}

void CategoriesView::refreshNow()
{
    pending_ = false;
    if (countsRevision_ != model_.ledgerRevision()) {
        counts_ = transactionCountsByCategory(model_.ledger());
        countsRevision_ = model_.ledgerRevision();
    }
    refreshSection(expenses_, TransactionKind::expense);
    refreshSection(income_, TransactionKind::income);
    // Rows of categories the book no longer has.
    for (auto it = rows_.begin(); it != rows_.end();) {
        const bool shown = std::find(expenses_.ids.begin(), expenses_.ids.end(), it->first) != expenses_.ids.end()
            || std::find(income_.ids.begin(), income_.ids.end(), it->first) != income_.ids.end();
        if (shown) {
            ++it;
            continue;
        }
        it->second->hide();
        it->second->deleteLater();
        it = rows_.erase(it);
    }
}

void CategoriesView::refreshSection(Section& section, TransactionKind kind)
{
    const std::vector<TransactionCategory> categories = model_.ledger().categories(kind);
    std::vector<std::string> ids;
    ids.reserve(categories.size());
    for (const TransactionCategory& category : categories)
        ids.push_back(category.id);
    const bool sameRows = ids == section.ids;
    for (const TransactionCategory& category : categories) {
        CategoryRow*& row = rows_[category.id];
        if (!row) {
            row = new CategoryRow(category, section.card);
            connect(row, &CategoryRow::editRequested, this,
                [this](const TransactionCategory& c) { openEditor(CategoryDraft::of(c)); });
            connect(row, &CategoryRow::deleteRequested, this, &CategoriesView::requestDeletion);
        } else if (!(row->category() == category)) {
            row->setCategory(category);
        }
        row->setCount(countOf(category.id));
    }
    if (sameRows)
        return;
    // Lay the rows out again in book order; rows already shown keep their widget (and focus).
    while (section.rows->count() > 0)
        delete section.rows->takeAt(0);
    for (QWidget* divider : section.dividers)
        delete divider;
    section.dividers.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            auto* divider = new RowDivider(dividerInset, section.card);
            section.dividers.push_back(divider);
            section.rows->addWidget(divider);
        }
        CategoryRow* row = rows_[ids[i]];
        section.rows->addWidget(row);
        row->show();
    }
    section.ids = std::move(ids);
}

std::size_t CategoriesView::countOf(const std::string& id) const
{
    const auto found = counts_.find(id);
    return found == counts_.end() ? 0 : found->second;
}

CategoryRow* CategoriesView::row(const std::string& id) const
{
    const auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : found->second;
}

std::vector<std::string> CategoriesView::shownIDs(TransactionKind kind) const
{
    return kind == TransactionKind::income ? income_.ids : expenses_.ids;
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
    if (editor_)
        return;
    editor_ = new CategoryEditor(model_, draft, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    editor_->open();
}

QString CategoriesView::deletionMessage(const TransactionCategory& category) const
{
    const Ledger& book = model_.ledger();
    const auto catchAll = book.category(TransactionCategory::otherID(category.kind));
    const QString catchAllName = catchAll ? QString::fromStdString(catchAll->name) : QString();
    QString message = appTextN("Il suo movimento passa a «%2$@». Il suo budget viene tolto.",
        "I suoi %lld movimenti passano a «%@». Il suo budget viene tolto.",
        static_cast<long long>(book.transactionCount(category.id)), {textArg(catchAllName)});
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
    const std::string id = category.id;
    confirmation_ = openConfirmation(window(),
        {appText("Eliminare «%@»?", {category.name}), deletionMessage(category), appText("Elimina"),
            QStringLiteral("categoryDeletion")},
        [this, id] {
            if (std::optional<QString> error = model_.deleteCustomCategory(id))
                model_.setErrorMessage(std::move(error));
        });
}

void CategoriesView::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void CategoriesView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
