// The import sheet's four sections: the column mapping, the account, the fallback categories and the
// preview.

#include "app/model/app_texts.h"
#include "app/model/latest_job.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/import/import_preview_delegate.h"
#include "app/ui/import/import_preview_model.h"
#include "app/ui/import/import_texts.h"
#include "app/ui/import/import_view.h"
#include "app/ui/movements/account_picker.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/window_preparation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

// A picker whose choice is read whenever it changes: the sheet fills and sets its pickers with their
// signals blocked, so any other change (the mouse, the keyboard, a screen reader) is the user's.
QComboBox* makeCombo(const char* objectName, QWidget* parent)
{
    auto* combo = new ElidingComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    // Column names come from the statement and can be of any length; the cap keeps a long one from
    // asking for more room than the sheet's fixed width of 560 leaves beside the label.
    combo->setMaximumWidth(300);
    return combo;
}

// A list that shows all its few rows without scrolling, on the card it sits on.
QListView* makeShortList(const char* objectName, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // fitRows relies on this: it measures the first row and takes the others to be as high.
    list->setUniformItemSizes(true);
    list->viewport()->setAutoFillBackground(false);
    // Lines to read, not to pick: no tab stop (a screen reader reads the rows from the tree).
    list->setFocusPolicy(Qt::NoFocus);
    list->setAttribute(Qt::WA_TranslucentBackground);
    return list;
}

// Gives the list exactly the height of its rows, since its scroll bars are off and a row beyond
// that height could not be reached: 8 rows of 20 pixels without a frame make 160. It does not
// follow the model, so it has to be called again after each change of the rows. An empty list is
// hidden.
void fitRows(QListView* list)
{
    const int rows = list->model() ? list->model()->rowCount() : 0;
    const int rowHeight = rows > 0 ? list->sizeHintForRow(0) : 0;
    list->setFixedHeight(rows * rowHeight + 2 * list->frameWidth());
    list->setVisible(rows > 0);
}

} // namespace

// Registers the combo together with the option it edits, so that fillColumnPickers can later set
// every picker from options_ in one loop. The combo is still empty on return; the caller fills it
// once all the pickers exist.
GroupedFormRow* ImportView::addColumnPicker(GroupedFormSection* section, const QString& label, const char* objectName,
    std::optional<int> CSVImportOptions::*field)
{
    QComboBox* combo = makeCombo(objectName, this);
    columnPickers_.push_back({combo, field});
    // Clearing a combo also changes its index, to -1, where the missing data would read as 0, the
    // first column. That is why fillColumnPickers blocks the signals: unblocked, a refill would
    // overwrite the user's mapping.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, field] {
        const int column = combo->currentData().toInt();
        changeOptions([&](CSVImportOptions& options) {
            // The data is the column's zero-based index, or -1 for "Nessuna", which becomes an
            // empty option: 0 is a real column, not "none".
            options.*field = column >= 0 ? std::optional<int>(column) : std::nullopt;
        });
    });
    return section->addRow(label, combo);
}

