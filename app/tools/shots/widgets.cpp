// Shots of the shared widgets: badges, banners and headers, empty states, a grouped form, segmented
// controls, a confirmation, an editing sheet with a refusal, menu buttons, and a page of rows in its
// scroll area (with the long-name book and the narrow and small-window renderings).

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/block_header.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/category_badge.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/notice_banner.h"
#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/segmented_control.h"
#include "app/ui/widgets/sheet_scaffold.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::Shot;
using orvanta::tools::ShotContext;

namespace {

// Builds one unparented widget tree per shot and lists the builders in the table at the end, which
// pairs each with a name and a width. The texts are mostly fixed Italian samples. The form, the
// refused sheet, the menu buttons and the page of rows also read the context's ledger, so their
// look changes with the book. They copy what they need while building and leave the model
// unchanged.
QWidget* badgesAndBanners(ShotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* badges = new QHBoxLayout;
    badges->setSpacing(10);
    badges->addWidget(new IconBadge(QStringLiteral("list.bullet"), namedColor(NamedColor::blue)));
    badges->addWidget(new IconBadge(QStringLiteral("chart.pie.fill"), namedColor(NamedColor::purple)));
    badges->addWidget(new IconBadge(QStringLiteral("bell.badge.fill"), namedColor(NamedColor::red)));
    badges->addWidget(new IconBadge(QStringLiteral("target"), namedColor(NamedColor::pink)));
    // The extra argument sets a size of 64, next to four badges at the default size.
    badges->addWidget(new IconBadge(QStringLiteral("tray.full.fill"), namedColor(NamedColor::blue), 64));
    badges->addSpacing(12);
    // The theme colour is read when the builder runs, and nothing here reads it again, so the
    // theme has to be in place before the page is built.
    badges->addWidget(new CategoryBadge(QStringLiteral("cart"), themePalette().expense.color(), 22));
    badges->addWidget(new CategoryBadge(QStringLiteral("briefcase"), themePalette().income.color(), 30));
    badges->addWidget(new CategoryBadge(QStringLiteral("arrow.left.arrow.right"), namedColor(NamedColor::blue), 30));
    // The symbol name is Italian for "unknown name": this badge shows what is drawn for a symbol
    // that has no icon of its own.
    badges->addWidget(new CategoryBadge(QStringLiteral("nome.sconosciuto"), namedColor(NamedColor::gray), 30));
    // The stretch takes the spare width, so the badges stay together at the left instead of
    // spreading across the row.
    badges->addStretch(1);
    column->addLayout(badges);

    auto* budget = new NoticeBanner(QStringLiteral("exclamationmark.triangle.fill"), namedColor(NamedColor::orange),
        QStringLiteral("Budget superato: Spesa alimentare (+12,50 €) e Svago (+3,00 €)"));
    budget->addAction(new QPushButton(QStringLiteral("Vedi i budget")));
    column->addWidget(budget);

    // Two actions here against one in the banner above, so the shot covers both the single button
    // and the pair next to a message.
    auto* salary = new NoticeBanner(QStringLiteral("briefcase.fill"), themePalette().income.color(),
        QStringLiteral("Oggi è il giorno dello stipendio: registralo adesso?"));
    salary->addAction(new QPushButton(QStringLiteral("Più tardi")));
    salary->addAction(new QPushButton(QStringLiteral("Registra")));
    column->addWidget(salary);

    auto* card = new CardFrame(12);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->setSpacing(10);
    // Three headers cover the optional parts: a title alone, then one with subtitle, icon and
    // trailing button, then one with an icon and a trailing label but no subtitle.
    cardColumn->addWidget(new BlockHeader(QStringLiteral("Entrate e uscite")));
    cardColumn->addWidget(new BlockHeader(QStringLiteral("Per categoria"), QStringLiteral("Ultimi 12 mesi"),
        QStringLiteral("chart.pie.fill"), namedColor(NamedColor::purple), new QPushButton(QStringLiteral("Dettagli"))));
    auto* total = new PlainLabel(QStringLiteral("1.234,50 €"), TextStyle::headline);
    // The subtitle is passed as std::nullopt to reach the arguments after it; the total takes the
    // trailing place that a button has in the header above.
    cardColumn->addWidget(new BlockHeader(
        QStringLiteral("Avvisi"), std::nullopt, QStringLiteral("bell.badge.fill"), namedColor(NamedColor::red), total));
    column->addWidget(card);
    // Spare height goes below the card, so the banners and the card keep their natural heights.
    column->addStretch(1);
    return page;
}

QWidget* goalsEmptyState(ShotContext&)
{
    auto* view = new EmptyStateView(QStringLiteral("target"), QStringLiteral("Nessun obiettivo"),
        QStringLiteral("Una vacanza, un'auto, un fondo per le emergenze: scegli quanto e per quando, Orvanta ti "
                       "dice quanto mettere da parte ogni mese."));
    // The first text is the button's label and the second a key. Nothing is connected here, so the
    // button is only there to be seen.
    view->setAction(QStringLiteral("Nuovo obiettivo"), QStringLiteral("newGoal"));
    // Gives the view more height than its text needs, so the shot also shows how the content sits
    // in a tall area.
    view->setMinimumHeight(360);
    return view;
}

// The variant without an action button. The table draws it at 340, where the long explanation has
// to wrap over more lines than at the 620 of the other empty state.
QWidget* subscriptionsEmptyState(ShotContext&)
{
    auto* view = new EmptyStateView(QStringLiteral("repeat.circle"), QStringLiteral("Nessun abbonamento trovato"),
        QStringLiteral("Orvanta cerca le spese con la stessa descrizione e un importo simile che tornano ogni "
                       "settimana, mese o anno. Servono almeno tre addebiti (due per quelli annuali)."));
    view->setMinimumHeight(300);
    return view;
}

// An editor's shape, filled from the sample book: its accounts and its latest movement.
QWidget* groupedForm(ShotContext& context)
{
    auto* form = new GroupedForm;
    // The reference is used only while the form is being built; the widgets get texts converted
    // from it and hold nothing of the ledger.
    const Ledger& book = context.model.ledger();

    GroupedFormSection* main = form->addSection();
    // Each segment is a key followed by its label. The selection below goes by key, so reordering
    // the segments or rewording a label does not change which one is chosen.
    auto* kind = new SegmentedControl(
        {{QStringLiteral("expense"), QStringLiteral("Uscita")}, {QStringLiteral("income"), QStringLiteral("Entrata")},
            {QStringLiteral("transfer"), QStringLiteral("Giroconto")}});
    kind->setCurrentKey(QStringLiteral("expense"));
    main->addRow(QStringLiteral("Tipo"), kind);
    auto* amount = new QLineEdit;
    amount->setPlaceholderText(QStringLiteral("0,00"));
    // The last movement sits at size() - 1, an index that exists only when the book has movements.
    // With an empty book the field stays blank and shows its 0,00 placeholder.
    if (book.transactions.size() > 0)
        amount->setText(fmt::plainAmountText(book.transactions[book.transactions.size() - 1].amount));
    main->addRow(QStringLiteral("Importo (€)"), amount);
    auto* account = new QComboBox;
    // Items follow the order of the book, and QComboBox makes the first one added current, so the
    // first account is the one shown. With no accounts the box stays empty.
    for (const Account& a : book.accounts)
        account->addItem(QString::fromStdString(a.name));
    main->addRow(QStringLiteral("Conto"), account);
    auto* note = new QLineEdit;
    note->setPlaceholderText(QStringLiteral("Facoltativa"));
    main->addRow(QStringLiteral("Nota"), note);

    GroupedFormSection* backups = form->addSection(QStringLiteral("Backup automatici"),
        QStringLiteral("Orvanta fa un backup al giorno di movimenti e allegati e tiene gli ultimi 10. Scegli una "
                       "cartella su un disco esterno per averli anche fuori da questo computer."));
    backups->addRow(QStringLiteral("Ultimo backup"), new SecondaryLabel(QStringLiteral("Nessuno")));
    // The two buttons share one row of the form, so they go into a plain widget with a layout of
    // its own. The stretch between them pushes one to each edge, and zero margins keep them in
    // line with the other rows.
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QPushButton(QStringLiteral("Esegui un backup ora")));
    row->addStretch(1);
    row->addWidget(new QPushButton(QStringLiteral("Scegli cartella…")));
    backups->addRow(buttons);

