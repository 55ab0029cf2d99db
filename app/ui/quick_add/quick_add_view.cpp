/*
 * Builds a narrow form over the ledger model it points at and turns what is typed into one new
 * transaction. The model comes in through rebind, whose connections refresh the balance when the
 * book, the month or the account changes, and the categories too when it is the book. The kind
 * decides which categories are offered, so a change of kind ends in resetCategory. A submit hands
 * the raw texts to the model's quickAdd and keeps the outcome in message_, from which showMessage
 * draws and later recolours the line under the fields.
 */
#include "app/ui/quick_add/quick_add_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/segmented_control.h"
#include "app/ui/widgets/symbol_view.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace orvanta::ui {

namespace {

// The two segments are told apart by these keys and not by their captions, so the wording can
// change without touching the logic.
const QString expenseKey = QStringLiteral("expense");
const QString incomeKey = QStringLiteral("income");
// Symbols beside caption text, as large as its glyphs.
constexpr qreal captionSymbolSize = 10;
// Where each category entry keeps its symbol's name, to tell whether the list is still the book's.
constexpr int symbolRole = Qt::UserRole + 1;

} // namespace

// The builders append to the column in the order they are called, header at the top and buttons at
// the bottom. rebind has to come last, because it writes into the category list, the balance and
// the profile line they create.
QuickAddView::QuickAddView(LedgerViewModel& model, std::function<void()> openNewMainWindow, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , openNewMainWindow_(std::move(openNewMainWindow))
{
    setObjectName(QStringLiteral("quickAddView"));
    setAccessibleName(appText("Nuovo movimento"));
    // Inside this class `width` is its own constant, which hides QWidget::width().
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    buildHeader();
    buildFields();
    buildButtons();
    rebind();
}

void QuickAddView::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    auto* title = new PlainLabel(appText("Nuovo movimento"), TextStyle::headline, this);
    title->setObjectName(QStringLiteral("quickAddTitle"));
    titles->addWidget(title);
    auto* profileLine = new QHBoxLayout;
    profileLine->setSpacing(4);
    profileSymbol_ = new SymbolView(QStringLiteral("person.crop.circle"), captionSymbolSize, std::nullopt, this);
    profileName_ = new ElidedLabel({}, TextStyle::caption, this);
    profileName_->setSecondary(true);
    profileName_->setObjectName(QStringLiteral("profileName"));
    profileLine->addWidget(profileSymbol_);
    profileLine->addWidget(profileName_, 1);
    titles->addLayout(profileLine);
    // The titles take the room the balance leaves; a long profile name is cut there.
    header->addLayout(titles, 1);
    balance_ = new SecondaryLabel({}, TextStyle::caption, this);
    balance_->setObjectName(QStringLiteral("monthBalance"));
    header->addWidget(balance_, 0, Qt::AlignVCenter);
    // The constructor installed a QVBoxLayout; the cast is needed because layout() returns a plain
    // QLayout, which has no addLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(header);
}

void QuickAddView::buildFields()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    kindControl_ = new SegmentedControl({{expenseKey, appText("Uscita")}, {incomeKey, appText("Entrata")}}, this);
    kindControl_->setObjectName(QStringLiteral("kind"));
    kindControl_->setAccessibleName(appText("Tipo di movimento"));
    // Matches the default of kind_, and is set before the connection below so that the starting
    // selection does not call setKind while the category list is not there yet.
    kindControl_->setCurrentKey(expenseKey);
    connect(kindControl_, &SegmentedControl::currentIndexChanged, this, [this] {
        setKind(kindControl_->currentKey() == incomeKey ? TransactionKind::income : TransactionKind::expense);
    });
    column->addWidget(kindControl_);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    // Makes the fields fill the width on every platform; some styles would otherwise leave them at
    // their size hint.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("amount"));
    amount_->setPlaceholderText(appText("0,00"));
    amount_->setAccessibleName(appText("Importo (€)"));
    form->addRow(appText("Importo (€)"), amount_);
    category_ = new ElidingComboBox(this);
    category_->setObjectName(QStringLiteral("category"));
    category_->setAccessibleName(appText("Categoria"));
    form->addRow(appText("Categoria"), category_);
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setPlaceholderText(appText("Facoltativa"));
    note_->setAccessibleName(appText("Nota"));
    form->addRow(appText("Nota"), note_);
    column->addLayout(form);

    messageRow_ = new QWidget(this);
    messageRow_->setObjectName(QStringLiteral("messageRow"));
    auto* message = new QHBoxLayout(messageRow_);
    message->setContentsMargins(0, 0, 0, 0);
    message->setSpacing(4);
    messageSymbol_ = new SymbolView(QStringLiteral("xmark.octagon"), captionSymbolSize, std::nullopt, messageRow_);
    messageText_ = new PlainLabel({}, TextStyle::caption, messageRow_);
    messageText_->setObjectName(QStringLiteral("message"));
    // The form's width is fixed, so a long failure text has to grow downwards.
    messageText_->setWordWrap(true);
    message->addWidget(messageSymbol_, 0, Qt::AlignTop);
    message->addWidget(messageText_, 1);
    // A hidden row takes no room in the column, so the form stays compact until there is an
    // outcome to show.
    messageRow_->hide();
    column->addWidget(messageRow_);
}

