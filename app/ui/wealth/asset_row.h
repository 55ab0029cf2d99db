#pragma once
// One asset of the wealth page: its symbol and name, the day of its last valuation ("al …", only when it
// has one), its latest value, and the buttons "Aggiorna valore…", edit and delete. Deleting takes effect
// at once, without a question.

#include "core/asset.h"

#include <QWidget>

class QPushButton;
class QToolButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class ElidedLabel;
class PlainLabel;
class SecondaryLabel;
class SymbolView;

class AssetRow : public QWidget {
    Q_OBJECT
public:
    AssetRow(LedgerViewModel& model, const Asset& asset, QWidget* parent = nullptr);

    const Asset& asset() const { return asset_; }
    void setAsset(const Asset& asset);

    ElidedLabel* nameLabel() const { return name_; }
    SecondaryLabel* dateLabel() const { return date_; }
    PlainLabel* valueLabel() const { return value_; }
    QPushButton* valuateButton() const { return valuate_; }
    QToolButton* editButton() const { return edit_; }
    QToolButton* deleteButton() const { return delete_; }

Q_SIGNALS:
    void valuateRequested(const Asset& asset);
    void editRequested(const Asset& asset);

private:
    LedgerViewModel& model_;
    Asset asset_;
    SymbolView* symbol_;
    ElidedLabel* name_;
    SecondaryLabel* date_;
    PlainLabel* value_;
    QPushButton* valuate_;
    QToolButton* edit_;
    QToolButton* delete_;
};

} // namespace orvanta::ui