    // An empty title with a note: this shows a section that has text below its rows but no heading
    // above them.
    GroupedFormSection* general = form->addSection({},
        QStringLiteral("Un'icona € in alto a destra per aggiungere un movimento senza aprire la finestra di Orvanta."));
    auto* tray = new QCheckBox;
    tray->setChecked(true);
    general->addRow(QStringLiteral("Aggiunta rapida nella barra dei menu"), tray);
    return form;
}

QWidget* segmentedControls(ShotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* contribution = new SegmentedControl({{QStringLiteral("deposit"), QStringLiteral("Versamento")},
        {QStringLiteral("withdrawal"), QStringLiteral("Ritiro")}});
    contribution->setCurrentIndex(0);
    // Selection by position this time: index 1 is the second segment, "Il 27". Inserting a segment
    // before it would move the choice, which setCurrentKey would not.
    auto* day = new SegmentedControl({{QStringLiteral("5"), QStringLiteral("Il 5")},
        {QStringLiteral("27"), QStringLiteral("Il 27")}, {QStringLiteral("0"), QStringLiteral("Un altro giorno")}});
    day->setCurrentIndex(1);
    // No segment is selected here, so the control appears in the state its constructor leaves it
    // in.
    auto* none = new SegmentedControl(
        {{QStringLiteral("expense"), QStringLiteral("Uscita")}, {QStringLiteral("income"), QStringLiteral("Entrata")}});
    auto* disabled = new SegmentedControl(
        {{QStringLiteral("expense"), QStringLiteral("Uscita")}, {QStringLiteral("income"), QStringLiteral("Entrata")}});
    // A segment is chosen before disabling, so the shot shows how a selection looks when the
    // control cannot be used.
    disabled->setCurrentIndex(1);
    disabled->setEnabled(false);
    // Left alignment lets each control keep its own width; without it the layout would stretch
    // them all across the page.
    for (QWidget* control : {contribution, day, none, disabled})
        column->addWidget(control, 0, Qt::AlignLeft);
    return page;
}

