#pragma once
// A picker over a fixed list of symbols: a grid of nine columns of square cells, the chosen one filled
// and outlined in the theme's accent. It knows nothing of records: it holds one symbol name, which the
// caller reads and sets. A name not in the list highlights no cell.
//
// Keyboard: one tab stop; the arrow keys, Home and End move the focused cell, Space chooses it. The
// tooltip of a cell is its symbol name. Screen readers hear the grid by the name the caller gives it,
// with the chosen symbol as its description, and its cells as the choices of a list
// (SymbolGridAccessible), each one chosen by its action as a click chooses it.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace orvanta::ui {

class SymbolGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int columns = 9;
    static constexpr int columnWidth = 36;
    static constexpr int spacing = 6;
    static constexpr int cellSide = 32;

    explicit SymbolGrid(const QStringList& symbols, QWidget* parent = nullptr);

    const QStringList& symbols() const { return symbols_; }
    const QString& selection() const { return selection_; }
    void setSelection(const QString& symbol);

    // The cell of a symbol in widget coordinates; an empty rectangle for a name not in the list.
    QRect cellRect(int index) const;
    // The cell under a point, or -1.
    int cellAt(const QPoint& point) const;
    // The cell that the keyboard is on.
    int focusedCell() const { return cursor_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Whenever the chosen name changes, by the user or by the program.
    void selectionChanged(const QString& symbol);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveCursor(int cell);
    // Tells screen readers which cell the keyboard is on.
    void tellFocusedCell();
    void choose(int cell);

    QStringList symbols_;
    QString selection_;
    int cursor_ = 0;
};

} // namespace orvanta::ui
