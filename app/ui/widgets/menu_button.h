#pragma once
// A button that opens a menu: its label (icon and/or text, as a QToolButton shows them) with the menu
// arrow drawn beside it, never over or under it, in every theme and tool-button style; the arrow stands
// as far after the label as an icon stands before its text, and the button's padding lies outside the
// pair.
//
//     auto* filter = new MenuButton;                  // or MenuButton(text, menu)
//     filter->setMenu(menu);                          // the button owns it
//     filter->setPlainText(categoryName);             // a name from the book: "&" stays an ampersand
//     filter->setCaption(appText("Categoria"));       // optional: screen readers hear "Categoria: <text>"
//
// - Mouse: a press pops the menu up and returns (it runs no loop of its own); a press while it is up
//   closes it. Keyboard: Space, Return, Enter, Alt+Down and F4 open it with its first entry chosen, so
//   the arrows and Return work at once; Escape closes it. The focus shows as the shared focus ring.
// - Screen readers: a menu button (the "has popup" and "expanded" states follow the menu) named by its
//   text, so the name always carries the current value ("Tutte le categorie", "Le mie finanze"); with a
//   caption, "caption: text". Its one child is the menu, so the menu and its entries are in the tree even
//   while closed (Qt leaves popup windows out of the application's children); "press" and "showMenu"
//   open the menu without holding the caller. An entry triggered over the bus closes an open menu.
// - The whole text is drawn whenever the layout gives the button its size hint; a text that does not fit
//   the width the layout gives is cut at its end with "…", and the whole text is then in the tooltip.

#include <QStyleOptionToolButton>
#include <QToolButton>

class QMenu;
class QStylePainter;

namespace orvanta::ui {

class MenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit MenuButton(QWidget* parent = nullptr);
    MenuButton(const QString& text, QMenu* menu, QWidget* parent = nullptr);

    // Takes the menu (it becomes the button's child, so it is found under the button).
    void setMenu(QMenu* menu);
    // Shows `text` literally ("&" is not a shortcut mark).
    void setPlainText(const QString& text);
    // The text as shown and heard, without shortcut marks.
    QString plainText() const;
    // A label said before the value ("Conto: Tutti i conti"); empty by default.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    // The accessible name: "caption: text", or the text alone.
    QString spokenName() const;
    // Whether the width given leaves too little room for the whole text.
    bool isElided() const { return shownText() != text(); }

    // Opens the menu below the button without waiting for it to close; with `chooseFirst`, its first
    // enabled entry is made the active one (as when opened from the keyboard).
    void popUpMenu(bool chooseFirst);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int arrowSpace() const;
    QStyleOptionToolButton styleOption() const;
    int textWidth(const QString& text) const;
    int contentWidth(const QString& text) const;
    int sidePadding() const;
    QRect labelRect() const;
    // The text as it fits the label's room: elided when the button is narrower than its text.
    QString shownText() const;
    void paintLabel(QStylePainter& painter, const QStyleOptionToolButton& option) const;

    QString caption_;
    QMenu* watched_ = nullptr;
};

} // namespace orvanta::ui