QWidget* confirmation(ShotContext&)
{
    // The three texts are the question, its consequence and the label of the confirming button.
    // There is no parent window, and the empty last argument means that nothing in this builder
    // acts on the answer.
    return openConfirmation(nullptr,
        {QStringLiteral("Eliminare «Carta di credito»?"),
            QStringLiteral("I suoi 12 movimenti e le sue ricorrenze passano al conto principale."),
            QStringLiteral("Elimina")},
        {});
}

// An editing sheet after a refused save: the message under the fields, in the refusal's style.
QWidget* refusedSheet(ShotContext& context)
{
    auto* sheet = new SheetScaffold(QStringLiteral("Nuovo conto"), QStringLiteral("Crea"));
    GroupedFormSection* main = sheet->addSection();
    const Ledger& book = context.model.ledger();
    // The name of an account already in the book, in keeping with the message set below. An empty
    // book gives an empty field, since front() needs at least one account.
    auto* name = new QLineEdit(book.accounts.empty() ? QString() : QString::fromStdString(book.accounts.front().name));
    main->addRow(QStringLiteral("Nome"), name);
    auto* balance = new QLineEdit(QStringLiteral("1.2.3"));
    main->addRow(QStringLiteral("Saldo iniziale (€)"), balance);
    // The message belongs with the name and balance fields. Another section follows, so the place
    // is named explicitly instead of being left to the order of sections.
    sheet->placeRefusalIn(main);
    sheet->addSection(QStringLiteral("Simbolo"))->addRow(new SecondaryLabel(QStringLiteral("…")));
    // The refusal is set by hand, with no save attempted, so the same message appears whatever the
    // fields or the book contain.
    sheet->setRefusal(QStringLiteral("Esiste già un conto con questo nome. Scegli un nome diverso, per esempio "
                                     "aggiungendo la banca o le ultime cifre della carta."));
    sheet->addDestructiveButton(QStringLiteral("Elimina"));
    return sheet;
}

