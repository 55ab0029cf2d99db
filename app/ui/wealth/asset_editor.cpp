/*
 * Shows a sheet for creating or changing an asset and saves the result through the ledger model.
 * Each edit is copied into a draft as it happens, so saving reads the draft and not the widgets.
 * Saving yields either a refusal text, which keeps the sheet open, or nothing, which closes it.
 */
#include "app/ui/wealth/asset_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "core/amount_parser.h"

#include <QLabel>
#include <QLineEdit>

namespace orvanta::ui {

const QStringList& AssetEditor::assetSymbols()
{
    // Includes "car", the symbol a fresh draft starts with, so a new asset's preset is among the
    // grid's choices.
    static const QStringList symbols {QStringLiteral("car"), QStringLiteral("house"), QStringLiteral("building.2"),
        QStringLiteral("chart.line.uptrend.xyaxis"), QStringLiteral("bitcoinsign.circle"), QStringLiteral("banknote"),
        QStringLiteral("laptopcomputer"), QStringLiteral("bicycle"), QStringLiteral("sailboat"),
        QStringLiteral("airplane"), QStringLiteral("paintpalette"), QStringLiteral("gift")};
    return symbols;
}

AssetEditor::AssetEditor(LedgerViewModel& model, const AssetDraft& draft, QWidget* parent)
    : SheetScaffold(draft.isNew ? appText("Nuovo bene") : appText("Modifica"),
        draft.isNew ? appText("Crea") : appText("Salva"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
{
    setObjectName(QStringLiteral("assetEditor"));

    GroupedFormSection* main = addSection();
    name_ = new QLineEdit(draft_.name);
    name_->setObjectName(QStringLiteral("nameField"));
    name_->setPlaceholderText(appText("Per esempio Auto"));
    main->addRow(appText("Nome"), name_);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text; });
    // An existing asset gets no value field, and value_ must then stay null: the tab order below
    // tests it.
    if (draft_.isNew) {
        value_ = new QLineEdit(draft_.valueText);
        value_->setObjectName(QStringLiteral("valueField"));
        value_->setPlaceholderText(appText("15.000"));
        main->addRow(appText("Valore di oggi (€)"), value_);
        connect(value_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.valueText = text; });
    }
    placeRefusalIn(main);

    grid_ = new SymbolGrid(assetSymbols());
    grid_->setObjectName(QStringLiteral("symbolGrid"));
    grid_->setAccessibleName(appText("Simbolo"));
    // Selected before the signal is connected, so the preset is not written back to the draft.
    grid_->setSelection(draft_.symbol);
    connect(grid_, &SymbolGrid::selectionChanged, this, [this](const QString& symbol) { draft_.symbol = symbol; });
    addSymbolGridRow(addSection(appText("Simbolo")), grid_);

    connect(this, &SheetScaffold::confirmRequested, this, &AssetEditor::save);
    if (value_)
        setTabOrder(name_, value_);
    // Tab goes name, value, grid for a new asset and name, grid for an existing one.
    setTabOrder(value_ ? value_ : name_, grid_);
    name_->setFocus();
}

void AssetEditor::save()
{
    error_ = store();
    if (!error_) {
        accept();
        return;
    }
    setRefusal(error_);
}

QLabel* AssetEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

// Returns the refusal to show, or nullopt once the asset is stored.
std::optional<QString> AssetEditor::store()
{
    // Works on a copy, so a refused attempt leaves the draft as it was for the next one.
    std::vector<Asset::Valuation> valuations = draft_.valuations;
    if (draft_.isNew) {
        const std::optional<Decimal> value = AmountParser::parse(draft_.valueText.toStdString());
        if (!value)
            return appText("Scrivi il valore, per esempio 12.000.");
        // A new asset starts with exactly one valuation, dated noon of the current day in the
        // model's calendar.
        valuations = {{model_.calendar().noonOfDay(model_.now()), *value}};
    }
    // The draft's id is reused on every attempt, and the model can still refuse the asset here.
    return model_.saveAsset(
        Asset(draft_.id, draft_.name.toStdString(), draft_.symbol.toStdString(), std::move(valuations)));
}

} // namespace orvanta::ui
