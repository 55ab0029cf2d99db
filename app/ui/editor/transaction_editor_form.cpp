// The editor's form: building its three sections and the button row, and showing the draft in them.

#include "app/model/app_texts.h"
#include "app/ui/editor/attachments_section.h"
#include "app/ui/editor/category_grid.h"
#include "app/ui/editor/category_tile.h"
#include "app/ui/editor/currency_picker.h"
#include "app/ui/editor/split_section.h"
#include "app/ui/editor/transaction_editor.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/account_picker.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/segmented_control.h"
#include "app/ui/widgets/symbol_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {
// A symbol beside a caption, as tall as its text.
constexpr qreal captionSymbolSize = 11;
} // namespace

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Sets a field's text only when it differs, so the cursor of a field being typed in stays put.
void showText(QLineEdit* field, const QString& text)
{
    if (field->text() != text) {
        // Without the blocker, textChanged would send text written by refresh back through change
        // as if the user had typed it.
        const QSignalBlocker quiet(field);
        field->setText(text);
    }
}

// Shows or hides a part of the form only when that changes anything: showing a widget again, even one
// that was never hidden, lays the whole sheet out there and then, before it has its size.
void setShown(QWidget* widget, bool shown)
{
    // isHidden() tells whether the widget itself was hidden, not whether it is on screen, so the
    // test also works before the sheet is shown. The two being equal means that the state has to
    // change.
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

// The label is looked up by object name among the row's direct children. A row without one still
// gets the field's accessible name, so a screen reader hears the same words as the label shows.
void setRowLabel(GroupedFormRow* row, QWidget* field, const QString& label)
{
    if (auto* shown = row->findChild<QLabel*>(QStringLiteral("rowLabel"), Qt::FindDirectChildrenOnly))
        shown->setText(label);
    field->setAccessibleName(label);
}

// The order must match the entries added to frequencyPicker_: its handler turns an index into a
// frequency through this array, and refresh searches the array to get the index back. Index 1 is
// monthly in both directions.
const std::array<RecurringRule::Frequency, 3> frequencies {
    RecurringRule::Frequency::weekly, RecurringRule::Frequency::monthly, RecurringRule::Frequency::yearly};

// The date picker's format: the locale's short date with the year in full.
QString dayFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A pattern such as dd/MM/yy becomes dd/MM/yyyy. One that already has the long year is
    // skipped, since replacing each yy in it would double the year to eight letters.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

// Must run before the first refresh, which uses the section, picker and field pointers set here
// without testing most of them. draft_ must be in place too, since buildButtons reads it.
void TransactionEditor::buildForm()
{
    buildMainSection();

    splitSection_ = addSection(appText("Dividi con"),
        appText("In parti uguali tra te e le persone scelte. Quello che ti devono lo trovi in Condivise."));
    splitSection_->setObjectName(QStringLiteral("splitSection"));
    split_ = new SplitSection(*this);
    splitSection_->addRow(split_);
    connect(split_, &SplitSection::shareToggled, this, &TransactionEditor::toggleShare);

    attachments_ = new AttachmentsSection(model_, addSection(appText("Allegati")));
    connect(attachments_, &AttachmentsSection::addRequested, this, &TransactionEditor::openFilePanel);
    connect(attachments_, &AttachmentsSection::previewRequested, this, &TransactionEditor::previewAttachment);
    connect(attachments_, &AttachmentsSection::removeRequested, this, &TransactionEditor::removeAttachment);

    buildButtons();
}

// Each row that can appear is built once, in the order it has on the sheet; refresh later shows or
// hides it. Most handlers write one field of the draft through change, while the repeat controls
// set members of the editor.
void TransactionEditor::buildMainSection()
{
    GroupedFormSection* main = addSection();
    main->setObjectName(QStringLiteral("mainSection"));

    // The segments stand in the order expense, income, transfer, as indexes 0, 1 and 2. The
    // handler below maps them by number and refreshKind casts mode() to an index, so Mode's values
    // have to follow the same order.
    kind_ = new SegmentedControl({{QStringLiteral("expense"), appText("Uscita")},
        {QStringLiteral("income"), appText("Entrata")}, {QStringLiteral("transfer"), appText("Giroconto")}});
    kind_->setObjectName(QStringLiteral("kindControl"));
    main->addRow(appText("Tipo"), kind_);
    connect(kind_, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        const Mode chosen = index == 2 ? Mode::transfer : (index == 1 ? Mode::income : Mode::expense);
        if (chosen != mode())
            setMode(chosen);
    });

    currency_ = new CurrencyPicker;
    currencyRow_ = main->addRow(appText("Valuta"), currency_);
    connect(currency_, &CurrencyPicker::currencyChosen, this,
        [this](const std::optional<std::string>& code) { change([&](TransactionDraft& d) { d.currency = code; }); });

    foreignAmountField_ = new QLineEdit;
    foreignAmountField_->setObjectName(QStringLiteral("foreignAmountField"));
    foreignAmountField_->setPlaceholderText(appText("0,00"));
    // The label starts empty because it names the chosen currency; refreshCurrency fills it in
    // once there is a foreign one.
    foreignAmountRow_ = main->addRow(QString(), foreignAmountField_);
    connect(foreignAmountField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        change([&](TransactionDraft& d) { d.originalAmountText = text.toStdString(); });
    });
    rateRow_ = main->addRow(appText("Cambio: 1 € ="), buildRateRow());
    rateNoteLabel_ = new SecondaryLabel(QString(), TextStyle::caption);
    rateNoteLabel_->setObjectName(QStringLiteral("rateNote"));
    rateNoteLabel_->setWordWrap(true);
    rateNoteRow_ = main->addRow(rateNoteLabel_);

    amountField_ = new QLineEdit;
    amountField_->setObjectName(QStringLiteral("amountField"));
    amountField_->setPlaceholderText(appText("0,00"));
    amountField_->setFont(withMonospacedDigits(textStyleFont(TextStyle::title3)));
    amountRow_ = main->addRow(appText("Importo (€)"), amountField_);
    connect(amountField_, &QLineEdit::textChanged, this,
        [this](const QString& text) { change([&](TransactionDraft& d) { d.amountText = text.toStdString(); }); });
    // What is wrong with the amount shows right under it, as every sheet shows a refusal.
    placeRefusalIn(main);

    dateField_ = new QDateEdit;
    dateField_->setObjectName(QStringLiteral("dateField"));
    dateField_->setCalendarPopup(true);
    dateField_->setDisplayFormat(dayFormat());
    main->addRow(appText("Data"), dateField_);
    connect(dateField_, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (!day.isValid())
            return;
        // A newly chosen day is stored at noon. Choosing the day the draft already has returns
        // early and keeps its time: a movement of 5 March at 18:40 stays at 18:40, while picking 6
        // March gives 6 March at 12:00.
        const Instant date = model_.calendar().date(day.year(), day.month(), day.day(), 12);
        if (model_.calendar().isDateInSameDay(date, draft_.date))
            return;
        change([&](TransactionDraft& d) { d.date = date; });
    });

    // This picker and accountPicker_ further down both write accountID. refresh shows this one for
    // transfers and the other for the remaining kinds, so they are not on the sheet together.
    fromPicker_ = new AccountPicker(model_);
    fromPicker_->setObjectName(QStringLiteral("fromAccountPicker"));
    fromPicker_->setAccessibleName(appText("Da"));
    fromRow_ = main->addRow(appText("Da"), fromPicker_);
    connect(fromPicker_, &AccountPicker::selectionChanged, this,
        [this](const QString& id) { change([&](TransactionDraft& d) { d.accountID = id.toStdString(); }); });
    toPicker_ = new ElidingComboBox;
    toPicker_->setObjectName(QStringLiteral("toAccountPicker"));
    toRow_ = main->addRow(appText("Verso"), toPicker_);
    // The form's own changes are made with the picker's signals blocked: any other is the user's choice,
    // whether made with the mouse, the keyboard or a screen reader.
    connect(toPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that no item is current, so there is no id to store.
        if (index < 0)
            return;
        // The account's id travels as item data, put there by refreshTransferAccounts; the index
        // alone would not do, as the list leaves out the source account.
        const std::string id = toPicker_->itemData(index).toString().toStdString();
        change([&](TransactionDraft& d) { d.transferToAccountID = id; });
    });

    categoryRow_ = main->addRow(buildCategoryBlock());

    accountPicker_ = new AccountPicker(model_);
    accountPicker_->setObjectName(QStringLiteral("accountPicker"));
    accountRow_ = main->addRow(appText("Conto"), accountPicker_);
    connect(accountPicker_, &AccountPicker::selectionChanged, this,
        [this](const QString& id) { change([&](TransactionDraft& d) { d.accountID = id.toStdString(); }); });

    noteField_ = new QLineEdit;
    noteField_->setObjectName(QStringLiteral("noteField"));
    noteField_->setPlaceholderText(appText("Facoltativa"));
    main->addRow(appText("Nota"), noteField_);
    connect(noteField_, &QLineEdit::textChanged, this,
        [this](const QString& text) { change([&](TransactionDraft& d) { d.note = text.toStdString(); }); });

    repeatToggle_ = new QCheckBox;
    repeatToggle_->setObjectName(QStringLiteral("repeatToggle"));
    repeatRow_ = main->addRow(appText("Ripeti"), repeatToggle_);
    // Whether the movement repeats, and how often, is kept on the editor and not in the draft, so
    // these two handlers call refresh themselves and do not go through change.
    connect(repeatToggle_, &QCheckBox::toggled, this, [this](bool on) {
        repeats_ = on;
        refresh();
    });
    frequencyPicker_ = new QComboBox;
    frequencyPicker_->setObjectName(QStringLiteral("frequencyPicker"));
    frequencyPicker_->addItem(appText("Ogni settimana"));
    frequencyPicker_->addItem(appText("Ogni mese"));
    frequencyPicker_->addItem(appText("Ogni anno"));
    frequencyRow_ = main->addRow(appText("Si ripete"), frequencyPicker_);
    connect(frequencyPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The clamp keeps the array index in range: a combo box reports -1 when nothing is
        // current, which reads as weekly here.
        frequency_ = frequencies[static_cast<std::size_t>(std::clamp(index, 0, 2))];
        refresh();
    });
    originRow_ = main->addRow(buildOriginNote());
}