QWidget* menuButtons(ShotContext& context)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Builds a new menu at each call, so the five buttons do not share one.
    const auto menu = [] {
        auto* items = new QMenu;
        items->addAction(QStringLiteral("Tutte le categorie"));
        return items;
    };
    auto* filter = new MenuButton(QStringLiteral("Tutte le categorie"), menu());
    auto* profile = new MenuButton(QStringLiteral("Le mie finanze"), menu());
    profile->setIcon(icons::symbolIcon(QStringLiteral("person.crop.circle")));
    // A QToolButton with an icon shows the icon alone by default; this style keeps the profile's
    // name next to it.
    profile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* account = new MenuButton(QString(), menu());
    const Ledger& book = context.model.ledger();
    // The last account supplies the text, set after construction through setPlainText because it
    // comes from the book. Without accounts the button has no text.
    account->setPlainText(book.accounts.empty() ? QString() : QString::fromStdString(book.accounts.back().name));
    // Caps the button at 260 in a shot 420 wide, so a long account name cannot widen it further.
    account->setMaximumWidth(260);
    auto* flat = new MenuButton(QStringLiteral("Azioni"), menu());
    // Auto-raise draws the button without its raised frame until the pointer is over it, so at
    // rest it looks flat.
    flat->setAutoRaise(true);
    auto* off = new MenuButton(QStringLiteral("Aggiungi una modifica"), menu());
    off->setEnabled(false);
    for (QWidget* button : {static_cast<QWidget*>(filter), static_cast<QWidget*>(profile),
             static_cast<QWidget*>(account), static_cast<QWidget*>(flat), static_cast<QWidget*>(off)})
        column->addWidget(button, 0, Qt::AlignLeft);
    return page;
}

// A page of rows in its scroll area: every account of the book with its button at the trailing edge.
QWidget* pageOfRows(ShotContext& context)
{
    auto* scroll = new PageScrollArea;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(8);
    // One card per account, in the order of the book. An empty book leaves only the stretch, and
    // so a blank page.
    for (const Account& account : context.model.ledger().accounts) {
        auto* card = new CardFrame(10);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 8, 12, 8);
        auto* name = new PlainLabel(QString::fromStdString(account.name), TextStyle::headline);
        name->setWordWrap(true);
        // The name has the only stretch factor in the row, so it takes the spare width and wraps
        // when that runs out, while the button keeps its size at the trailing edge.
        row->addWidget(name, 1);
        auto* edit = new QPushButton(QStringLiteral("Modifica"));
        edit->setFlat(true);
        row->addWidget(edit);
        column->addWidget(card);
    }
    // Keeps the cards at the top with their own heights when there are few accounts for the space.
    column->addStretch(1);
    // The content already has its layout at this point, as QScrollArea requires, and the scroll
    // area owns it from here on.
    scroll->setWidget(content);
    // A scroll area can shrink well below its content, so this keeps some of the rows in view.
    scroll->setMinimumHeight(240);
    return scroll;
}

// The two dialogs have width 0. The last value combines variants as bit flags, as in
// longNameVariant | narrowVariant. The entries that list variants are the four whose builders read
// the book; the others have fixed texts, so a book with long names would not change them. A
// builder that starts reading the book needs its variants added here.
const tools::ShotArea widgets(QStringLiteral("widgets"),
    {
        {QStringLiteral("badges_and_banners"), 620, badgesAndBanners},
        {QStringLiteral("empty_state"), 620, goalsEmptyState},
        {QStringLiteral("empty_state_narrow"), 340, subscriptionsEmptyState},
        {QStringLiteral("grouped_form"), 540, groupedForm, true, tools::longNameVariant | tools::narrowVariant},
        {QStringLiteral("segmented_controls"), 380, segmentedControls},
        {QStringLiteral("confirmation"), 0, confirmation, false},
        {QStringLiteral("sheet_refused"), 0, refusedSheet, false, tools::longNameVariant},
        {QStringLiteral("menu_buttons"), 420, menuButtons, true, tools::longNameVariant},
        {QStringLiteral("page_of_rows"), 760, pageOfRows, true, tools::pageVariants},
    });

} // namespace
