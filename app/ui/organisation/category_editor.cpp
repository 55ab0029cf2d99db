#include "app/ui/organisation/category_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/segmented_control.h"
#include "app/ui/widgets/sheet_buttons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// The grid (372) and the rows' own margins fill the sheet's width.
constexpr int sideMargin = 14;

QStringList categorySymbols()
{
    QStringList list;
    for (const std::string& symbol : TransactionCategory::symbols())
        list << QString::fromStdString(symbol);
    return list;
}

} // namespace

CategoryEditor::CategoryEditor(LedgerViewModel& model, const CategoryDraft& draft, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , draft_(draft)
    , name_(new QLineEdit)
    , grid_(new SymbolGrid(categorySymbols()))
    , errorLabel_(new SecondaryLabel({}, TextStyle::caption))
{
    const bool isNew = !draft_.existingID;
    setObjectName(QStringLiteral("categoryEditor"));
    setWindowTitle(isNew ? appText("Nuova categoria") : appText("Modifica"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* main = new GroupedFormSection;
    name_->setObjectName(QStringLiteral("nameField"));
    name_->setText(QString::fromStdString(draft_.name));
    main->addRow(appText("Nome"), name_);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text.toStdString(); });
    if (isNew) {
        kind_ = new SegmentedControl(
            {{QStringLiteral("expense"), appText("Uscita")}, {QStringLiteral("income"), appText("Entrata")}});
        kind_->setObjectName(QStringLiteral("kindControl"));
        kind_->setAccessibleName(appText("Tipo"));
        kind_->setCurrentIndex(draft_.kind == TransactionKind::income ? 1 : 0);
        connect(kind_, &SegmentedControl::currentIndexChanged, this,
            [this](int index) { draft_.kind = index == 1 ? TransactionKind::income : TransactionKind::expense; });
        main->addRow(appText("Tipo"), kind_);
    }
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
    // The sheet closes only once the model has stored the category.
    connect(confirm_, &QPushButton::clicked, this, &CategoryEditor::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 18, sideMargin, 14);
    column->setSpacing(18);
    column->addWidget(main);
    column->addWidget(symbols);
    column->addStretch(1);
    column->addWidget(buttons);
    setTabOrder(name_, kind_ ? static_cast<QWidget*>(kind_) : grid_);
    if (kind_)
        setTabOrder(kind_, grid_);
    name_->setFocus();
}

void CategoryEditor::save()
{
    if (draft_.existingID)
        error_ = model_.renameCustomCategory(*draft_.existingID, draft_.name, draft_.symbol);
    else
        error_ = model_.addCustomCategory(draft_.name, draft_.symbol, draft_.kind);
    if (!error_) {
        accept();
        return;
    }
    errorLabel_->setText(*error_);
    if (QWidget* row = errorLabel_->parentWidget())
        row->show();
}

void CategoryEditor::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

} // namespace orvanta::ui
