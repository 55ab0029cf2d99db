/*
 * Shows a list of what-if changes and the figures they lead to, with the model as the single
 * source of both. An edit made here is a copy of the model's list, altered and handed back through
 * setScenarioAdjustments; no widget is touched at that point. The model's signals then reach
 * scheduleRefresh, which queues one refreshNow, and that pass matches the row widgets to the list
 * before it updates the result card. ids_ holds the order on screen and byID_ the widget of each
 * id, so the two must change together.
 */
#include "app/ui/scenarios/scenarios_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/scenarios/adjustment_row.h"
#include "app/ui/scenarios/percent_stepper.h"
#include "app/ui/scenarios/scenario_result_card.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/window_preparation.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

// makeChangesCard has to run before the RowList and keysWaitBeside lines, because it creates add_
// and reset_, which are handed over there by value. The card and the note are created without a
// parent and get one when the column takes them in.
ScenariosView::ScenariosView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , result_(new ScenarioResultCard)
    , notEnoughData_(new SecondaryLabel(appText("Servono i movimenti di almeno un mese completo per simulare.")))
{
    setObjectName(QStringLiteral("scenariosView"));
    setAccessibleName(appText("Simulazioni"));
    notEnoughData_->setObjectName(QStringLiteral("notEnoughData"));
    notEnoughData_->setWordWrap(true);
    // An explicit hide keeps the note, and the card below, from appearing along with their parent
    // before refreshNow has picked one of the two.
    notEnoughData_->hide();
    result_->hide();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addWidget(makeChangesCard());
    column->addWidget(notEnoughData_);
    column->addWidget(result_);
    // The stretch takes the spare height, so the cards stay at the top of a tall window at their
    // own size.
    column->addStretch(1);

    auto* scroll = new PageScrollArea;
    scroll->setObjectName(QStringLiteral("scenariosScroll"));
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // "Togli" takes its row away: the keyboard goes to the same control of the row now in its place, else
    // of the row now last; none left, to "Aggiungi una modifica".
    changeList_ = new RowList(*this, [this] { return rowWidgets(); }, add_, QStringLiteral("scenarioChanges"));
    // "Azzera" goes with the list it empties: the keyboard waits on "Aggiungi una modifica", beside it.
    keysWaitBeside(*reset_, *this, add_);

    // Both signals matter to the rows as well as to the figures: the ledger supplies the
    // categories a row offers, the adjustments decide which rows exist.
    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::scenarioAdjustmentsChanged})
        connect(&model_, signal, this, &ScenariosView::scheduleRefresh);
    // Called directly rather than queued, so the page is already filled when the constructor
    // returns.
    refreshNow();
}

