#pragma once
// The borderless buttons at the trailing end of a row of the accounts and categories pages
// ("Modifica", "Elimina"): symbol and text, the text as tooltip, and for screen readers a name that
// says which row they act on ("Modifica «Palestra»"). A row short of room shows the symbol alone. Being flat, the style draws no focus for them:
// the keyboard focus is ringed in the theme's accent.

#include <QPushButton>

namespace orvanta::ui {

class RowButton : public QPushButton {
    Q_OBJECT
public:
    RowButton(const QString& text, const char* symbol, const char* objectName, QWidget* parent = nullptr);

    // The name screen readers hear: the button's text and the row's item.
    void setItemName(const QString& itemName);
    // Only the symbol, for a row short of room; the text stays in the tooltip and the reader's name.
    void setCompact(bool compact);
    bool isCompact() const { return compact_; }
    // The width the button takes with its text.
    int widthWithText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool compact_ = false;
};

// "Modifica «Palestra»": an action on one item of a list, as screen readers hear it.
QString rowActionName(const QString& action, const QString& itemName);

} // namespace orvanta::ui
