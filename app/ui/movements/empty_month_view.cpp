/*
 * Shows a centred badge, two texts and a grid of starting cards where a month has no movements.
 * All the cards are built once; refresh() then switches between a welcome, for a book with no
 * movements at all, and a plain empty month, by changing texts and hiding cards. Each card's click
 * calls the model directly. The view does not watch the model here, so refresh() has to be called
 * for a change in the book or the theme to show.
 */
#include "app/ui/movements/empty_month_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/movements/start_card.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/adaptive_grid_layout.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/plain_text.h"

#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int cardWidth = 170;
constexpr int cardSpacing = 12;
// However wide the page, the cards' grid never grows past this.
constexpr int gridMaximumWidth = 760;

} // namespace

EmptyMonthView::EmptyMonthView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , badge_(new IconBadge(QStringLiteral("calendar"), namedColor(NamedColor::blue), 64))
    , title_(new PlainLabel({}, TextStyle::title2))
    , text_(new SecondaryLabel({}, TextStyle::body))
{
    setObjectName(QStringLiteral("emptyMonthView"));
    // A page too low for the badge, the texts and the cards scrolls them rather than laying them over
    // one another.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new PageScrollArea;
    scroll->setObjectName(QStringLiteral("emptyMonthScroll"));
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(22);
    // This stretch and its twin after the grid share the spare height equally, which keeps the
    // block in the middle of a tall page.
    column->addStretch(1);
    column->addWidget(badge_, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    title_->setFont(withWeight(title_->font(), QFont::DemiBold));
    title_->setAlignment(Qt::AlignHCenter);
    title_->setObjectName(QStringLiteral("emptyMonthTitle"));
    text_->setAlignment(Qt::AlignHCenter);
    text_->setWordWrap(true);
    text_->setObjectName(QStringLiteral("emptyMonthText"));
    texts->addWidget(title_);
    texts->addWidget(text_);
    column->addLayout(texts);

    const ThemePalette& palette = themePalette();
    // The index is the card's identity: the names, the clicks and refresh() all rely on this
    // order, and refresh() hides cards 2 and 3. Reordering means changing all of them together.
    cards_[0] = new StartCard(QStringLiteral("minus"), palette.expense.color(), appText("Registra una spesa"),
        appText("Importo, categoria e una nota: bastano pochi secondi."));
    cards_[1] = new StartCard(QStringLiteral("plus"), palette.income.color(), appText("Registra un'entrata"),
        appText("Stipendio, rimborsi, regali."));
    cards_[2] = new StartCard(QStringLiteral("square.and.arrow.down"), namedColor(NamedColor::teal),
        appText("Importa dalla banca"), appText("Il file CSV del tuo estratto conto."));
    cards_[3] = new StartCard(QStringLiteral("sparkles"), namedColor(NamedColor::purple),
        appText("Prova con dati di esempio"), appText("Un anno di movimenti finti, per vedere come funziona."));
    const char* names[] = {"startExpenseCard", "startIncomeCard", "startImportCard", "startSampleCard"};
    grid_ = new AdaptiveGridLayout(cardWidth, cardSpacing, cardSpacing);
    grid_->setMaximumColumnWidth(230);
    for (int i = 0; i < 4; ++i) {
        cards_[i]->setObjectName(QLatin1String(names[i]));
        grid_->addWidget(cards_[i]);
    }
    column->addLayout(grid_);
    column->addStretch(1);
    // Handed over once its layout is filled; the scroll area then owns the content and all that
    // stands in it.
    scroll->setWidget(content);

    connect(cards_[0], &StartCard::clicked, this, [this] { model_.newTransaction(TransactionEditorMode::expense); });
    connect(cards_[1], &StartCard::clicked, this, [this] { model_.newTransaction(TransactionEditorMode::income); });
    connect(cards_[2], &StartCard::clicked, this, [this] { model_.chooseImportFile(); });
    connect(cards_[3], &StartCard::clicked, this, [this] { model_.startDemo(); });
    // The title and text were made empty; this call fills them and chooses which cards show.
    refresh();
}

// Tints are set on every call, ahead of the early return, so a theme change recolours the view
// even when its state is the same.
void EmptyMonthView::refresh()
{
    const ThemePalette& palette = themePalette();
    cards_[0]->setTint(palette.expense.color());
    cards_[1]->setTint(palette.income.color());
    cards_[2]->setTint(namedColor(NamedColor::teal));
    cards_[3]->setTint(namedColor(NamedColor::purple));
    badge_->setTint(namedColor(NamedColor::blue));

    // Looks at the whole book and not the month: a single movement in any month is enough to end
    // the welcome.
    const bool welcome = model_.ledger().transactions.empty();
    // shown_ tells whether a state was ever put up. Without it, a first call that happened to
    // match welcome_ would return early and leave the texts blank.
    if (shown_ && welcome == welcome_)
        return;
    shown_ = true;
    welcome_ = welcome;
    badge_->setSymbol(welcome ? QStringLiteral("tray.full.fill") : QStringLiteral("calendar"));
    title_->setText(welcome ? appText("Benvenuto in Orvanta") : appText("Nessun movimento in questo mese"));
    text_->setText(welcome ? appText("Comincia in uno di questi modi. I tuoi dati restano sul tuo computer.")
                           : appText("Aggiungi un movimento, oppure scegli un altro mese con le frecce in alto."));
    cards_[2]->setVisible(welcome);
    cards_[3]->setVisible(welcome);
    // The grid is only as wide as its cards need, so two cards stand centred under the texts as four do.
    const int cards = welcome ? 4 : 2;
    // Each card is allowed 170 + 20 = 190, plus the gaps between cards. Two cards give 2 * 190 +
    // 12 = 392. Four give 4 * 190 + 36 = 796, which is held to 760 and leaves (760 - 36) / 4 = 181
    // a card when they stand in one row.
    grid_->setMaximumGridWidth(std::min(gridMaximumWidth, cards * (cardWidth + 20) + (cards - 1) * cardSpacing));
    // Makes the layout drop what it had worked out for the former width and number of visible
    // cards.
    grid_->invalidate();
}

} // namespace orvanta::ui