// Needs fileName_, options_ and columnNames_ already set by the constructor. Each control with a
// fixed list gets its value from options_ before its signal is connected, so building the section
// starts no conversion.
void ImportView::buildColumnsSection()
{
    GroupedFormSection* section = form_->addSection(appText("Colonne di «%@»", {textArg(fileName_)}));
    section->setObjectName(QStringLiteral("columnsSection"));
    hasHeader_ = new QCheckBox(this);
    hasHeader_->setObjectName(QStringLiteral("hasHeader"));
    hasHeader_->setChecked(options_.hasHeader);
    connect(hasHeader_, &QCheckBox::toggled, this, [this](bool on) {
        columnNames_ = importColumnNames(*rows_, on);
        // The options hold column indices, not names, so the mapping survives the switch: a picker
        // set to column 3 stays on it and only its label changes. The refill is silent, which
        // leaves a single conversion, started by the line below.
        fillColumnPickers();
        changeOptions([on](CSVImportOptions& options) { options.hasHeader = on; });
    });
    section->addRow(appText("La prima riga contiene i nomi delle colonne"), hasHeader_);
    addColumnPicker(section, appText("Data"), "dateColumn", &CSVImportOptions::dateColumn);

    dateOrder_ = makeCombo("dateOrder", this);
    dateOrder_->addItem(appText("Giorno/mese/anno"), int(CSVImportOptions::DateOrder::dayMonthYear));
    dateOrder_->addItem(appText("Anno-mese-giorno"), int(CSVImportOptions::DateOrder::yearMonthDay));
    dateOrder_->addItem(appText("Mese/giorno/anno"), int(CSVImportOptions::DateOrder::monthDayYear));
    // Looked up by the enum value stored with each item, so the order of the items is free to
    // differ from the order of the enum.
    dateOrder_->setCurrentIndex(dateOrder_->findData(int(options_.dateOrder)));
    connect(dateOrder_, &QComboBox::currentIndexChanged, this, [this] {
        const auto order = static_cast<CSVImportOptions::DateOrder>(dateOrder_->currentData().toInt());
        changeOptions([order](CSVImportOptions& options) { options.dateOrder = order; });
    });
    section->addRow(appText("Formato della data"), dateOrder_);

    amountMode_ = makeCombo("amountMode", this);
    amountMode_->addItem(appText("Una colonna, con il meno per le uscite"), int(CSVImportOptions::AmountMode::signed_));
    amountMode_->addItem(appText("Due colonne: entrate e uscite"), int(CSVImportOptions::AmountMode::separate));
    amountMode_->setCurrentIndex(amountMode_->findData(int(options_.amountMode)));
    connect(amountMode_, &QComboBox::currentIndexChanged, this, [this] {
        const auto mode = static_cast<CSVImportOptions::AmountMode>(amountMode_->currentData().toInt());
        // The other mode's columns stay chosen, for a switch back.
        changeOptions([mode](CSVImportOptions& options) { options.amountMode = mode; });
        // After changeOptions, because the rows' visibility is read from options_, which holds the
        // new mode only from there on.
        updateAmountRows();
    });
    section->addRow(appText("Importi"), amountMode_);

    amountRow_ = addColumnPicker(section, appText("Importo"), "amountColumn", &CSVImportOptions::amountColumn);
    incomeRow_ = addColumnPicker(section, appText("Entrate"), "incomeColumn", &CSVImportOptions::incomeColumn);
    expenseRow_ = addColumnPicker(section, appText("Uscite"), "expenseColumn", &CSVImportOptions::expenseColumn);
    addColumnPicker(section, appText("Descrizione"), "descriptionColumn", &CSVImportOptions::descriptionColumn);
    addColumnPicker(section, appText("Categoria"), "categoryColumn", &CSVImportOptions::categoryColumn);
    // Only now are all the pickers registered; an earlier call would leave the later ones empty.
    fillColumnPickers();
    updateAmountRows();
}

// Rebuilds each column picker from columnNames_ and selects what options_ holds. It runs when the
// section is built and whenever the header box changes the names; options_ itself is not touched.
void ImportView::fillColumnPickers()
{
    for (const ColumnPicker& picker : columnPickers_) {
        const QSignalBlocker quiet(picker.combo);
        picker.combo->clear();
        picker.combo->addItem(appText("Nessuna"), -1);
        for (qsizetype i = 0; i < columnNames_.size(); ++i)
            picker.combo->addItem(columnNames_[i], static_cast<int>(i));
        const std::optional<int>& chosen = options_.*(picker.field);
        // Searched by data, not by position, as "Nessuna" shifts the items by one: column 2 is
        // item 3. A column that is not offered gives -1, which the next line turns into item 0,
        // "Nessuna".
        const int index = picker.combo->findData(chosen ? *chosen : -1);
        picker.combo->setCurrentIndex(std::max(index, 0));
    }
}

// Shows either the single amount picker or the income and expense pair, following
// options_.amountMode. Hidden pickers keep their choice, since only the visibility of their rows
// changes.
void ImportView::updateAmountRows()
{
    const bool separate = options_.amountMode == CSVImportOptions::AmountMode::separate;
    if (amountRow_)
        amountRow_->setVisible(!separate);
    if (incomeRow_)
        incomeRow_->setVisible(separate);
    if (expenseRow_)
        expenseRow_->setVisible(separate);
}