void QuickAddView::buildButtons()
{
    auto* row = new QHBoxLayout;
    openButton_ = new QPushButton(appText("Apri Orvanta"), this);
    openButton_->setObjectName(QStringLiteral("openMainWindow"));
    openButton_->setAccessibleName(appText("Apri Orvanta"));
    openButton_->setFlat(true);
    // An auto-default button takes Return as its own click; with that off, Return while the focus
    // is here adds the entry instead of opening the main window.
    openButton_->setAutoDefault(false);
    connect(openButton_, &QPushButton::clicked, this, &QuickAddView::openMainWindow);
    addButton_ = new ProminentButton(appText("Aggiungi"), this);
    addButton_->setObjectName(QStringLiteral("add"));
    addButton_->setAccessibleName(appText("Aggiungi"));
    addButton_->setAutoDefault(false);
    connect(addButton_, &QPushButton::clicked, this, &QuickAddView::submit);
    row->addWidget(openButton_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(addButton_, 0, Qt::AlignVCenter);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// The kind, the typed texts and the last message survive the change of book. The model is kept as
// a pointer, so it must live as long as the form uses it.
void QuickAddView::setModel(LedgerViewModel& model)
{
    model_ = &model;
    rebind();
}

void QuickAddView::rebind()
{
    // Without this the previous book would go on refreshing the form, and binding the same model
    // twice would double each update. On the first call the handles are empty and disconnect just
    // returns false.
    for (QMetaObject::Connection* connection : {&ledgerWatch_, &monthWatch_, &accountWatch_})
        disconnect(*connection);
    LedgerViewModel& model = *model_;
    ledgerWatch_ = connect(&model, &LedgerViewModel::ledgerRevisionChanged, this, [this] {
        fillCategories();
        updateBalance();
    });
    monthWatch_ = connect(&model, &LedgerViewModel::selectedMonthChanged, this, &QuickAddView::updateBalance);
    accountWatch_ = connect(&model, &LedgerViewModel::selectedAccountIDChanged, this, &QuickAddView::updateBalance);
    fillCategories();
    updateBalance();
    updateProfileLine();
}

void QuickAddView::setKind(TransactionKind kind)
{
    // The control is set first so that it agrees with kind_ also when the call comes from code.
    // Should its signal call back in here, the inner call does the work and the outer one stops at
    // the comparison below: from expense to income, the categories are reset once.
    kindControl_->setCurrentKey(kind == TransactionKind::income ? incomeKey : expenseKey);
    if (kind_ == kind)
        return;
    kind_ = kind;
    resetCategory();
}

QString QuickAddView::categoryID() const
{
    // With no current entry currentData is an invalid variant, which turns into an empty string.
    return category_->currentData().toString();
}

void QuickAddView::fillCategories()
{
    // The chosen category stays while the book still has it for this kind.
    const QString chosen = categoryID();
    const std::vector<TransactionCategory> categories = model_->ledger().categories(kind_);
    // Most changes of the book leave the categories alone: the list is then kept as it is.
    bool same = category_->count() == static_cast<int>(categories.size());
    // Stops at the first difference. Id, name and symbol are all compared, so a renamed category
    // or one with a new symbol also causes a refill.
    for (int i = 0; same && i < category_->count(); ++i) {
        const TransactionCategory& category = categories[static_cast<std::size_t>(i)];
        same = category_->itemData(i).toString() == QString::fromStdString(category.id)
            && category_->itemText(i) == QString::fromStdString(category.name)
            && category_->itemData(i, symbolRole).toString() == QString::fromStdString(category.symbol);
    }
    if (same)
        return;
    // Clearing and refilling move the current index several times; blocked, nobody listening to
    // the list sees those passing states.
    const QSignalBlocker quiet(category_);
    category_->clear();
    for (const TransactionCategory& category : categories) {
        category_->addItem(icons::symbolIcon(QString::fromStdString(category.symbol)),
            QString::fromStdString(category.name), QString::fromStdString(category.id));
        category_->setItemData(category_->count() - 1, QString::fromStdString(category.symbol), symbolRole);
    }
    // With a choice at the third of five entries, the refill finds its id wherever it now stands.
    // If it is gone findData gives -1 and the first entry is taken; on an empty list
    // setCurrentIndex(0) leaves no selection.
    const int index = category_->findData(chosen);
    category_->setCurrentIndex(index >= 0 ? index : 0);
}

void QuickAddView::resetCategory()
{
    // Returns early when the list is already right, leaving the old choice in place, so the index
    // has to be set here as well.
    fillCategories();
    category_->setCurrentIndex(category_->count() > 0 ? 0 : -1);
}

void QuickAddView::updateBalance()
{
    // Income less expenses, so 1200 in and 1500 out gives -300.
    const PeriodTotals& totals = model_->monthTotals();
    balance_->setText(appText("Saldo del mese %@", {textArg(fmt::euro(totals.income - totals.expenses))}));
}

// Runs from rebind alone, so the line shows the profile as it was when the model was handed over.
// Without a profile both the symbol and the name are hidden.
void QuickAddView::updateProfileLine()
{
    const std::optional<ManagedProfile>& profile = model_->profile();
    profileName_->setText(profile ? QString::fromStdString(profile->displayName()) : QString());
    profileName_->setVisible(profile.has_value());
    profileSymbol_->setVisible(profile.has_value());
}

void QuickAddView::submit()
{
    // The amount goes over as typed: reading and checking it is left to the model, and a returned
    // text is the reason it refused.
    const std::optional<QString> failure = model_->quickAdd(
        kind_, amount_->text().toStdString(), categoryID().toStdString(), note_->text().toStdString());
    if (failure) {
        // The fields keep their contents after a failure, so the entry can be corrected and sent
        // again.
        message_ = Message {*failure, true};
    } else {
        message_ = Message {appText("Aggiunto ai movimenti di oggi."), false};
        // Only the amount and the note are emptied; kind and category stay for another entry of
        // the same sort.
        amount_->clear();
        note_->clear();
        amount_->setFocus(Qt::OtherFocusReason);
    }
    showMessage();
}

void QuickAddView::showMessage()
{
    if (!message_) {
        messageRow_->hide();
        return;
    }
    const ThemePalette& palette = themePalette();
    const QColor tint = message_->isError ? palette.expense.color() : palette.income.color();
    messageSymbol_->setSymbol(
        message_->isError ? QStringLiteral("xmark.octagon") : QStringLiteral("checkmark.circle.fill"));
    messageSymbol_->setTint(tint);
    // Starts from the label's own palette so that only the text colour changes. The palette event
    // this causes goes to the label and not to the form, so changeEvent does not call back in
    // here.
    QPalette colors = messageText_->palette();
    colors.setColor(QPalette::WindowText, tint);
    messageText_->setPalette(colors);
    messageText_->setText(message_->text);
    messageRow_->setAccessibleName(message_->text);
    messageRow_->show();
}

void QuickAddView::openMainWindow()
{
    // The top-level window around the form, or the form itself when it has no parent window.
    QWidget* own = window();
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(candidate);
        if (!main || candidate == own || candidate->windowType() == Qt::Popup)
            continue;
        // A main window that exists but is hidden does not count; if there is no other, a new one
        // is asked for.
        if (!candidate->isVisible() && !candidate->isMinimized())
            continue;
        // Settings windows are recognised by their object name alone: "appSettings" would be
        // passed over.
        if (candidate->objectName().contains(QStringLiteral("settings"), Qt::CaseInsensitive))
            continue;
        // Raising and activating would not bring a minimised window back by themselves.
        if (candidate->isMinimized())
            candidate->showNormal();
        candidate->raise();
        candidate->activateWindow();
        // The popup holding the form closes once the main window has been brought up; a form that
        // is its own window stays.
        if (own != this && own->windowType() == Qt::Popup)
            own->close();
        return;
    }
    // Calling an empty std::function would throw.
    if (openNewMainWindow_)
        openNewMainWindow_();
    if (own != this && own->windowType() == Qt::Popup)
        own->close();
}

void QuickAddView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A held key is one press.
        if (!event->isAutoRepeat())
            submit();
        // Repeats are accepted too, or they would travel on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Each showing starts at the first category of the current kind with the cursor in the amount;
// typed texts and the last message are left as they were.
void QuickAddView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resetCategory();
    amount_->setFocus(Qt::OtherFocusReason);
}

void QuickAddView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The message's colour is stored in its label and symbol, so it must be worked out again when
    // the theme changes. Before the first submit there is no message, hence nothing to redraw.
    if (event->type() == QEvent::PaletteChange && message_)
        showMessage();
}

} // namespace orvanta::ui
