#pragma once
// Controls in a line that wraps: each at its own width, left to right, going on to a new line when the
// next one does not fit, each line's controls centred on it. A trailing item keeps to the right end of
// the last line (or of a line of its own). Its height follows its width, so a narrow window gets more
// lines instead of a wider page.

#include <QLayout>
#include <QList>

namespace orvanta::ui {

class FlowLayout : public QLayout {
    Q_OBJECT
public:
    FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // The item after every other one, at the right end of the last line.
    void setTrailingWidget(QWidget* widget);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

    // The number of lines at a width (tests).
    int lineCount(int width) const;

private:
    struct Placement {
        int height = 0;
        int lines = 0;
    };
    Placement arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    QLayoutItem* trailing_ = nullptr;
    int horizontalSpacing_;
    int verticalSpacing_;
};

} // namespace orvanta::ui
