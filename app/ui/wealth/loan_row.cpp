/*
 * Shows one loan with its progress and, on request, its amortisation plan. setLoan() computes the
 * schedule once and keeps it in plan_; refresh() then works out from it what depends on the
 * current instant, so the passing of time needs no new schedule. The table and its model are made
 * at the first unfolding by buildPlanView() and kept afterwards, hence the tests for null in the
 * methods that may run earlier. Column widths are measured there once, and fitPlanColumns() shares
 * out the remaining room whenever the table is resized.
 */
#include "app/ui/wealth/loan_row.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/wealth/plan_header.h"
#include "app/ui/wealth/row_icon_button.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr int cellPadding = 8; // the delegate's margins on both sides

// Measures with the font given and not a widget's, so widths can be worked out before anything is
// shown.
int textWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// Draws the last column's figures as far from the scroll bar as the header keeps its title.
class PlanCells : public QStyledItemDelegate {
public:
    PlanCells(int lastColumn, int trailingRoom, QObject* parent)
        : QStyledItemDelegate(parent)
        , lastColumn_(lastColumn)
        , trailingRoom_(trailingRoom)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != lastColumn_) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem inset = option;
        // Only the right edge moves, on a copy of the option. As the figures are aligned to the
        // right, they end trailingRoom_ pixels earlier.
        inset.rect.adjust(0, 0, -trailingRoom_, 0);
        QStyledItemDelegate::paint(painter, inset, index);
    }

private:
    int lastColumn_;
    int trailingRoom_;
};

} // namespace

