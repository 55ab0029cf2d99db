#include "app/ui/organisation/account_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/sheet_buttons.h"
#include "core/accounts.h"
#include "core/core_error.h"
#include "core/statement_import.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr int sideMargin = 14;

QStringList accountSymbols()
{
    QStringList list;
    for (const std::string& symbol : Account::symbols())
        list << QString::fromStdString(symbol);
    return list;
}

// Spaces and tabs only: the amount fields take nothing else off their ends.
QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

QLineEdit* field(const QString& text, const QString& placeholder, const char* name)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

AccountEditor::AccountEditor(LedgerViewModel& model, const AccountDraft& draft, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , draft_(draft)
    , name_(field(QString::fromStdString(draft.name), appText("Per esempio Carta di credito"), "nameField"))
    , opening_(field(draft.openingText, appText("0,00"), "openingField"))
    , threshold_(field(draft.thresholdText, appText("Nessun avviso"), "thresholdField"))
    , grid_(new SymbolGrid(accountSymbols()))
    , errorLabel_(new SecondaryLabel({}, TextStyle::caption))
{
    const bool isNew = !draft_.existingID;
    setObjectName(QStringLiteral("accountEditor"));
    setWindowTitle(isNew ? appText("Nuovo conto") : appText("Modifica"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* main = new GroupedFormSection({},
        appText("Il saldo del conto prima del primo movimento registrato qui. Per una carta di credito con un "
                "debito, scrivilo con il meno."));
    main->addRow(appText("Nome"), name_);
    main->addRow(appText("Saldo iniziale (€)"), opening_);
    main->addRow(appText("Avvisami se il saldo scende sotto (€)"), threshold_);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text.toStdString(); });
    connect(opening_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.openingText = text; });
    connect(threshold_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.thresholdText = text; });
    errorLabel_->setObjectName(QStringLiteral("errorLabel"));
    errorLabel_->setWordWrap(true);
    GroupedFormRow* errorRow = main->addRow(errorLabel_);
    errorRow->setObjectName(QStringLiteral("errorRow"));
    errorRow->hide();

    auto* symbols = new GroupedFormSection(appText("Simbolo"));
    grid_->setObjectName(QStringLiteral("symbolGrid"));
    grid_->setAccessibleName(appText("Simbolo"));
    grid_->setSelection(QString::fromStdString(draft_.symbol));
    connect(grid_, &SymbolGrid::selectionChanged, this,
        [this](const QString& symbol) { draft_.symbol = symbol.toStdString(); });
    auto* centred = new QWidget;
    auto* across = new QHBoxLayout(centred);
    across->setContentsMargins(0, 0, 0, 0);
    across->addStretch(1);
    across->addWidget(grid_);
    across->addStretch(1);
    symbols->addRow(centred);

    const SheetButtons sheetButtons = makeSheetButtons(this, isNew ? appText("Crea") : appText("Salva"));
    QDialogButtonBox* buttons = sheetButtons.box;
    cancel_ = sheetButtons.cancel;
    confirm_ = sheetButtons.confirm;
    connect(confirm_, &QPushButton::clicked, this, &AccountEditor::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 18, sideMargin, 14);
    column->setSpacing(18);
    column->addWidget(main);
    column->addWidget(symbols);
    column->addStretch(1);
    column->addWidget(buttons);
    setTabOrder(name_, opening_);
    setTabOrder(opening_, threshold_);
    setTabOrder(threshold_, grid_);
    name_->setFocus();
}

void AccountEditor::save()
{
    error_ = store();
    if (!error_) {
        accept();
        return;
    }
    showError();
}

std::optional<QString> AccountEditor::store()
{
    Decimal opening(0);
    if (const QString text = trimmedOfSpacesAndTabs(draft_.openingText); !text.isEmpty()) {
        const std::optional<Decimal> parsed = parseSignedAmount(text.toStdString());
        if (!parsed)
            return appText("Scrivi il saldo come importo, per esempio 1.250,00 o -300.");
        opening = *parsed;
    }
    std::optional<Decimal> threshold;
    if (const QString text = trimmedOfSpacesAndTabs(draft_.thresholdText); !text.isEmpty()) {
        threshold = parseSignedAmount(text.toStdString());
        if (!threshold)
            return appText("Scrivi la soglia come importo, per esempio 200.");
    }
    Ledger copy = model_.ledger();
    try {
        if (draft_.existingID) {
            updateAccount(copy, Account {*draft_.existingID, draft_.name, draft_.symbol, opening, threshold});
        } else {
            // The add takes no threshold: the update right after it stores it, in the same save.
            const Account made = addAccount(copy, draft_.name, draft_.symbol, opening);
            updateAccount(copy, Account {made.id, made.name, draft_.symbol, opening, threshold});
        }
    } catch (const CoreError& error) {
        return QString::fromUtf8(error.description());
    }
    model_.setLedger(std::move(copy));
    model_.save();
    return std::nullopt;
}

void AccountEditor::showError()
{
    errorLabel_->setText(*error_);
    if (QWidget* row = errorLabel_->parentWidget())
        row->show();
}

void AccountEditor::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

} // namespace orvanta::ui