// The rate field takes the spare width, and the currency code and the button keep their own size
// beside it.
QWidget* TransactionEditor::buildRateRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    rateField_ = new QLineEdit(row);
    rateField_->setObjectName(QStringLiteral("rateField"));
    rateField_->setPlaceholderText(appText("1,0876"));
    connect(rateField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The rate stays as typed in rateText_, from which refreshCurrency shows it again. The
        // edit given to change touches no draft field, and this is the one handler in the form
        // that passes true as well.
        rateText_ = text;
        change([](TransactionDraft&) {}, true);
    });
    rateCurrency_ = new SecondaryLabel(QString(), TextStyle::body, row);
    rateCurrency_->setObjectName(QStringLiteral("rateCurrency"));
    fetchRateButton_ = new QPushButton(appText("Cambio BCE"), row);
    fetchRateButton_->setObjectName(QStringLiteral("fetchRateButton"));
    // In a dialog an auto-default button can take the Return key, which would fetch a rate when
    // the user meant to confirm the sheet.
    fetchRateButton_->setAutoDefault(false);
    connect(fetchRateButton_, &QPushButton::clicked, this, &TransactionEditor::fetchReferenceRate);
    // Disabled while the rate is on its way: the keyboard waits on the rate it fills, not on the next
    // control (the date, whose keys would change the day), and comes back with the answer.
    keysWaitBeside(*fetchRateButton_, *this, rateField_);
    layout->addWidget(rateField_, 1);
    layout->addWidget(rateCurrency_);
    layout->addWidget(fetchRateButton_);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return row;
}