LoanRow::LoanRow(LedgerViewModel& model, const Loan& loan, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , name_(new ElidedLabel)
    , instalment_(new PlainLabel)
    , edit_(rowIconButton(appText("Modifica"), QStringLiteral("pencil"), appText("Modifica"), "editLoan"))
    , delete_(rowIconButton(appText("Elimina"), QStringLiteral("trash"),
          appText("Elimina il prestito; le rate già registrate restano"), "deleteLoan"))
    , bar_(new QProgressBar)
    , summary_(new SecondaryLabel({}, TextStyle::caption))
    , toggle_(new QToolButton)
{
    setObjectName(QStringLiteral("loanRow"));
    name_->setObjectName(QStringLiteral("loanName"));
    name_->setFont(withWeight(name_->font(), QFont::Medium));
    instalment_->setObjectName(QStringLiteral("loanInstalment"));
    instalment_->setFont(withMonospacedDigits(instalment_->font()));
    summary_->setObjectName(QStringLiteral("loanSummary"));
    summary_->setWordWrap(true);
    bar_->setObjectName(QStringLiteral("repaidBar"));
    bar_->setAccessibleName(appText("Capitale restituito"));
    // The bar counts in steps of its own, not in euros; refresh() turns the repaid share into
    // steps.
    bar_->setRange(0, barSteps);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    toggle_->setObjectName(QStringLiteral("planToggle"));
    toggle_->setText(appText("Piano di ammortamento"));
    toggle_->setFont(textStyleFont(TextStyle::callout));
    toggle_->setAutoRaise(true);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setArrowType(Qt::RightArrow);
    // A tool button takes the focus by Tab alone unless told otherwise; here a click gives it as
    // well.
    toggle_->setFocusPolicy(Qt::StrongFocus);
    connect(toggle_, &QToolButton::clicked, this, [this] { setShowsSchedule(!showsSchedule_); });
    connect(edit_, &QToolButton::clicked, this, [this] { Q_EMIT editRequested(loan_); });
    connect(delete_, &QToolButton::clicked, this, [this] { model_.deleteLoan(loan_.id); });

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(name_);
    header->addStretch(1);
    header->addWidget(instalment_);
    header->addWidget(edit_);
    header->addWidget(delete_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(header);
    column->addWidget(bar_);
    column->addWidget(summary_);
    column->addWidget(toggle_, 0, Qt::AlignLeft);
    // Last, because it fills the widgets created above. The table does not exist yet, as the plan
    // starts folded.
    setLoan(loan);
}

void LoanRow::setLoan(const Loan& loan)
{
    // The same loan again needs just the figures that move with time. plan_ is tested too, so that
    // the first call builds the schedule whatever loan_ holds by default.
    if (plan_ && loan == loan_) {
        refresh();
        return;
    }
    loan_ = loan;
    const Calendar& calendar = model_.calendar();
    // The schedule is shared with the table's model and not copied. A new pointer is also what
    // tells LoanPlanModel::setPlan() to reset its rows.
    plan_ = std::make_shared<const std::vector<Loan::Payment>>(loan_.schedule(calendar));
    totalInterest_ = Decimal(0);
    for (const Loan::Payment& payment : *plan_)
        totalInterest_ = totalInterest_ + payment.interest;
    const QString name = QString::fromStdString(loan_.name);
    name_->setText(name);
    instalment_->setText(appText("Rata %@", {textArg(fmt::euro(loan_.instalment()))}));
    // Every control of the row names its loan; the row itself its loan and instalment.
    setAccessibleName(appText("%@, %@", {textArg(name), textArg(instalment_->text())}));
    edit_->setAccessibleName(appText("Modifica «%@»", {textArg(name)}));
    delete_->setAccessibleName(appText("Elimina «%@»", {textArg(name)}));
    bar_->setAccessibleName(appText("Capitale restituito di «%@»", {textArg(name)}));
    toggle_->setAccessibleName(appText("Piano di ammortamento di «%@»", {textArg(name)}));
    // The table takes over the toggle's new name, which must therefore be set first.
    if (table_)
        table_->setAccessibleName(toggle_->accessibleName());
    if (planModel_)
        planModel_->setPlan(plan_, model_.now(), calendar);
    refresh();
}

// Updates what depends on the instant: the balance, the interest paid, the bar and the colours of
// the plan. It relies on plan_ and totalInterest_ belonging to loan_, which setLoan() sees to
// before calling it.
void LoanRow::refresh()
{
    const Instant now = model_.now();
    const Calendar& calendar = model_.calendar();
    const Decimal remaining = loan_.remainingBalance(now, *plan_);
    const Decimal repaid = loan_.principal - remaining;
    const Decimal paidInterest = Loan::interestPaid(now, *plan_);
    // The floor of one cent keeps the division defined for a principal of zero.
    const double whole = std::max(loan_.principal.doubleValue(), 0.01);
    // With 100,000 borrowed and 75,000 remaining, 25,000 is repaid: the share is 0.25 and the bar
    // stands at a quarter of its steps. The clamp keeps rounding or odd figures within the bar's
    // range.
    const double share = std::clamp(repaid.doubleValue() / whole, 0.0, 1.0);
    bar_->setValue(static_cast<int>(std::lround(share * barSteps)));
    summary_->setText(appText("Restano %@ su %@ · interessi pagati %@ su %@ · ultima rata %@",
        {textArg(fmt::euro(remaining)), textArg(fmt::euro(loan_.principal)), textArg(fmt::euro(paidInterest)),
            textArg(fmt::euro(totalInterest_)), textArg(fmt::monthYear(loan_.lastPaymentDate(calendar), calendar))}));
    setAccessibleDescription(summary_->text());
    bar_->setAccessibleDescription(appText("%@ su %@", {textArg(fmt::euro(repaid)), textArg(fmt::euro(loan_.principal))}));
    if (planModel_)
        planModel_->setNow(now);
}

void LoanRow::setShowsSchedule(bool shows)
{
    if (shows == showsSchedule_)
        return;
    showsSchedule_ = shows;
    toggle_->setArrowType(shows ? Qt::DownArrow : Qt::RightArrow);
    // Built on demand, so a row whose plan is never opened does not pay for a table. Later
    // foldings only hide it.
    if (shows && !table_)
        buildPlanView();
    if (!table_)
        return;
    // Folded while it has the keyboard (a screen reader presses the toggle without taking the focus): the
    // toggle takes it back, rather than the window's next control.
    if (!shows && focusWithin(table_))
        toggle_->setFocus(Qt::OtherFocusReason);
    table_->setVisible(shows);
}

// Runs once per row, from setShowsSchedule(), and needs plan_ already set. It measures the texts,
// fixes the table's height and greatest width, and ends by placing the table under its toggle.
void LoanRow::buildPlanView()
{
    planModel_ = new LoanPlanModel(this);
    planModel_->setPlan(plan_, model_.now(), model_.calendar());

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("planTable"));
    table_->setAccessibleName(toggle_->accessibleName());
    auto* header = new PlanHeader(table_);
    header->setFont(withWeight(textStyleFont(TextStyle::caption), QFont::DemiBold));
    // The custom header goes in before the settings and widths below, which would be lost if the
    // view's header were replaced after them.
    table_->setHorizontalHeader(header);
    table_->setModel(planModel_);
    const QFont cells = withMonospacedDigits(textStyleFont(TextStyle::caption));
    table_->setFont(cells);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    // One Tab stop: the arrows go from cell to cell, Tab leaves the plan.
    table_->setTabKeyNavigation(false);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->viewport()->setAutoFillBackground(false);
    table_->setAutoFillBackground(false);
    table_->verticalHeader()->hide();
    // Fixed rows and columns: nothing is measured row by row, whatever the plan's length.
    const int rowHeight = QFontMetrics(cells).height() + 4;
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);

    const Calendar& calendar = model_.calendar();
    const QFont& titles = header->font();
    const auto titleWidth = [&](int column) {
        return textWidth(titles, planModel_->headerData(column, Qt::Horizontal).toString());
    };
    // The number column has room for four digits even where its title is narrower.
    int numberWidth = std::max(titleWidth(LoanPlanModel::number), textWidth(cells, QStringLiteral("0000")));
    int dateWidth = titleWidth(LoanPlanModel::date);
    // Twelve rows are enough: with instalments a month apart they run through all the month names,
    // and the digits of the years are equally wide.
    for (std::size_t i = 0; i < std::min<std::size_t>(12, plan_->size()); ++i)
        dateWidth = std::max(dateWidth, textWidth(cells, fmt::abbreviatedMonthYear((*plan_)[i].date, calendar)));
    // Each figure column as wide as its largest figure (digits are of fixed width): one pass over the
    // plan's numbers, one text measured per column.
    Decimal amount = loan_.instalment();
    Decimal interest(0);
    Decimal principal(0);
    Decimal remaining = loan_.principal;
    // The instalment and the full principal are the starting points for two columns and zero for
    // the others, so each column has a figure to measure even when the plan is empty.
    for (const Loan::Payment& payment : *plan_) {
        amount = std::max(amount, payment.amount);
        interest = std::max(interest, payment.interest);
        principal = std::max(principal, payment.principal);
        remaining = std::max(remaining, payment.remaining);
    }
    // These widths hold the text and the cell's margins but no gap between columns:
    // fitPlanColumns() adds that according to the room.
    planTextWidths_[LoanPlanModel::number] = numberWidth + cellPadding;
    planTextWidths_[LoanPlanModel::date] = dateWidth + cellPadding;
    const std::pair<int, Decimal> figures[] = {{LoanPlanModel::amount, amount}, {LoanPlanModel::interest, interest},
        {LoanPlanModel::principal, principal}, {LoanPlanModel::remaining, remaining}};
    for (const auto& [column, largest] : figures)
        planTextWidths_[static_cast<std::size_t>(column)]
            = std::max(textWidth(cells, fmt::euro(largest)), titleWidth(column)) + cellPadding;
    const int last = LoanPlanModel::columnCount_ - 1;
    // Header and delegate get the same room, otherwise the last title and its figures would end at
    // different places.
    header->setTrailingRoom(planTrailingRoom);
    // A view does not own its delegate, so the table is made its parent and deletes it.
    table_->setItemDelegate(new PlanCells(last, planTrailingRoom, table_));

    // A plan shorter than the usual number of visible rows gets a lower table, with no blank space
    // under its last instalment.
    const int rows = std::min<int>(visiblePlanRows, static_cast<int>(plan_->size()));
    table_->setFixedHeight(header->sizeHint().height() + rows * rowHeight + 2);
    // No wider than its columns at their full gaps, the scroll bar beside the last one.
    int widest = planTrailingRoom;
    for (const int width : planTextWidths_)
        widest += width + planColumnGap;
    table_->setMaximumWidth(widest + table_->verticalScrollBar()->sizeHint().width() + 2);
    // From here on each resize of the table reaches eventFilter(), which fits the columns again.
    // The call below gives them a first width before the layout has sized the table.
    table_->installEventFilter(this);
    fitPlanColumns();
    // The cast holds because the constructor installs a QVBoxLayout on the row. Added last, the
    // table comes right below the toggle.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(table_);
    // Made long after the rest of the page, it would come last in the window's Tab order: it follows its
    // toggle.
    QWidget::setTabOrder(toggle_, table_);
}

