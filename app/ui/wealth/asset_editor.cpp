#include "app/ui/wealth/asset_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/sheet_buttons.h"
#include "core/amount_parser.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr int sideMargin = 14;

} // namespace

const QStringList& AssetEditor::assetSymbols()
{
    static const QStringList symbols {QStringLiteral("car"), QStringLiteral("house"), QStringLiteral("building.2"),
        QStringLiteral("chart.line.uptrend.xyaxis"), QStringLiteral("bitcoinsign.circle"), QStringLiteral("banknote"),
        QStringLiteral("laptopcomputer"), QStringLiteral("bicycle"), QStringLiteral("sailboat"),
        QStringLiteral("airplane"), QStringLiteral("paintpalette"), QStringLiteral("gift")};
    return symbols;
}

AssetEditor::AssetEditor(LedgerViewModel& model, const AssetDraft& draft, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , draft_(draft)
{
    setObjectName(QStringLiteral("assetEditor"));
    setWindowTitle(draft_.isNew ? appText("Nuovo bene") : appText("Modifica"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* main = new GroupedFormSection;
    name_ = new QLineEdit(draft_.name);
    name_->setObjectName(QStringLiteral("nameField"));
    name_->setPlaceholderText(appText("Per esempio Auto"));
    main->addRow(appText("Nome"), name_);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.name = text; });
    if (draft_.isNew) {
        value_ = new QLineEdit(draft_.valueText);
        value_->setObjectName(QStringLiteral("valueField"));
        value_->setPlaceholderText(appText("15.000"));
        main->addRow(appText("Valore di oggi (€)"), value_);
        connect(value_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.valueText = text; });
    }
    errorLabel_ = new SecondaryLabel({}, TextStyle::caption);
    errorLabel_->setObjectName(QStringLiteral("errorLabel"));
    errorLabel_->setWordWrap(true);
    errorRow_ = main->addRow(errorLabel_);
    errorRow_->setObjectName(QStringLiteral("errorRow"));
    errorRow_->hide();

    auto* symbols = new GroupedFormSection(appText("Simbolo"));
    grid_ = new SymbolGrid(assetSymbols());
    grid_->setObjectName(QStringLiteral("symbolGrid"));
    grid_->setAccessibleName(appText("Simbolo"));
    grid_->setSelection(draft_.symbol);
    connect(grid_, &SymbolGrid::selectionChanged, this, [this](const QString& symbol) { draft_.symbol = symbol; });
    auto* centred = new QWidget;
    auto* across = new QHBoxLayout(centred);
    across->setContentsMargins(0, 0, 0, 0);
    across->addStretch(1);
    across->addWidget(grid_);
    across->addStretch(1);
    symbols->addRow(centred);

    const SheetButtons sheetButtons = makeSheetButtons(this, draft_.isNew ? appText("Crea") : appText("Salva"));
    QDialogButtonBox* buttons = sheetButtons.box;
    cancel_ = sheetButtons.cancel;
    confirm_ = sheetButtons.confirm;
    connect(confirm_, &QPushButton::clicked, this, &AssetEditor::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 18, sideMargin, 14);
    column->setSpacing(18);
    column->addWidget(main);
    column->addWidget(symbols);
    column->addStretch(1);
    column->addWidget(buttons);
    if (value_)
        setTabOrder(name_, value_);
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
    errorLabel_->setText(*error_);
    errorRow_->show();
    adjustSize();
}

std::optional<QString> AssetEditor::store()
{
    std::vector<Asset::Valuation> valuations = draft_.valuations;
    if (draft_.isNew) {
        const std::optional<Decimal> value = AmountParser::parse(draft_.valueText.toStdString());
        if (!value)
            return appText("Scrivi il valore, per esempio 12.000.");
        valuations = {{model_.calendar().noonOfDay(model_.now()), *value}};
    }
    return model_.saveAsset(
        Asset(draft_.id, draft_.name.toStdString(), draft_.symbol.toStdString(), std::move(valuations)));
}

void AssetEditor::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

} // namespace orvanta::ui