// The caption and the button for a new category share a line above the grid. The block is added as
// one row, so refresh hides all of it at once for a transfer.
QWidget* TransactionEditor::buildCategoryBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(new PlainLabel(appText("Categoria"), block), 0, Qt::AlignVCenter);
    header->addStretch(1);
    newCategoryButton_ = new QToolButton(block);
    newCategoryButton_->setObjectName(QStringLiteral("newCategoryButton"));
    newCategoryButton_->setAutoRaise(true);
    newCategoryButton_->setIcon(icons::symbolIcon(u"plus.circle"));
    newCategoryButton_->setIconSize(QSize(18, 18));
    newCategoryButton_->setAccessibleName(appText("Nuova categoria…"));
    setPlainToolTip(newCategoryButton_, appText("Nuova categoria"));
    // A tool button takes focus by Tab alone unless told otherwise; this lets a click focus it as
    // well.
    newCategoryButton_->setFocusPolicy(Qt::StrongFocus);
    connect(newCategoryButton_, &QToolButton::clicked, this, &TransactionEditor::showNewCategoryPopup);
    header->addWidget(newCategoryButton_, 0, Qt::AlignVCenter);
    column->addLayout(header);
    categoryGrid_ = new CategoryGrid(block);
    categoryGrid_->setAccessibleName(appText("Categoria"));
    column->addWidget(categoryGrid_);
    connect(categoryGrid_, &CategoryGrid::selectionChanged, this,
        [this](const QString& id) { change([&](TransactionDraft& d) { d.categoryID = id.toStdString(); }); });
    return block;
}

