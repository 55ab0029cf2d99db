#include "app/ui/organisation/rule_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/sheet_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr int sideMargin = 14;

} // namespace

RuleEditor::RuleEditor(LedgerViewModel& model, const CategoryRuleDraft& draft, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , draft_(draft)
    , pattern_(new QLineEdit(QString::fromStdString(draft.pattern)))
    , category_(new QComboBox)
    , errorLabel_(new SecondaryLabel({}, TextStyle::caption))
{
    setObjectName(QStringLiteral("ruleEditor"));
    setWindowTitle(draft_.isNew ? appText("Nuova regola") : appText("Modifica"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* section = new GroupedFormSection({},
        appText("Maiuscole e accenti non contano. La regola vale per i movimenti dello stesso tipo della categoria."));
    pattern_->setObjectName(QStringLiteral("patternField"));
    pattern_->setPlaceholderText(appText("Per esempio esselunga"));
    section->addRow(appText("Se la descrizione contiene"), pattern_);
    connect(
        pattern_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.pattern = text.toStdString(); });
    category_->setObjectName(QStringLiteral("categoryPicker"));
    category_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    section->addRow(appText("La categoria è"), category_);
    fillCategories();
    connect(category_, &QComboBox::activated, this,
        [this](int index) { draft_.categoryID = category_->itemData(index).toString().toStdString(); });
    errorLabel_->setObjectName(QStringLiteral("errorLabel"));
    errorLabel_->setWordWrap(true);
    GroupedFormRow* errorRow = section->addRow(errorLabel_);
    errorRow->setObjectName(QStringLiteral("errorRow"));
    errorRow->hide();

    const SheetButtons sheetButtons = makeSheetButtons(this, draft_.isNew ? appText("Crea") : appText("Salva"));
    QDialogButtonBox* buttons = sheetButtons.box;
    cancel_ = sheetButtons.cancel;
    confirm_ = sheetButtons.confirm;
    connect(confirm_, &QPushButton::clicked, this, &RuleEditor::save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 18, sideMargin, 14);
    column->setSpacing(18);
    column->addWidget(section);
    column->addStretch(1);
    column->addWidget(buttons);
    pattern_->setFocus();
}

void RuleEditor::fillCategories()
{
    auto* items = new QStandardItemModel(category_);
    const QFont headerFont = withWeight(textStyleFont(TextStyle::caption, font()), QFont::DemiBold);
    const auto addGroup = [&](const QString& title, TransactionKind kind) {
        auto* header = new QStandardItem(title);
        // A heading: neither chosen nor reached by the keyboard.
        header->setFlags(Qt::NoItemFlags);
        header->setFont(headerFont);
        items->appendRow(header);
        for (const TransactionCategory& category : model_.ledger().categories(kind)) {
            auto* item = new QStandardItem(
                icons::symbolIcon(QString::fromStdString(category.symbol)), QString::fromStdString(category.name));
            item->setData(QString::fromStdString(category.id), Qt::UserRole);
            items->appendRow(item);
        }
    };
    addGroup(appText("Uscite"), TransactionKind::expense);
    addGroup(appText("Entrate"), TransactionKind::income);
    category_->setModel(items);
    // A category the book no longer has shows no choice.
    category_->setCurrentIndex(category_->findData(QString::fromStdString(draft_.categoryID)));
}

void RuleEditor::save()
{
    error_ = model_.saveRule(CategoryRule {draft_.id, draft_.pattern, draft_.categoryID});
    if (!error_) {
        accept();
        return;
    }
    errorLabel_->setText(*error_);
    if (QWidget* row = errorLabel_->parentWidget())
        row->show();
    adjustSize();
}

void RuleEditor::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

} // namespace orvanta::ui
