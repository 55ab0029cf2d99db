#pragma once
// The summary row's layout: the tiles side by side at equal widths, all as tall as the tallest. When the
// row is too narrow for every tile to show its whole figure, the tiles go two to a row, and one to a
// row below that, so an amount is never cut. Its height follows its width.

#include <QLayout>
#include <QList>

namespace orvanta::ui {

class TileRowLayout : public QLayout {
    Q_OBJECT
public:
    explicit TileRowLayout(int spacing, QWidget* parent = nullptr);
    ~TileRowLayout() override;

    // Tiles per row at this width.
    int columnCount(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    QList<QLayoutItem*> visibleItems() const;
    int widestMinimum() const;
    int layoutItems(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
};

} // namespace orvanta::ui