// Built for every draft, but refresh shows it only for a stored movement that carries a recurring
// rule id.
QWidget* TransactionEditor::buildOriginNote()
{
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("recurringOrigin"));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(QStringLiteral("arrow.triangle.2.circlepath"), captionSymbolSize, std::nullopt, note),
        0, Qt::AlignTop);
    auto* text = new SecondaryLabel(
        appText("Creato da un movimento ricorrente: le modifiche valgono solo per questo."), TextStyle::caption, note);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return note;
}

void TransactionEditor::buildButtons()
{
    connect(this, &SheetScaffold::confirmRequested, this, &TransactionEditor::submit);
    // A new draft has nothing stored to delete, so deleteButton_ is not created for it. Code that
    // uses the pointer has to allow for that.
    if (draft_.isNew())
        return;
    deleteButton_ = addDestructiveButton(appText("Elimina"));
    connect(deleteButton_, &QPushButton::clicked, this, &TransactionEditor::deleteDraftMovement);
}

// Told once as the amount stops reading, not again at each key while it stays wrong.
void TransactionEditor::showAmountRefusal()
{
    // An empty field is not told off: the refusal waits for text that does not make a valid
    // amount. Whether the sheet can be confirmed is decided apart, at the end of refresh.
    const QString wanted = !draft_.amountText.empty() && !isAmountValid()
        ? appText("Scrivi un importo maggiore di zero, per esempio 12,50.")
        : QString();
    if (refusal() != wanted)
        setRefusal(wanted);
}

// -------------------------------------------------------------------------------------------------
// Showing the draft

void TransactionEditor::refresh()
{
    // Copies the draft and the editor's own state into the widgets. Whatever is set through
    // showText or under a QSignalBlocker does not come back as a user's edit; a new field needs
    // the same care, or its handler would run from inside refresh.
    const Ledger& book = model_.ledger();
    // A destination account is what makes a draft a transfer here, whatever its kind says; the
    // test is the same in the other refresh methods.
    const bool transfer = draft_.transferToAccountID.has_value();
    refreshKind();
    refreshCurrency();

    const bool foreign = draft_.currency && *draft_.currency != "EUR";
    setRowLabel(amountRow_, amountField_, foreign ? appText("Importo in euro") : appText("Importo (€)"));
    // With a foreign currency the euro amount cannot be typed: the field still shows the draft's
    // amountText, and the user fills in the foreign amount and the rate.
    amountField_->setEnabled(!foreign);
    showText(amountField_, q(draft_.amountText));
    showAmountRefusal();

    const DateComponents day = model_.calendar().components(draft_.date);
    // Compared by day in the model's calendar, so a draft that differs only in its time leaves the
    // field untouched, along with the part of the date being edited.
    if (dateField_->date() != QDate(day.year, day.month, day.day)) {
        const QSignalBlocker quiet(dateField_);
        dateField_->setDate(QDate(day.year, day.month, day.day));
    }

    refreshTransferAccounts();
    setShown(categoryRow_, !transfer);
    refreshCategories();
    // With a single account there is nothing to choose, so the row stays hidden.
    setShown(accountRow_, !transfer && book.accounts.size() >= 2);
    accountPicker_->setSelection(q(draft_.accountID));
    showText(noteField_, q(draft_.note));

    // Repeating is offered while the movement is new; once it is stored, both this row and the
    // frequency are hidden.
    setShown(repeatRow_, draft_.isNew());
    {
        // An unblocked toggled signal would set repeats_ and call refresh again from within this
        // call.
        const QSignalBlocker quiet(repeatToggle_);
        repeatToggle_->setChecked(repeats_);
    }
    setShown(frequencyRow_, draft_.isNew() && repeats_);
    {
        const QSignalBlocker quiet(frequencyPicker_);
        // The position in frequencies is the picker's index, so monthly selects entry 1.
        frequencyPicker_->setCurrentIndex(
            static_cast<int>(std::find(frequencies.begin(), frequencies.end(), frequency_) - frequencies.begin()));
    }
    setShown(originRow_, !draft_.isNew() && draft_.recurringRuleID().has_value());

    // Only an expense that is not a transfer can be split, and only when the ledger has people. In
    // all other cases the section is hidden and its shares are not updated.
    const bool splits = draft_.kind == TransactionKind::expense && !transfer && !book.people.empty();
    setShown(splitSection_, splits);
    if (splits)
        split_->showShares(book.people, draft_.shares, draft_.parsedAmount());
    attachments_->showAttachments(draft_.attachments, attachmentError_);

    confirmButton()->setEnabled(isAmountValid());
    // Comes last because the rows shown or hidden above decide how tall the sheet has to be.
    fitHeight();
}

