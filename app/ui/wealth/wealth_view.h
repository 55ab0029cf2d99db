#pragma once
// The "Patrimonio" page: four tiles of the net worth now ("Conti", "Beni", "Debiti", "Patrimonio
// netto"), the chart of the last twelve months, the loans card and the assets card, each with its
// button to add one. Figures are for the model's clock, taken when the page shows and at each change of
// the book; there is no timer. Rows are kept by their record's id and updated in place, so an unfolded
// plan stays unfolded across saves. The editors are window-modal sheets opened over the page; each
// saves through the model and closes itself.

#include "app/ui/wealth/asset_draft.h"
#include "app/ui/wealth/loan_draft.h"
#include "core/uuid.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AssetEditor;
class AssetRow;
class LoanEditor;
class LoanRow;
class NetWorthChart;
class RowDivider;
class RowList;
class SecondaryLabel;
class ValuationEditor;
class WealthTile;

class WealthView : public QWidget {
    Q_OBJECT
public:
    enum Tile { accounts, assets, debts, netWorth };

    explicit WealthView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the page up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // The sheets; each replaces one already open.
    void editLoan(const LoanDraft& draft);
    void editAsset(const AssetDraft& draft);
    void valuate(const Asset& asset);
    // The open sheets, or null.
    LoanEditor* loanEditor() const;
    AssetEditor* assetEditor() const;
    ValuationEditor* valuationEditor() const;

    WealthTile* tile(Tile which) const { return tiles_[which]; }
    NetWorthChart* chart() const { return chart_; }
    QPushButton* newLoanButton() const { return newLoan_; }
    QPushButton* newAssetButton() const { return newAsset_; }
    SecondaryLabel* loansNote() const { return loansNote_; }
    SecondaryLabel* assetsNote() const { return assetsNote_; }
    // Top to bottom.
    std::vector<LoanRow*> loanRows() const;
    std::vector<AssetRow*> assetRows() const;
    // Dividers shown between loan rows.
    int shownLoanDividers() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeTiles();
    QWidget* makeChartCard();
    QWidget* makeLoansCard();
    QWidget* makeAssetsCard();
    void scheduleRefresh();
    void layOutLoans();
    void layOutAssets();
    void updateTabOrder();
    // The page's controls in Tab order.
    std::vector<QWidget*> tabChain() const;
    template <typename Editor> Editor* present(QPointer<Editor>& slot, Editor* editor);

    LedgerViewModel& model_;
    std::array<WealthTile*, 4> tiles_ {};
    NetWorthChart* chart_ = nullptr;
    QPushButton* newLoan_ = nullptr;
    QPushButton* newAsset_ = nullptr;
    SecondaryLabel* loansNote_ = nullptr;
    SecondaryLabel* assetsNote_ = nullptr;
    QVBoxLayout* loanList_ = nullptr;
    QVBoxLayout* assetList_ = nullptr;
    std::map<Uuid, LoanRow*> loansByID_;
    std::vector<Uuid> loanIDs_;
    std::vector<RowDivider*> dividers_;
    std::map<Uuid, AssetRow*> assetsByID_;
    std::vector<Uuid> assetIDs_;
    RowList* loans_ = nullptr;
    RowList* assets_ = nullptr;
    QPointer<LoanEditor> loanEditor_;
    QPointer<AssetEditor> assetEditor_;
    QPointer<ValuationEditor> valuationEditor_;
    bool pending_ = false;
    // The book's revision and the clock's minute the figures on show were taken at: the figures follow
    // both, and nothing finer.
    std::pair<std::int64_t, std::int64_t> refreshedFor_ {-1, 0};
};

} // namespace orvanta::ui
