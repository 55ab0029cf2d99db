#pragma once
// What the movements page shows for a month without movements. In an empty book: the welcome with four
// start cards (expense, income, bank import, sample book); otherwise a note that this month is empty
// with the cards for a new expense and a new income.

#include <QWidget>

class QLabel;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class IconBadge;
class StartCard;

class EmptyMonthView : public QWidget {
    Q_OBJECT
public:
    explicit EmptyMonthView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Picks the face from the book (empty or not) and the colours from the theme.
    void refresh();

    bool showsWelcome() const { return welcome_; }
    IconBadge* badge() const { return badge_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* textLabel() const { return text_; }
    // Expense, income, import, sample book; the last two hidden outside the welcome.
    StartCard* card(int index) const { return cards_[index]; }

private:
    LedgerViewModel& model_;
    IconBadge* badge_;
    QLabel* title_;
    QLabel* text_;
    StartCard* cards_[4];
    bool welcome_ = false;
    bool shown_ = false;
};

} // namespace orvanta::ui