QWidget* ScenariosView::makeChangesCard()
{
    changes_ = new CardFrame(12);
    changes_->setObjectName(QStringLiteral("changesCard"));
    auto* column = new QVBoxLayout(changes_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new PlainLabel(appText("E se…"), TextStyle::headline));
    auto* intro = new SecondaryLabel(appText("Prova a cambiare le tue abitudini: Orvanta parte dalla media degli "
                                             "ultimi tre mesi e ti mostra come cambia il risparmio. I tuoi dati "
                                             "non vengono toccati."),
        TextStyle::callout);
    intro->setWordWrap(true);
    column->addWidget(intro);
    // A nested layout of its own lets layOutRows use the index in the model's list as the
    // position, with no offset for the title and the introduction above it.
    rowList_ = new QVBoxLayout;
    rowList_->setContentsMargins(0, 0, 0, 0);
    rowList_->setSpacing(12);
    column->addLayout(rowList_);

    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("addChangeMenu"));
    menu->addAction(appText("Spendere di più o di meno in una categoria"), this, &ScenariosView::addCategoryChange);
    menu->addAction(appText("Entrate diverse"), this, &ScenariosView::addIncomeChange);
    menu->addAction(appText("Una spesa mensile nuova"), this, &ScenariosView::addMonthlyExpense);
    add_ = new MenuButton(appText("Aggiungi una modifica"), menu);
    add_->setObjectName(QStringLiteral("addChangeButton"));
    add_->setAccessibleName(add_->plainText());
    reset_ = new QPushButton(appText("Azzera"));
    reset_->setObjectName(QStringLiteral("resetButton"));
    reset_->setAccessibleName(reset_->text());
    reset_->hide();
    // Emptying the model's list is enough: the refresh that follows removes the rows and hides
    // this button.
    connect(reset_, &QPushButton::clicked, this, [this] { model_.setScenarioAdjustments({}); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(add_, 0, Qt::AlignVCenter);
    buttons->addWidget(reset_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return changes_;
}

void ScenariosView::addCategoryChange()
{
    const std::vector<TransactionCategory> categories = model_.ledger().categories(TransactionKind::expense);
    // A category change needs an id to refer to, so a book without expense categories adds no row.
    if (categories.empty())
        return;
    // The new row starts on the first category of the ledger's list, and the user picks another
    // from there.
    append(ScenarioAdjustment::Category {categories.front().id, -0.2});
}

void ScenariosView::addIncomeChange()
{
    append(ScenarioAdjustment::Income {0.1});
}

void ScenariosView::addMonthlyExpense()
{
    append(ScenarioAdjustment::MonthlyExpense {Decimal(50)});
}

// The random id is what tells this change from another of the same kind, and what ties it to its
// widget in byID_.
void ScenariosView::append(ScenarioAdjustment::Change change)
{
    std::vector<ScenarioAdjustment> adjustments = model_.scenarioAdjustments();
    adjustments.push_back({Uuid::random(), std::move(change)});
    // Noted before the model is told, so that the refresh which lays out the new row finds the
    // request. It also has to come before the move on the next line, which gives the list away.
    focusNext_ = adjustments.back().id;
    model_.setScenarioAdjustments(std::move(adjustments));
}

void ScenariosView::remove(const Uuid& id)
{
    // Works on a copy, since the model's list is changed through its setter. An id no longer in
    // the list erases nothing.
    std::vector<ScenarioAdjustment> adjustments = model_.scenarioAdjustments();
    std::erase_if(adjustments, [&](const ScenarioAdjustment& adjustment) { return adjustment.id == id; });
    model_.setScenarioAdjustments(std::move(adjustments));
}

void ScenariosView::scheduleRefresh()
{
    // Several signals in one turn of the event loop share a refresh: if the ledger and the
    // adjustments both change, the second call finds pending_ set and returns.
    if (pending_)
        return;
    pending_ = true;
    // Queued, so the rows are not rebuilt while the signal handler of one of them is still
    // running.
    QMetaObject::invokeMethod(this, &ScenariosView::refreshNow, Qt::QueuedConnection);
}

void ScenariosView::refreshNow()
{
    // Cleared before the work starts, so a signal that arrives during the refresh queues another
    // one instead of being dropped.
    pending_ = false;
    const LayoutBatch batch(*this);
    layOutRows();
    const std::vector<ScenarioAdjustment>& adjustments = model_.scenarioAdjustments();
    const bool hasChanges = !adjustments.empty();
    reset_->setVisible(hasChanges);
    const ScenarioResult& result = model_.scenarioResult();
    // With no basis month the card is hidden and keeps its earlier contents, as setResult is
    // skipped. With at least one it is shown even when the list of changes is empty.
    const bool enoughData = result.basisMonths > 0;
    if (enoughData)
        result_->setResult(result, hasChanges, model_.calendar());
    result_->setVisible(enoughData);
    notEnoughData_->setVisible(!enoughData);
}

// Rows follow the model's list in its order; a row already shown keeps its widget and what is typed in it.
void ScenariosView::layOutRows()
{
    const std::vector<ScenarioAdjustment>& adjustments = model_.scenarioAdjustments();
    const std::vector<TransactionCategory> categories = model_.ledger().categories(TransactionKind::expense);
    std::vector<Uuid> ids;
    ids.reserve(adjustments.size());
    for (const ScenarioAdjustment& adjustment : adjustments) {
        ids.push_back(adjustment.id);
        // A reference into the map: an unknown id gets a null entry, and the assignment below
        // fills that entry itself.
        AdjustmentRow*& row = byID_[adjustment.id];
        if (!row) {
            row = new AdjustmentRow(model_, adjustment, changes_);
            // Copied for the lambda, because the adjustment belongs to the model's list, which may
            // have been replaced by the time the row asks to be removed.
            const Uuid id = adjustment.id;
            connect(row, &AdjustmentRow::removeRequested, this, [this, id] { remove(id); });
        } else {
            // A kept row is given the categories again too, since this refresh may come from a
            // change in the ledger.
            row->setCategories(categories);
            row->setAdjustment(adjustment);
        }
    }
    // Editing a value leaves the ids equal, and the layout and tab order are then left alone.
    // Going from A, B, C to A, C makes them differ.
    if (ids != ids_) {
        // The lambda refers to local variables and moves ids away, so it has to run before change
        // returns, and ids must not be read after this block.
        changeList_->change([&] {
            for (auto it = byID_.begin(); it != byID_.end();) {
                if (std::find(ids.begin(), ids.end(), it->first) != ids.end()) {
                    ++it;
                    continue;
                }
                // Deletion waits for the event loop, in case the row is still handling an event,
                // so it is hidden at once.
                it->second->hide();
                it->second->deleteLater();
                it = byID_.erase(it);
            }
            // After step i, positions 0 to i are final. With A, B, C on screen and C, A wanted, C
            // goes to 0, then A to 1, and the hidden B is left behind them until it is deleted. A
            // new row is not in the layout yet, so removing it first does nothing.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                AdjustmentRow* row = byID_[ids[i]];
                rowList_->removeWidget(row);
                rowList_->insertWidget(static_cast<int>(i), row);
                row->show();
            }
            // Must come before updateTabOrder, which looks up each id of ids_ in byID_: an id just
            // erased there would make at() throw.
            ids_ = std::move(ids);
            updateTabOrder();
        });
    }
    // Rows of one subject (two income changes) are numbered among themselves: a reader tells their
    // controls apart.
    std::map<QString, int> bySubject;
    // The totals are needed before the first number is given out. Two income rows and one row of
    // another subject get 1, 2 and 0, where 0 stands for a subject that occurs once.
    for (const AdjustmentRow* row : rows())
        ++bySubject[row->subject()];
    std::map<QString, int> numbered;
    for (AdjustmentRow* row : rows()) {
        const QString subject = row->subject();
        row->setOrdinal(bySubject[subject] > 1 ? ++numbered[subject] : 0);
    }
    if (focusNext_) {
        if (const auto found = byID_.find(*focusNext_); found != byID_.end()) {
            AdjustmentRow* row = found->second;
            // The first control the row has, in the order updateTabOrder uses; a row with neither
            // picker nor stepper is taken to have an amount field.
            QWidget* first = row->categoryPicker() ? static_cast<QWidget*>(row->categoryPicker())
                : row->stepper()                   ? static_cast<QWidget*>(row->stepper())
                                                   : static_cast<QWidget*>(row->amountField());
            first->setFocus(Qt::TabFocusReason);
        }
        // Dropped even when the row was not found, so an old request cannot pull the focus away at
        // a later refresh.
        focusNext_.reset();
    }
}

// Rows made after the buttons would otherwise follow them: Tab goes down the rows, then to the buttons.
void ScenariosView::updateTabOrder()
{
    std::vector<QWidget*> chain;
    for (const Uuid& id : ids_) {
        const AdjustmentRow* row = byID_.at(id);
        // A row may lack some of these controls, as the null tests in layOutRows show; the
        // pointers go into the chain as they are.
        for (QWidget* control : {static_cast<QWidget*>(row->categoryPicker()), static_cast<QWidget*>(row->stepper()),
                 static_cast<QWidget*>(row->amountField()), static_cast<QWidget*>(row->removeButton())})
            chain.push_back(control);
    }
    chain.push_back(add_);
    chain.push_back(reset_);
    chainTabOrder(chain);
}

std::vector<QWidget*> ScenariosView::rowWidgets() const
{
    const std::vector<AdjustmentRow*> shown = rows();
    return {shown.begin(), shown.end()};
}

std::vector<AdjustmentRow*> ScenariosView::rows() const
{
    std::vector<AdjustmentRow*> shown;
    shown.reserve(ids_.size());
    // Walks ids_ rather than byID_, because the map is sorted by id and not by place on the page.
    for (const Uuid& id : ids_)
        shown.push_back(byID_.at(id));
    return shown;
}

void ScenariosView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The figures depend on the time: drawn again whenever the page comes into view.
    scheduleRefresh();
}

void ScenariosView::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    // Without a custom palette nothing is painted here and the background Qt draws for the widget
    // stays.
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

void ScenariosView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The fill colour is read from the theme at paint time, so a repaint is all a palette change
    // needs.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
