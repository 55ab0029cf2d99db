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
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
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
// Its hints depend only on its text, font, style and options, alike from card to card; working them out
// shapes the text each time, so each set of answers is kept for every action asking the same.
class ActionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override { return hints().size; }
    QSize minimumSizeHint() const override { return hints().minimum; }

private:
    struct Hints {
        QString text;
        QFont font;
        const QStyle* style;
        QStyleOptionButton::ButtonFeatures features;
        QSize size;
        QSize minimum;
    };

    const Hints& hints() const
    {
        static std::vector<Hints> known;
        // As QPushButton does before measuring: polishing may change the font or the style.
        ensurePolished();
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString shown = text();
        const QFont& shownFont = font();
        const QStyle* shownStyle = style();
        // An icon or a menu would add to the hints; these actions have neither.
        Q_ASSERT(icon().isNull() && !menu());
        for (const Hints& hints : known)
            if (hints.text == shown && hints.features == option.features && hints.style == shownStyle
                && hints.font == shownFont)
                return hints;
        // A few texts in a few fonts; past that (a theme or font changed many times) start afresh.
        if (known.size() >= 32)
            known.clear();
        const QSize size = QPushButton::sizeHint();
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, shown);
        // Measured well past the floor, where the style adds only its margins.
        constexpr int past = 200;
        const int padding
            = shownStyle->sizeFromContents(QStyle::CT_PushButton, &option, QSize(past, text.height()), this).width()
            - past;
        known.push_back({shown, shownFont, shownStyle, option.features, size,
            {std::min(text.width() + padding, size.width()), size.height()}});
        return known.back();
    }
};

// The wrapped status line, measured from one shaping of its text. QLabel shapes the text anew for each
// width it tries, five for its size hints and one per height asked, on every card of the page; here the
// shaped text is kept and only its lines are broken again. The sizes are QLabel's: the same lines at the
// same widths, measured as QFontMetrics::boundingRect() measures them. A status with anything more for
// QLabel to take into account (a frame, a margin, an indent, tabs, right-to-left text) QLabel measures.
class StatusLabel : public SecondaryLabel {
public:
    using SecondaryLabel::SecondaryLabel;

    QSize sizeHint() const override
    {
        if (!measurable())
            return SecondaryLabel::sizeHint();
        return hints().size;
    }
    QSize minimumSizeHint() const override
    {
        if (!measurable())
            return SecondaryLabel::minimumSizeHint();
        return hints().minimum;
    }
    int heightForWidth(int width) const override
    {
        if (!measurable())
            return SecondaryLabel::heightForWidth(width);
        // A layout pass asks the same few widths over and over.
        const QMargins margins = contentsMargins();
        for (const Height& known : heights_)
            if (known.width == width && known.text == text() && known.font == font() && known.margins == margins
                && known.minimumSize == minimumSize())
                return known.height;
        Height& fresh = heights_[nextHeight_];
        nextHeight_ = (nextHeight_ + 1) % heights_.size();
        fresh = {width, sizeForWidth(width).height(), text(), font(), margins, minimumSize()};
        return fresh.height;
    }

private:
    struct Hints {
        QString text;
        QFont font;
        QMargins margins;
        QSize minimumSize;
        int maximumWidth;
        QSize size;
        QSize minimum;
    };

    bool measurable() const
    {
        const QString shown = text();
        return !shown.isEmpty() && wordWrap() && textFormat() == Qt::PlainText && margin() == 0 && indent() < 0
            && frameWidth() == 0 && alignment() == (Qt::AlignLeft | Qt::AlignVCenter) && buddy() == nullptr
            && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
            && !shown.isRightToLeft() && !shown.contains(QLatin1Char('\t')) && !shown.contains(QLatin1Char('\r'))
            && !shown.contains(QChar(0x9c));
    }

    const Hints& hints() const
    {
        ensurePolished();
        const QMargins margins = contentsMargins();
        if (hints_ && hints_->text == text() && hints_->font == font() && hints_->margins == margins
            && hints_->minimumSize == minimumSize() && hints_->maximumWidth == maximumWidth())
            return *hints_;
        // As QLabel: the preferred size at a pleasing width, the least width that of the longest word
        // and the least height that of one line.
        const QSize size = sizeForWidth(-1);
        QSize minimum(sizeForWidth(0).width(), sizeForWidth(QWIDGETSIZE_MAX).height());
        minimum.setHeight(std::min(minimum.height(), size.height()));
        hints_ = Hints {text(), font(), margins, minimumSize(), maximumWidth(), size, minimum};
        return *hints_;
    }