void ImportView::buildAccountSection()
{
    accountSection_ = form_->addSection(appText("Conto"),
        appText("Un movimento con la stessa cifra e il segno opposto, entro tre giorni, su un altro conto diventa "
                "un giroconto: non conta due volte tra entrate e uscite."));
    accountSection_->setObjectName(QStringLiteral("accountSection"));
    accountPicker_ = new AccountPicker(model_, this);
    accountPicker_->setObjectName(QStringLiteral("account"));
    // Set before the signal is connected, so the initial choice does not count as a change.
    accountPicker_->setSelection(accountID_);
    connect(accountPicker_, &AccountPicker::selectionChanged, this, [this](const QString& id) {
        // Choosing the same account again would start a conversion with the same answer and
        // disable the import button meanwhile.
        if (id == accountID_)
            return;
        // The account is not part of CSVImportOptions, so changeOptions would not notice it and
        // convert() is called directly. It copies accountID_ for its worker, hence the assignment
        // comes first.
        accountID_ = id;
        convert();
    });
    accountSection_->addRow(appText("Conto"), accountPicker_);
    transfers_ = new QCheckBox(this);
    transfers_->setObjectName(QStringLiteral("detectTransfers"));
    transfers_->setChecked(detectTransfers_);
    // Pairing happens in the merge; the preview does not depend on it.
    connect(transfers_, &QCheckBox::toggled, this, [this](bool on) { detectTransfers_ = on; });
    accountSection_->addRow(appText("Riconosci i giroconti con gli altri conti"), transfers_);
    updateAccountSection();
}

// With a single account there is nothing to choose and no other account to pair a transfer with.
// It runs again when the book changes, so the section appears as soon as a second account exists.
// Hiding it leaves accountID_ and detectTransfers_ as they are.
void ImportView::updateAccountSection()
{
    accountSection_->setVisible(model_.ledger().accounts.size() >= 2);
}

void ImportView::buildCategoriesSection()
{
    categoriesSection_ = form_->addSection(appText("Categoria dei movimenti senza una categoria riconosciuta"));
    categoriesSection_->setObjectName(QStringLiteral("categoriesSection"));
    expenseCategory_ = makeCombo("expenseCategory", this);
    incomeCategory_ = makeCombo("incomeCategory", this);
    connect(expenseCategory_, &QComboBox::currentIndexChanged, this, [this] {
        const std::string id = expenseCategory_->currentData().toString().toStdString();
        // The id is captured by reference: changeOptions runs the function before it returns,
        // while the string is still alive.
        changeOptions([&id](CSVImportOptions& options) { options.expenseCategoryID = id; });
    });
    connect(incomeCategory_, &QComboBox::currentIndexChanged, this, [this] {
        const std::string id = incomeCategory_->currentData().toString().toStdString();
        changeOptions([&id](CSVImportOptions& options) { options.incomeCategoryID = id; });
    });
    categoriesSection_->addRow(appText("Uscite"), expenseCategory_);
    categoriesSection_->addRow(appText("Entrate"), incomeCategory_);
    // Last, because it fills both combos and also sets the section's footer.
    fillCategoryPickers();
}

// Run at building and again at each change of the book that the sheet follows, since categories
// and rules may have changed. It reselects by id, so a renamed or moved category stays chosen.
void ImportView::fillCategoryPickers()
{
    const Ledger& book = model_.ledger();
    const auto fill = [&book](QComboBox* combo, TransactionKind kind, const std::string& chosen) {
        // Without this, clearing and refilling would reach the handlers as choices of the user,
        // the first with an empty id, and each would start a conversion.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const TransactionCategory& category : book.categories(kind))
            combo->addItem(icons::symbolIcon(QString::fromStdString(category.symbol)),
                QString::fromStdString(category.name), QString::fromStdString(category.id));
        combo->setCurrentIndex(combo->findData(QString::fromStdString(chosen)));
    };
    fill(expenseCategory_, TransactionKind::expense, options_.expenseCategoryID);
    fill(incomeCategory_, TransactionKind::income, options_.incomeCategoryID);
    const QString always = appText("Potrai cambiare la categoria di ogni movimento anche dopo l'import.");
    categoriesSection_->setFooter(book.categoryRules.empty()
            ? always
            : appText("Prima valgono le tue regole di categorizzazione. Potrai cambiare la categoria di ogni "
                      "movimento anche dopo l'import."));
}

