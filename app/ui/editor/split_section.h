#pragma once
// The rows of the editor's "Dividi con" section: one toggle per person of the book, in its order, with
// the person's share beside the name while chosen, and "La tua parte" (the amount less every share)
// while someone is chosen and the amount is valid. Names are plain text. The section only shows: the
// editor splits the amount.

#include "core/decimal.h"
#include "core/shared_expense.h"

#include <QWidget>
#include <optional>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace orvanta::ui {

class PlainLabel;
class RowList;
class SecondaryLabel;

class SplitSection : public QWidget {
    Q_OBJECT
public:
    // `page`: the sheet, which keeps the keyboard when a person's row goes.
    explicit SplitSection(QWidget& page, QWidget* parent = nullptr);

    // `total`: the euro amount when it is valid.
    void showShares(
        const std::vector<Person>& people, const std::vector<PersonShare>& shares, std::optional<Decimal> total);

    QCheckBox* toggle(const Uuid& personID) const;
    // The share shown beside a chosen person ("33,33 €"); empty while not chosen.
    QString shownShare(const Uuid& personID) const;
    // "La tua parte"'s value, empty while hidden.
    QString ownShare() const;

Q_SIGNALS:
    void shareToggled(const Uuid& personID, bool on);

private:
    struct Row {
        Uuid personID;
        QWidget* row;
        QCheckBox* toggle;
        SecondaryLabel* share;
    };
    void rebuild(const std::vector<Person>& people);
    Row makeRow(const Person& person);

    QVBoxLayout* rows_;
    std::vector<Person> people_;
    std::vector<Row> shown_;
    RowList* rowList_ = nullptr;
    QWidget* ownRow_;
    PlainLabel* ownValue_;
};

} // namespace orvanta::ui