void TransactionEditor::refreshKind()
{
    // A transfer needs two accounts. A draft that already is one keeps the segment even when a
    // single account is left, as its own kind would otherwise be missing from the control.
    const bool offersTransfer = model_.ledger().accounts.size() >= 2 || draft_.transferToAccountID;
    if (QWidget* segment = kind_->findChild<QWidget*>(QStringLiteral("transfer")))
        setShown(segment, offersTransfer);
    const QSignalBlocker quiet(kind_);
    // The cast relies on Mode following the order of the segments; the blocker above keeps this
    // from reaching setMode.
    kind_->setCurrentIndex(static_cast<int>(mode()));
}

void TransactionEditor::refreshCurrency()
{
    const bool transfer = draft_.transferToAccountID.has_value();
    // No currency and EUR both count as euro, so neither shows the foreign amount, the rate or the
    // note.
    const bool foreign = draft_.currency && *draft_.currency != "EUR";
    setShown(currencyRow_, !transfer);
    currency_->setCurrency(draft_.currency);
    setShown(foreignAmountRow_, foreign);
    setShown(rateRow_, foreign);
    setShown(rateNoteRow_, foreign && rateNote_.has_value());
    // Beyond this point draft_.currency is known to hold a value, which the next line
    // dereferences. For euro the hidden fields simply keep their last text.
    if (!foreign)
        return;
    const QString code = q(*draft_.currency);
    setRowLabel(foreignAmountRow_, foreignAmountField_, appText("Importo in %@", {textArg(code)}));
    showText(foreignAmountField_, q(draft_.originalAmountText));
    showText(rateField_, rateText_);
    rateCurrency_->setText(code);
    // The code stands after the field: a reader hears it in the field's name.
    rateField_->setAccessibleName(appText("Cambio in %@ per 1 €", {textArg(code)}));
    // Off while a rate is being fetched, so a second request cannot be started from the button.
    fetchRateButton_->setEnabled(!isFetchingRate_);
    rateNoteLabel_->setText(rateNote_.value_or(QString()));
}

void TransactionEditor::refreshTransferAccounts()
{
    const bool transfer = draft_.transferToAccountID.has_value();
    setShown(fromRow_, transfer);
    setShown(toRow_, transfer);
    if (!transfer)
        return;
    fromPicker_->setSelection(q(draft_.accountID));
    // Clearing and refilling makes the combo box pick a current item by itself. Unblocked, that
    // would write the first listed account into the draft as the destination.
    const QSignalBlocker quiet(toPicker_);
    toPicker_->clear();
    for (const Account& account : model_.ledger().accounts) {
        // The source account is left out: with accounts A, B and C and B as the source, the list
        // offers A and C.
        if (account.id != draft_.accountID)
            toPicker_->addItem(icons::symbolIcon(q(account.symbol)), q(account.name), q(account.id));
    }
    // A destination that is not in the list, such as one equal to the source, gives -1 and leaves
    // the picker with no selection; the draft is not changed.
    toPicker_->setCurrentIndex(toPicker_->findData(q(draft_.transferToAccountID.value_or(std::string()))));
}

void TransactionEditor::refreshCategories()
{
    if (!categoryGrid_ || draft_.transferToAccountID)
        return;
    categoryGrid_->setTint(
        draft_.kind == TransactionKind::income ? themePalette().income.color() : themePalette().expense.color());
    // The categories of the draft's kind go in before the selection, because the chosen id and the
    // tile lookup below refer to this set.
    categoryGrid_->setCategories(model_.ledger().categories(draft_.kind));
    categoryGrid_->setSelection(q(draft_.categoryID));
    // The group's name carries the chosen category, as a reader announces it on entering the grid.
    const CategoryTile* chosen = categoryGrid_->tile(q(draft_.categoryID));
    categoryGrid_->setAccessibleName(
        chosen ? appText("Categoria") + QStringLiteral(", ") + chosen->name() : appText("Categoria"));
}

} // namespace orvanta::ui
