#include "app/ui/goals/goal_card.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/goals/contribution_form.h"
#include "app/ui/goals/contribution_history_view.h"
#include "app/ui/goals/contribution_list_model.h"
#include "app/ui/goals/goal_progress_bar.h"
#include "app/ui/goals/goal_status.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/destructive_button.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace orvanta::ui {

namespace {

constexpr qreal cardRadius = 12;
// Symbols as large as a glyph of the text they stand beside.
constexpr qreal headlineSymbolSize = 17;
constexpr qreal calloutSymbolSize = 15;

// The card's column, answering its heights for the last widths asked. A scroll area asks its content for
// the height at the content's preferred width and at the viewport's, one after the other: QBoxLayout keeps
// one width, so every card laid its wrapped status text out twice on each change of any one card.
class CardColumn : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override { return heightsFor(width).height; }
    int minimumHeightForWidth(int width) const override { return heightsFor(width).minimum; }
    void invalidate() override
    {
        heights_.clear();
        QVBoxLayout::invalidate();
    }

private:
    struct Heights {
        int width;
        int height;
        int minimum;
    };

    const Heights& heightsFor(int width) const
    {
        for (const Heights& known : heights_)
            if (known.width == width)
                return known;
        if (heights_.size() == kept)
            heights_.erase(heights_.begin());
        // The minimum comes from the pass that gave the height: QBoxLayout reads it off its last width,
        // which its heightForWidth() call, answered here, leaves at `width`.
        heights_.push_back({width, QVBoxLayout::heightForWidth(width), -1});
        heights_.back().minimum = QVBoxLayout::minimumHeightForWidth(width);
        return heights_.back();
    }

    static constexpr std::size_t kept = 2;
    mutable std::vector<Heights> heights_;
};

// A borderless action that, short of room, may give up the style's floor of 80 pixels and keep only
// what its text needs: four of them side by side would otherwise push a narrow card wider than its page.
class ActionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize minimumSizeHint() const override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
        // Measured well past the floor, where the style adds only its margins.
        constexpr int past = 200;
        const int padding
            = style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(past, text.height()), this).width()
            - past;
        return {std::min(text.width() + padding, sizeHint().width()), sizeHint().height()};
    }
};

QPushButton* borderless(const QString& text, const char* name)
{
    auto* button = new ActionButton(text);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setAutoDefault(false);
    return button;
}

} // namespace

GoalCard::GoalCard(LedgerViewModel& model, const SavingsGoal& goal, QWidget* parent)
    : CardFrame(cardRadius, parent)
    , model_(model)
    , goal_(goal)
    , symbol_(new SymbolView(QString::fromStdString(goal.symbol), headlineSymbolSize))
    , name_(new ElidedLabel({}, TextStyle::headline))
    , amounts_(new PlainLabel({}, TextStyle::title3))
    , bar_(new GoalProgressBar)
    , statusSymbol_(new SymbolView(QStringLiteral("clock"), calloutSymbolSize))
    , status_(new SecondaryLabel({}, TextStyle::callout))
    , contribute_(borderless(appText("Versa o ritira…"), "contributeButton"))
    , history_(borderless(appText("Mostra i versamenti"), "historyButton"))
    , edit_(borderless(appText("Modifica"), "editButton"))
    , delete_(borderless(appText("Elimina"), "deleteButton"))
    , rows_(new ContributionListModel(model.calendar(), this))
{
    setObjectName(QStringLiteral("goalCard"));
    name_->setObjectName(QStringLiteral("goalName"));
    amounts_->setObjectName(QStringLiteral("goalAmounts"));
    amounts_->setFont(withMonospacedDigits(withWeight(textStyleFont(TextStyle::title3), QFont::DemiBold)));
    status_->setObjectName(QStringLiteral("goalStatus"));
    status_->setWordWrap(true);
    statusSymbol_->setObjectName(QStringLiteral("goalStatusSymbol"));

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(symbol_, 0, Qt::AlignVCenter);
    // A long name elides; the amounts keep their whole width at the trailing edge.
    header->addWidget(name_, 1, Qt::AlignVCenter);
    header->addWidget(amounts_, 0, Qt::AlignVCenter);
    amounts_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(statusSymbol_, 0, Qt::AlignTop);
    statusRow->addWidget(status_, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->addWidget(contribute_);
    actions->addWidget(history_);
    actions->addStretch(1);
    actions->addWidget(edit_);
    actions->addWidget(delete_);

    column_ = new CardColumn(this);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(10);
    column_->addLayout(header);
    column_->addWidget(bar_);
    column_->addLayout(statusRow);
    column_->addLayout(actions);

    connect(contribute_, &QPushButton::clicked, this, &GoalCard::openContributionForm);
    connect(history_, &QPushButton::clicked, this, [this] { setShowsHistory(!showsHistory_); });
    connect(edit_, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(goal_); });
    connect(delete_, &QPushButton::clicked, this, [this] { model_.deleteGoal(goal_.id); });
    refresh();
}

