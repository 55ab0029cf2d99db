#pragma once
// The subscriptions page: the recurring charges found among the expenses, in the model's order, under
// a header with their number and what they cost a month and a year; each row can become a recurring
// movement or be hidden, and a link brings the hidden ones back. With nothing found, an explanation
// of what the page looks for, and the link still while something is hidden. What "Rendi ricorrente"
// answers shows in one message box.

#include "core/subscriptions.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QMessageBox;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class EmptyStateView;
class GroupedFormSection;
class PageScrollArea;
class RowList;
class SubscriptionRow;

class SubscriptionsView : public QWidget {
    Q_OBJECT
public:
    explicit SubscriptionsView(LedgerViewModel& model, QWidget* parent = nullptr);

    // The header's totals: each monthly figure (already rounded to cents) and each yearly cost added up.
    struct Totals {
        Decimal monthly;
        Decimal yearly;
    };
    static Totals totals(const std::vector<DetectedSubscription>& subscriptions);

    // Brings the list up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    const std::vector<SubscriptionRow*>& rows() const { return rows_; }
    QString headerText() const { return header_; }
    bool showsEmptyState() const;
    EmptyStateView* emptyState() const { return empty_; }
    // None while no key is ignored.
    QPushButton* restoreButton() const;
    // The open message, if any.
    QMessageBox* messageBox() const;
    // Shows the text in the page's message box.
    void showMessage(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void scheduleRefresh();
    // Builds the rows, the header and the link from what was last read.
    void fill();
    void applyLinkColour();
    void placeRestoreLink(QVBoxLayout* column, Qt::Alignment alignment);

    LedgerViewModel& model_;
    EmptyStateView* empty_;
    QWidget* emptyPage_;
    PageScrollArea* scroll_;
    QStackedLayout* stack_;
    GroupedFormSection* section_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    QVBoxLayout* emptyColumn_ = nullptr;
    QPushButton* restore_ = nullptr;
    std::vector<SubscriptionRow*> rows_;
    RowList* list_ = nullptr;
    QString header_;
    std::vector<DetectedSubscription> shown_;
    std::vector<bool> shownRecurring_;
    long long shownMinute_ = -1;
    std::size_t shownIgnored_ = 0;
    bool filled_ = false;
    bool pending_ = false;
    QPointer<QMessageBox> message_;
};

} // namespace orvanta::ui
