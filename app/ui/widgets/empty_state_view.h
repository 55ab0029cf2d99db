#pragma once
// What a page or pane shows in place of content it does not have yet: a large symbol, a title, one
// line of explanation and at most one action, centred in all the space it is given. Texts are plain;
// the view's accessible name and description are its title and explanation.

#include <QString>
#include <QWidget>

class QPushButton;

namespace orvanta::ui {

class PlainLabel;
class SecondaryLabel;
class SymbolView;

class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal symbolPointSize = 40;
    static constexpr int maximumTextWidth = 440;

    EmptyStateView(const QString& symbol, const QString& title, const QString& description, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setTitle(const QString& title);
    void setDescription(const QString& description);

    // Adds the view's one action, a prominent button under the text, and answers it for the caller to
    // connect. A second call replaces the first button.
    QPushButton* setAction(const QString& text, const QString& objectName);

private:
    SymbolView* symbol_;
    PlainLabel* title_;
    SecondaryLabel* description_;
    QPushButton* action_ = nullptr;
};

} // namespace orvanta::ui