void LoanRow::fitPlanColumns()
{
    if (!table_)
        return;
    // The scroll bar is there whenever the plan is longer than the rows shown.
    const bool scrolls = plan_->size() > static_cast<std::size_t>(visiblePlanRows);
    const int bar = scrolls ? table_->verticalScrollBar()->sizeHint().width() : 0;
    // What is left for text and gaps once the frame on both sides, the scroll bar and the last
    // column's trailing room are taken off.
    const int room = table_->width() - 2 * table_->frameWidth() - bar - planTrailingRoom;
    int text = 0;
    for (const int width : planTextWidths_)
        text += width;
    const int columns = static_cast<int>(planTextWidths_.size());
    // The spare room is split evenly: with 460 pixels of room, 400 of text and six columns, each
    // gets a gap of 10, if that lies within the two limits. When the text alone is wider than the
    // room the result is negative and the least gap applies; the columns then exceed the table and
    // it scrolls sideways.
    const int gap = std::clamp((room - text) / columns, planLeastColumnGap, planColumnGap);
    QHeaderView* header = table_->horizontalHeader();
    // The last section also carries the trailing room, which the header and PlanCells leave empty.
    for (int column = 0; column < columns; ++column)
        header->resizeSection(column,
            planTextWidths_[static_cast<std::size_t>(column)] + gap + (column == columns - 1 ? planTrailingRoom : 0));
}

bool LoanRow::eventFilter(QObject* watched, QEvent* event)
{
    // Fitting the columns changes sections and not the table's own size, so it does not set off
    // another resize of the table. The event is not consumed, and the table still handles it
    // itself.
    if (watched == table_ && event->type() == QEvent::Resize)
        fitPlanColumns();
    return QWidget::eventFilter(watched, event);
}

void LoanRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The cell colours come from the model and not from the widget's palette, so a change of theme
    // must be passed on for the view to ask for them again.
    if (event->type() == QEvent::ApplicationPaletteChange && planModel_)
        planModel_->themeChanged();
}

} // namespace orvanta::ui
