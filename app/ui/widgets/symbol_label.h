#pragma once
// A symbol followed by a plain text on one line, in one tint: the notes and failure lines of forms
// ("Backup non riuscito: …" in the expense colour). The tint is asked again on every theme change.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace orvanta::ui {

class PlainLabel;
class SymbolView;

class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    // Empty `tint`: the text colour of the theme.
    using Tint = std::function<QColor()>;

    SymbolLabel(const QString& symbol, const QString& text, Tint tint = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    PlainLabel* label() const { return label_; }
    QColor shownTint() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTint();

    SymbolView* symbol_;
    PlainLabel* label_;
    Tint tint_;
};

} // namespace orvanta::ui
