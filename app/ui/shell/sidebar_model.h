#pragma once
// The rows of the sidebar: the pages in four groups (the first without a header) and one row per saved
// search under the search page. It follows the open book: saved searches come and go with the book, and
// the alerts page carries the number of current smart alerts, counted once per turn of the event loop
// however many changes arrive in it.

#include "app/model/sidebar_item.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>
#include <vector>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SidebarModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class RowKind { header, page, savedSearch };
    enum Role {
        KindRole = Qt::UserRole + 1, // RowKind as int
        SymbolRole, // QString
        TintRole, // QColor
        BadgeRole, // int, 0 for none
    };

    explicit SidebarModel(QObject* parent = nullptr);

    // Follows another book (none: no rows).
    void setModel(LedgerViewModel* model);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    RowKind kind(int row) const { return rows_[static_cast<std::size_t>(row)].kind; }
    // The page of a page or saved-search row.
    SidebarItem item(int row) const { return rows_[static_cast<std::size_t>(row)].item; }
    // The row of a page; none for a saved search the book no longer holds.
    std::optional<int> row(const SidebarItem& item) const;
    // The number on the alerts row.
    int alertCount() const { return alertCount_; }
    // The symbol of saved-search rows.
    static QString savedSearchSymbol();

private:
    struct Row {
        RowKind kind;
        SidebarItem item;
        QString title;
        bool operator==(const Row& other) const = default;
    };
    std::vector<Row> makeRows() const;
    void rebuildRows();
    void recountAlerts();

    QPointer<LedgerViewModel> model_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<Row> rows_;
    int alertCount_ = 0;
    // Coalesces the recounts of one turn of the event loop.
    QTimer recount_;
    // The book announces each step of a change (one per deleted movement): the rows follow once per turn.
    QTimer rebuild_;
};

} // namespace orvanta::ui
