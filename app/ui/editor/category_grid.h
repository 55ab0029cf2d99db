#pragma once
// The editor's category grid: one checkable tile per category, in the order given, in adaptive columns
// at least 132 points wide, 6 points apart; the tiles of a row share its height. The tile whose
// category id equals the selection is chosen. One tile is a tab stop (the chosen one, else the first);
// the arrow keys move the choice through the grid like a group of radio buttons.

#include "core/transaction_category.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace orvanta::ui {

class AdaptiveGridLayout;
class CategoryTile;

class CategoryGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal minimumColumnWidth = 132;
    static constexpr qreal gap = 6;

    explicit CategoryGrid(QWidget* parent = nullptr);

    // Tiles are made again only when the categories differ from those shown.
    void setCategories(const std::vector<TransactionCategory>& categories);
    void setTint(const QColor& tint);
    void setSelection(const QString& categoryID);
    const QString& selection() const { return selection_; }

    const std::vector<CategoryTile*>& tiles() const { return tiles_; }
    CategoryTile* tile(const QString& categoryID) const;
    int columnCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // The user chose a tile.
    void selectionChanged(const QString& categoryID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(CategoryTile* tile);
    void showSelection();

    AdaptiveGridLayout* grid_;
    std::vector<TransactionCategory> categories_;
    std::vector<CategoryTile*> tiles_;
    QString selection_;
    QColor tint_;
};

} // namespace orvanta::ui