// Creates every part of the preview once; showPreview then only changes texts, rows and
// visibility. It must run before buildButtons, which uses problemsToggle_, and before the first
// convert(), which ends in showPreview.
void ImportView::buildPreviewSection()
{
    GroupedFormSection* section = form_->addSection(appText("Anteprima"));
    section->setObjectName(QStringLiteral("previewSection"));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    busy_ = new SecondaryLabel(appText("Preparazione dell'anteprima…"), TextStyle::body, content);
    busy_->setObjectName(QStringLiteral("previewBusy"));
    movementRows_ = new ImportPreviewModel(model_.calendar(), this);
    movements_ = makeShortList("previewMovements", content);
    movements_->setAccessibleName(appText("Anteprima"));
    movements_->setModel(movementRows_);
    // A view does not own the delegate it is given, so the list is made its parent to free it.
    movements_->setItemDelegate(new ImportPreviewDelegate(movements_));
    more_ = new SecondaryLabel({}, TextStyle::body, content);
    more_->setObjectName(QStringLiteral("previewMore"));
    empty_ = new SecondaryLabel(
        appText("Nessun movimento riconosciuto: controlla le colonne qui sopra."), TextStyle::body, content);
    empty_->setObjectName(QStringLiteral("previewEmpty"));
    empty_->setWordWrap(true);
    problemsToggle_ = new QToolButton(content);
    problemsToggle_->setObjectName(QStringLiteral("problemsToggle"));
    // A disclosure: the arrow tells whether it is open, no pressed face.
    problemsToggle_->setAutoRaise(true);
    problemsToggle_->setArrowType(Qt::RightArrow);
    problemsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Checked while open, so a screen reader hears the state and can open it with its toggle.
    problemsToggle_->setCheckable(true);
    problemLines_ = new QStringListModel(this);
    problems_ = makeShortList("problemLines", content);
    problems_->setAccessibleName(appText("Righe non importabili"));
    problems_->setModel(problemLines_);
    problems_->setFont(textStyleFont(TextStyle::callout));
    QPalette secondary = problems_->palette();
    secondary.setColor(QPalette::Text, secondaryTextColor());
    problems_->setPalette(secondary);
    connect(problemsToggle_, &QToolButton::toggled, this, [this](bool open) {
        problemsOpen_ = open;
        problemsToggle_->setArrowType(problemsOpen_ ? Qt::DownArrow : Qt::RightArrow);
        // The list already has its height from the last showPreview, so opening it only needs to
        // show it.
        problems_->setVisible(problemsOpen_ && problemLines_->rowCount() > 0);
    });
    // The order here is the order from top to bottom. The casts give the braced list one element
    // type, which it could not deduce from different widget classes.
    for (QWidget* part : {static_cast<QWidget*>(busy_), static_cast<QWidget*>(movements_), static_cast<QWidget*>(more_),
             static_cast<QWidget*>(empty_), static_cast<QWidget*>(problemsToggle_), static_cast<QWidget*>(problems_)})
        column->addWidget(part);
    section->addRow(content);
}

// Brings the whole preview in line with preview_ and the state of the conversion. convert() calls
// it twice: right after starting the job, when preview_ is still the previous one or null, and
// again once the answer is stored. It must therefore cope with no preview, and with an old one
// under the busy line.
void ImportView::showPreview()
{
    const LayoutBatch batch(*this);
    const bool converting = isConverting();
    busy_->setVisible(converting);
    const std::size_t count = preview_ ? preview_->movements.size() : 0;
    // Only the listed rows are copied, never the whole preview.
    static const std::vector<Transaction> none;
    // Both arms are const vectors with a lifetime of their own, so the expression is a reference.
    // A temporary empty vector in place of "none" would make it copy all the movements.
    movementRows_->setMovements(preview_ ? preview_->movements : none, listedMovements);
    fitRows(movements_);
    // With 8 listed, 9 movements leave 1 ("… e un altro") and 11 leave 3 ("… e altri 3"). The
    // comparison comes before the subtraction because the counts are unsigned: 5 - 8 would wrap to
    // a huge number.
    more_->setText(appTextN(
        "… e un altro", "… e altri %lld", static_cast<long long>(count > listedMovements ? count - listedMovements : 0)));
    more_->setVisible(count > listedMovements);
    // Only a finished conversion may say that nothing was recognised: not the time before the
    // first answer, nor an old empty preview while a new one is prepared.
    empty_->setVisible(preview_ && count == 0 && !converting);

    QStringList lines;
    if (preview_)
        for (const CSVImportRow& row : preview_->problems)
            lines.append(
                appText("Riga %lld: %@", {static_cast<long long>(row.line), row.problem.value_or(std::string())}));
    // Before fitRows, which reads the number of rows from this model.
    problemLines_->setStringList(lines);
    const long long problems = preview_ ? static_cast<long long>(preview_->problemCount) : 0;
    const QString label = appTextN("%lld riga non importabile", "%lld righe non importabili", problems);
    problemsToggle_->setText(label);
    problemsToggle_->setAccessibleName(label);
    problemsToggle_->setVisible(problems > 0);
    fitRows(problems_);
    // fitRows shows any list that has rows, so the user's open or closed state has to be applied
    // after it. problemsOpen_ outlives the conversion: a list left open is open again with the new
    // rows.
    problems_->setVisible(problemsOpen_ && !lines.isEmpty());
    // This is also what disables the button when a conversion starts, as convert() does not update
    // it itself.
    updateImportButton();
}

} // namespace orvanta::ui
