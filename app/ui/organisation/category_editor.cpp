/*
 * Edits a private copy of a category draft and hands it to the model on confirmation. Every
 * control writes its change into the copy at once, so save reads the draft alone and never the
 * widgets. An existing id in the draft decides between renaming and adding. The model's answer
 * then either closes the sheet or appears in it as a refusal.
 */
#include "app/ui/organisation/category_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/segmented_control.h"

#include <QLabel>
#include <QLineEdit>

namespace orvanta::ui {

namespace {

QStringList categorySymbols()
{
    QStringList list;
    for (const std::string& symbol : TransactionCategory::symbols())
        list << QString::fromStdString(symbol);
    return list;
}

} // namespace

CategoryEditor::CategoryEditor(LedgerViewModel& model, const CategoryDraft& draft, QWidget* parent)
    : SheetScaffold(draft.existingID ? appText("Modifica") : appText("Nuova categoria"),
        draft.existingID ? appText("Salva") : appText("Crea"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
    , name_(new QLineEdit)
    , grid_(new SymbolGrid(categorySymbols()))
{
    const bool isNew = !draft_.existingID;
    setObjectName(QStringLiteral("categoryEditor"));

    GroupedFormSection* main = addSection();
    name_->setObjectName(QStringLiteral("nameField"));
    // Filled before the signal is connected, so the initial text is not written back into the
    // draft. The kind and the symbol below follow the same order.
    name_->setText(QString::fromStdString(draft_.name));
    main->addRow(appText("Nome"), name_);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text.toStdString(); });
    // The kind can be chosen only at creation, as renaming passes none to the model. For an
    // existing category kind_ stays null, and the tab order below has to allow for that.
    if (isNew) {
        kind_ = new SegmentedControl(
            {{QStringLiteral("expense"), appText("Uscita")}, {QStringLiteral("income"), appText("Entrata")}});
        kind_->setObjectName(QStringLiteral("kindControl"));
        kind_->setAccessibleName(appText("Tipo"));
        // The indexes follow the segments above, 0 for expense and 1 for income. Reordering the
        // segments means changing this line and the handler below.
        kind_->setCurrentIndex(draft_.kind == TransactionKind::income ? 1 : 0);
        connect(kind_, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { draft_.kind = index == 1 ? TransactionKind::income : TransactionKind::expense; });
        main->addRow(appText("Tipo"), kind_);
    }
    placeRefusalIn(main);

    grid_->setObjectName(QStringLiteral("symbolGrid"));
    grid_->setAccessibleName(appText("Simbolo"));
    grid_->setSelection(QString::fromStdString(draft_.symbol));
    connect(grid_, &SymbolGrid::selectionChanged, this,
        [this](const QString& symbol) { draft_.symbol = symbol.toStdString(); });
    addSymbolGridRow(addSection(appText("Simbolo")), grid_);

    // The sheet closes only once the model has stored the category.
    connect(this, &SheetScaffold::confirmRequested, this, &CategoryEditor::save);
    // Tab goes from name to kind to symbols, or straight from name to symbols without a kind
    // control. Qt needs both widgets in the same window, so this comes after the rows are added.
    setTabOrder(name_, kind_ ? static_cast<QWidget*>(kind_) : grid_);
    if (kind_)
        setTabOrder(kind_, grid_);
    name_->setFocus();
}

void CategoryEditor::save()
{
    // Each attempt overwrites error_, so a success after a refusal leaves no old message in it.
    if (draft_.existingID)
        error_ = model_.renameCustomCategory(*draft_.existingID, draft_.name, draft_.symbol);
    else
        error_ = model_.addCustomCategory(draft_.name, draft_.symbol, draft_.kind);
    if (!error_) {
        accept();
        return;
    }
    setRefusal(*error_);
}

QLabel* CategoryEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