    QSize sizeForWidth(int width) const
    {
        if (minimumWidth() > 0)
            width = std::max(width, minimumWidth());
        const QMargins margins = contentsMargins();
        const QSize around(margins.left() + margins.right(), margins.top() + margins.bottom());
        const QFontMetrics metrics = fontMetrics();
        const bool tryWidth = width < 0;
        if (tryWidth)
            width = std::min(metrics.averageCharWidth() * 80, maximumWidth());
        width -= around.width();
        QSize text = textSize(width);
        if (tryWidth && text.height() < 4 * metrics.lineSpacing() && text.width() > width / 2)
            text = textSize(width / 2);
        if (tryWidth && text.height() < 2 * metrics.lineSpacing() && text.width() > width / 4)
            text = textSize(width / 4);
        return (text + around).expandedTo(minimumSize());
    }

    // The text's lines broken at `width`, as QFontMetrics::boundingRect() lays them out and sizes them.
    QSize textSize(int width) const
    {
        const QString shown = text();
        if (!shaped_ || shapedText_ != shown || shapedFont_ != font()) {
            QString lines = shown;
            lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
            shaped_ = std::make_unique<QTextLayout>(lines, font());
            shaped_->setCacheEnabled(true);
            QTextOption option;
            option.setTextDirection(Qt::LeftToRight);
            option.setAlignment(Qt::AlignLeft);
            shaped_->setTextOption(option);
            // Kept open: each measure clears the lines and breaks the shaped text again.
            shaped_->beginLayout();
            shapedText_ = shown;
            shapedFont_ = font();
        }
        shaped_->clearLayout();
        const qreal lineWidth = std::max<qreal>(0, width);
        const qreal leading = QFontMetricsF(font()).leading();
        qreal height = -leading;
        qreal textWidth = 0;
        for (QTextLine line = shaped_->createLine(); line.isValid(); line = shaped_->createLine()) {
            line.setLineWidth(lineWidth);
            height = qCeil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            textWidth = std::max(textWidth, line.naturalTextWidth());
        }
        return {qCeil(textWidth), qCeil(height)};
    }

    struct Height {
        int width = -1;
        int height = 0;
        QString text;
        QFont font;
        QMargins margins;
        QSize minimumSize;
    };

    mutable std::optional<Hints> hints_;
    mutable std::array<Height, 4> heights_;
    mutable std::size_t nextHeight_ = 0;
    mutable std::unique_ptr<QTextLayout> shaped_;
    mutable QString shapedText_;
    mutable QFont shapedFont_;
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
    , status_(new StatusLabel({}, TextStyle::callout))
    , contribute_(borderless(appText("Versa o ritira…"), "contributeButton"))
    , history_(borderless(appText("Mostra i versamenti"), "historyButton"))
    , edit_(borderless(appText("Modifica"), "editButton"))
    , delete_(borderless(appText("Elimina"), "deleteButton"))
    , rows_(new ContributionListModel(model.calendar(), this))
{
    setObjectName(QStringLiteral("goalCard"));
    // Its rows keep their place from the top as its history grows: a new contribution repaints the strip
    // the card gains and the bottom edge it moves, not every history row on screen.
    keepPaintingOnResize();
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
    // Gone with the last contribution, deleted elsewhere while it has the keys.
    keysWaitBeside(*history_, *this);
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
    const bool showHistory = showsHistory_ && hasContributions;
    // Before the history may hide: the last contribution gone from it hands the keys to "Versa o ritira…".
    rows_->setRows(goal_.contributions);
    history_->setVisible(hasContributions);
    history_->setText(showsHistory_ ? appText("Nascondi i versamenti") : appText("Mostra i versamenti"));
    history_->setAccessibleName(showsHistory_ ? appText("Nascondi i versamenti di «%@»", {name.toStdString()})
                                              : appText("Mostra i versamenti di «%@»", {name.toStdString()}));
    if (showHistory && !historyView_) {
        // Made on first showing: a page of fifty goals would otherwise build fifty views nobody opened.
        historyView_ = new ContributionHistoryView(*rows_);
        connect(historyView_, &ContributionHistoryView::deleteRequested, this,
            [this](const Uuid& id) { model_.deleteContribution(id, goal_.id); });
        column_->addWidget(historyView_);
        // Tab reaches it after the card's own buttons, not at the end of the window.
        setTabOrder(delete_, historyView_);
        takeTabStopWhileFilled(*historyView_, *this, contribute_);
    }
    if (historyView_) {
        // Heard with its goal: the histories of two goals shown at once are two stops of the page.
        historyView_->setAccessibleName(appText("Versamenti di «%@»", {name.toStdString()}));
        historyView_->setVisible(showHistory);
    }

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
