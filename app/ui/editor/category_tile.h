#pragma once
// One category of the editor's grid: its badge and its name (two lines at most, then cut), on a rounded
// face filled with the grid's tint while chosen and a faint gray otherwise, with a tinted border while
// chosen. The whole face takes clicks. A checkable button whose accessible name is the category's name;
// the name is plain text, also in the tooltip, which a cut name shows as well when the keyboard arrives.

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QStringList>

namespace orvanta::ui {

class CategoryTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal badgeSize = 20;
    static constexpr int horizontalPadding = 7;
    static constexpr int verticalPadding = 6;
    static constexpr int spacing = 6;
    static constexpr qreal cornerRadius = 8;
    static constexpr qreal borderWidth = 1.5;
    static constexpr qreal selectedOpacity = 0.16;
    static constexpr qreal idleOpacity = 0.07;

    CategoryTile(const QString& categoryID, const QString& name, const QString& symbol, const QColor& tint,
        QWidget* parent = nullptr);

    const QString& categoryID() const { return categoryID_; }
    const QString& name() const { return name_; }
    void setTint(const QColor& tint);
    // The face's fill and border in the theme in force.
    QColor fillColor() const;
    QColor borderColor() const;
    // The name as drawn: at most two lines, the second cut with an ellipsis.
    QStringList shownLines(int width) const;
    // The name does not fit its two lines at the tile's width.
    bool isNameCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    int textWidth(int width) const;
    qreal plainNameAdvance() const;
    QStringList layOutLines(int width) const;

    QString categoryID_;
    QString name_;
    QString symbol_;
    QColor tint_;
    // The name's width on one line, negative until asked, the largest qreal for a name with line
    // breaks or spaces at its ends (those are laid out every time).
    mutable qreal nameAdvance_ = -1;
    // The lines last laid out, for the width they were laid out at (negative before any): painting asks
    // for them at every repaint.
    mutable int linesWidth_ = -1;
    mutable QStringList lines_;
};

} // namespace orvanta::ui
