#pragma once
// Paints every cell of the movements list from the row's movement: date, category (or a transfer's
// two accounts), note with the recurring symbol, account, attachment count and amount. Nothing is a
// widget; a cell costs a few lookups and the texts it draws.

#include <QHash>
#include <QStyledItemDelegate>
#include <string>

// moc cannot read the standard library headers this one pulls in; it needs only the name.
#ifndef Q_MOC_RUN
#include "core/calendar.h"
#endif

namespace orvanta::ui {

class TransactionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row is this tall (the list uses uniform row heights).
    static int rowHeight(const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The date cell's text, as fmt::dayMonth gives it: ICU's formatting took a large part of a row's
    // paint, so each date's text is kept while the zone and the locale stay the same.
    QString dateText(Instant date, const Calendar& calendar) const;

private:
    mutable QHash<qint64, QString> dates_;
    mutable std::string datesZone_;
    mutable std::string datesLocale_;
};

} // namespace orvanta::ui
