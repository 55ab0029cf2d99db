/*
 * Edits a draft of an account and turns it into a change of the book when confirmed. Each field
 * writes its text into draft_ as it changes, and store() reads only the draft, never the widgets.
 * It parses the amounts, works on a copy of the ledger and gives that to the model only if every
 * step succeeded; otherwise the message it returns goes through error_ to the sheet.
 */
#include "app/ui/organisation/account_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "core/accounts.h"
#include "core/core_error.h"
#include "core/statement_import.h"

#include <QLabel>
#include <QLineEdit>

namespace orvanta::ui {

namespace {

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
    // The text kept is [first, last). A text of blanks alone ends with first equal to last and
    // gives an empty string, which store() takes as a field left empty.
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
    : SheetScaffold(draft.existingID ? appText("Modifica") : appText("Nuovo conto"),
        draft.existingID ? appText("Salva") : appText("Crea"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
    , name_(field(QString::fromStdString(draft.name), appText("Per esempio Carta di credito"), "nameField"))
    , opening_(field(draft.openingText, appText("0,00"), "openingField"))
    , threshold_(field(draft.thresholdText, appText("Nessun avviso"), "thresholdField"))
    , grid_(new SymbolGrid(accountSymbols()))
{
    setObjectName(QStringLiteral("accountEditor"));

    GroupedFormSection* main = addSection({},
        appText("Il saldo del conto prima del primo movimento registrato qui. Per una carta di credito con un "
                "debito, scrivilo con il meno."));
    main->addRow(appText("Nome"), name_);
    main->addRow(appText("Saldo iniziale (€)"), opening_);
    main->addRow(appText("Avvisami se il saldo scende sotto (€)"), threshold_);
    // Connected after the fields got their first texts, so only later changes write to the draft,
    // which already holds the first ones.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text.toStdString(); });
    connect(opening_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.openingText = text; });
    connect(threshold_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.thresholdText = text; });
    placeRefusalIn(main);

    grid_->setObjectName(QStringLiteral("symbolGrid"));
    grid_->setAccessibleName(appText("Simbolo"));
    // Set before the connection below, so the opening choice is not reported back as a change.
    grid_->setSelection(QString::fromStdString(draft_.symbol));
    connect(grid_, &SymbolGrid::selectionChanged, this,
        [this](const QString& symbol) { draft_.symbol = symbol.toStdString(); });
    addSymbolGridRow(addSection(appText("Simbolo")), grid_);

    connect(this, &SheetScaffold::confirmRequested, this, &AccountEditor::save);
    // Each call puts the second widget right after the first, so the three must run in this order
    // to chain name, opening balance, threshold and grid.
    setTabOrder(name_, opening_);
    setTabOrder(opening_, threshold_);
    setTabOrder(threshold_, grid_);
    name_->setFocus();
}

void AccountEditor::save()
{
    // Replaced at each attempt, so a success after a refusal leaves no old message in error().
    error_ = store();
    if (!error_) {
        accept();
        return;
    }
    showError();
}

std::optional<QString> AccountEditor::store()
{
    // An empty field means a balance of zero, not a refusal.
    Decimal opening(0);
    if (const QString text = trimmedOfSpacesAndTabs(draft_.openingText); !text.isEmpty()) {
        const std::optional<Decimal> parsed = parseSignedAmount(text.toStdString());
        if (!parsed)
            return appText("Scrivi il saldo come importo, per esempio 1.250,00 o -300.");
        opening = *parsed;
    }
    // Empty and zero differ here: no text leaves the threshold unset, while a parsed 0 is a
    // threshold of zero.
    std::optional<Decimal> threshold;
    if (const QString text = trimmedOfSpacesAndTabs(draft_.thresholdText); !text.isEmpty()) {
        threshold = parseSignedAmount(text.toStdString());
        if (!threshold)
            return appText("Scrivi la soglia come importo, per esempio 200.");
    }
    // The operations work on a copy because the second of them can throw after the first has
    // changed the book; the model's own ledger is then still as it was.
    Ledger copy = model_.ledger();
    try {
        if (draft_.existingID) {
            updateAccount(copy, Account {*draft_.existingID, draft_.name, draft_.symbol, opening, threshold});
        } else {
            // The add takes no threshold: the update right after it stores it, in the same save.
            const Account made = addAccount(copy, draft_.name, draft_.symbol, opening);
            // The id and name come from the account just made, so the update finds it and keeps
            // the name as the core stored it.
            updateAccount(copy, Account {made.id, made.name, draft_.symbol, opening, threshold});
        }
    } catch (const CoreError& error) {
        // Only the core's own refusals become a message under the fields; other exceptions pass
        // through.
        return QString::fromUtf8(error.description());
    }
    // The model must hold the new book before save() is called on it.
    model_.setLedger(std::move(copy));
    model_.save();
    return std::nullopt;
}

void AccountEditor::showError()
{
    // Needs error_ set: save() calls this only after store() returned a message.
    setRefusal(*error_);
}

QLabel* AccountEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
