/*
 * Builds a two-row form over its own copy of a rule draft. Typing in the text field and picking a
 * category write straight into draft_, and save() builds the rule from that copy, not from the
 * widgets. The model answers with an optional message: none closes the sheet, while a message goes
 * to the scaffold's refusal label and leaves the sheet open for another try.
 */
#include "app/ui/organisation/rule_editor.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/organisation/editor_parts.h"
#include "app/ui/widgets/fitted_combo_box.h"
#include "app/ui/widgets/grouped_form_section.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

namespace orvanta::ui {

RuleEditor::RuleEditor(LedgerViewModel& model, const CategoryRuleDraft& draft, QWidget* parent)
    : SheetScaffold(draft.isNew ? appText("Nuova regola") : appText("Modifica"),
        draft.isNew ? appText("Crea") : appText("Salva"), parent, sheetWidth)
    , model_(model)
    , draft_(draft)
    , pattern_(new QLineEdit(QString::fromStdString(draft.pattern)))
    , category_(new FittedComboBox)
{
    setObjectName(QStringLiteral("ruleEditor"));

    GroupedFormSection* section = addSection({},
        appText("Maiuscole e accenti non contano. La regola vale per i movimenti dello stesso tipo della categoria."));
    pattern_->setObjectName(QStringLiteral("patternField"));
    pattern_->setPlaceholderText(appText("Per esempio esselunga"));
    section->addRow(appText("Se la descrizione contiene"), pattern_);
    // The field got its text in its constructor, before this connection, so opening the sheet does
    // not write to the draft.
    connect(
        pattern_, &QLineEdit::textChanged, this, [this](const QString& text) { draft_.pattern = text.toStdString(); });
    category_->setObjectName(QStringLiteral("categoryPicker"));
    section->addRow(appText("La categoria è"), category_);
    fillCategories();
    // activated fires on a user's pick, not when code sets the index, so filling the picker leaves
    // draft_.categoryID alone. An id the ledger no longer has therefore stays in the draft until
    // another category is picked.
    connect(category_, &QComboBox::activated, this,
        [this](int index) { draft_.categoryID = category_->itemData(index).toString().toStdString(); });
    placeRefusalIn(section);

    connect(this, &SheetScaffold::confirmRequested, this, &RuleEditor::save);
    pattern_->setFocus();
}

void RuleEditor::fillCategories()
{
    // The picker is the parent because setModel() does not take ownership.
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
            // Qt::UserRole is the default role of both itemData() and findData(), so the pick
            // handler and the initial selection read the same id.
            item->setData(QString::fromStdString(category.id), Qt::UserRole);
            items->appendRow(item);
        }
    };
    addGroup(appText("Uscite"), TransactionKind::expense);
    addGroup(appText("Entrate"), TransactionKind::income);
    // Setting a model can make the box select an enabled row by itself, so the draft's index has
    // to be set after it; findData() gives -1 for an unknown id.
    category_->setModel(items);
    // A category the book no longer has shows no choice.
    category_->setCurrentIndex(category_->findData(QString::fromStdString(draft_.categoryID)));
}

void RuleEditor::save()
{
    // The draft's id goes along unchanged, and error_ is overwritten on each try, so a success
    // also clears an earlier message.
    error_ = model_.saveRule(CategoryRule {draft_.id, draft_.pattern, draft_.categoryID});
    if (!error_) {
        accept();
        return;
    }
    setRefusal(*error_);
}

QLabel* RuleEditor::errorLabel() const
{
    return refusalLabelOf(this);
}

} // namespace orvanta::ui
