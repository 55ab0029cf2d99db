#pragma once
// A grid of adaptive columns: as many columns as fit, each at least `minimumColumnWidth` wide (and at
// most `maximumColumnWidth` when given), items stretched to the column width and centred in their
// cells. Its height follows its width, so it can sit in any layout.

#include <QLayout>
#include <QList>
#include <optional>

namespace orvanta::ui {

class AdaptiveGridLayout : public QLayout {
    Q_OBJECT
public:
    AdaptiveGridLayout(
        qreal minimumColumnWidth, qreal horizontalSpacing, qreal verticalSpacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    void setMaximumColumnWidth(std::optional<qreal> width) { maximumColumnWidth_ = width; }
    // The whole grid never grows wider than this; it is centred in wider space.
    void setMaximumGridWidth(std::optional<qreal> width) { maximumGridWidth_ = width; }
    // Items take the whole height of their row (the tallest item's) instead of being centred in it.
    void setStretchesToRowHeight(bool stretches) { stretchesToRowHeight_ = stretches; }

    // The number of columns for a width.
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
    int layoutItems(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    qreal minimumColumnWidth_;
    qreal horizontalSpacing_;
    qreal verticalSpacing_;
    std::optional<qreal> maximumColumnWidth_;
    std::optional<qreal> maximumGridWidth_;
    bool stretchesToRowHeight_ = false;
};

} // namespace orvanta::ui
