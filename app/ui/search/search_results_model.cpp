/*
 * Turns the movement behind a row into the text, alignment and tooltip that views and
 * accessibility ask for. data() first rejects bad indexes, then answers alignment without touching
 * the row, and only then reads the movement. Dates and categories also need the ledger model, for
 * its calendar and category lookup, so that model must outlive this one.
 */
#include "app/ui/search/search_results_model.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

SearchResultsModel::SearchResultsModel(LedgerViewModel& model, QObject* parent)
    : KeyedRows(parent)
    , model_(model)
{ }

int SearchResultsModel::columnCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no columns; Qt expects this of a table model.
    return parent.isValid() ? 0 : columnTotal;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    // Must come before row(): it stops indexes that are invalid, out of range, from another model
    // or below a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == amountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    const Transaction& t = row(index.row());
    if (role == Qt::ToolTipRole) {
        // The whole note, which the cell may have to elide; escaped, it never reads as markup.
        return index.column() == noteColumn && !t.note.view().empty()
            ? QVariant(plainToolTip(QString::fromUtf8(t.note.view())))
            : QVariant();
    }
    // Accessibility gets the same text as the display; other roles stay empty, so the view uses
    // its defaults.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case dateColumn:
        return fmt::abbreviatedDate(t.date, model_.calendar());
    case categoryColumn: {
        const TransactionCategory* category = model_.category(t);
        // A movement whose category isn't found still gets a readable label.
        return category ? QString::fromStdString(category->name) : appText("Senza categoria");
    }
    case noteColumn:
        return QString::fromUtf8(t.note.view());
    case amountColumn:
        // A transfer shows its plain amount; other movements show the signed one, with the sign
        // asked for even when positive.
        return t.isTransfer() ? fmt::euro(t.amount) : fmt::euro(t.signedAmount(), fmt::SignDisplay::always);
    default:
        return {};
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == amountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case dateColumn:
        return appText("Data");
    case categoryColumn:
        return appText("Categoria");
    case noteColumn:
        return appText("Nota");
    case amountColumn:
        return appText("Importo");
    default:
        return {};
    }
}

void SearchResultsModel::refreshCategories()
{
    // With no rows the last index would be row -1, which is invalid. With 10 rows the signal
    // covers rows 0 to 9 of this one column.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, categoryColumn), index(rowCount() - 1, categoryColumn));
}

} // namespace orvanta::ui