void GoalCard::setGoal(const SavingsGoal& goal)
{
    // The status depends on the day too: an unchanged goal is worked out again only on another day.
    if (goal == goal_ && model_.calendar().isDateInSameDay(model_.now(), shownAt_))
        return;
    goal_ = goal;
    refresh();
}

void GoalCard::refresh()
{
    const ThemePalette& palette = themePalette();
    const Appearance appearance = currentAppearance();
    const Instant now = model_.now();
    shownAt_ = now;
    const QString name = QString::fromStdString(goal_.name);
    name_->setText(name);
    symbol_->setSymbol(QString::fromStdString(goal_.symbol));
    amounts_->setText(appText("%@ su %@", {textArg(fmt::euro(goal_.savedAmount())), textArg(fmt::euro(goal_.target))}));
    bar_->setProgress(goal_.progress(), goalBarColor(goal_, palette, appearance));
    const GoalStatusLook look = goalStatusLook(goal_, now, model_.calendar(), palette, appearance);
    statusSymbol_->setSymbol(look.symbol);
    statusSymbol_->setTint(look.tint);
    status_->setText(look.text);
    // A reader entering the card hears the goal with its figures; each button names the goal it acts on.
    setAccessibleName(name);
    setAccessibleDescription(amounts_->text() + QStringLiteral(". ") + look.text);
    contribute_->setAccessibleName(appText("Versa o ritira per «%@»…", {name.toStdString()}));
    edit_->setAccessibleName(appText("Modifica «%@»", {name.toStdString()}));
    delete_->setAccessibleName(appText("Elimina «%@»", {name.toStdString()}));

    const bool hasContributions = !goal_.contributions.empty();
    history_->setVisible(hasContributions);
    history_->setText(showsHistory_ ? appText("Nascondi i versamenti") : appText("Mostra i versamenti"));
    history_->setAccessibleName(showsHistory_ ? appText("Nascondi i versamenti di «%@»", {name.toStdString()})
                                              : appText("Mostra i versamenti di «%@»", {name.toStdString()}));
    rows_->setRows(goal_.contributions);
    const bool showHistory = showsHistory_ && hasContributions;
    if (showHistory && !historyView_) {
        // Made on first showing: a page of fifty goals would otherwise build fifty views nobody opened.
        historyView_ = new ContributionHistoryView(*rows_);
        connect(historyView_, &ContributionHistoryView::deleteRequested, this,
            [this](const Uuid& id) { model_.deleteContribution(id, goal_.id); });
        column_->addWidget(historyView_);
        // Tab reaches it after the card's own buttons, not at the end of the window.
        setTabOrder(delete_, historyView_);
    }
    if (historyView_)
        historyView_->setVisible(showHistory);

    // "Elimina" reads in red, as destructive actions do, on its face in every theme.
    markDestructive(delete_);
}

void GoalCard::setShowsHistory(bool shown)
{
    showsHistory_ = shown;
    refresh();
}

ContributionForm* GoalCard::contributionForm() const
{
    return form_;
}

void GoalCard::openContributionForm()
{
    if (form_)
        return;
    form_ = new ContributionForm(model_, goal_.id, this);
    form_->popUp(contribute_);
}

void GoalCard::changeEvent(QEvent* event)
{
    CardFrame::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        refresh();
}

} // namespace orvanta::ui
