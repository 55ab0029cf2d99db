// Shots of the wealth page: with two loans (the first with its plan unfolded) and three assets, with an
// empty book, and the loan editor (its preview, then a refusal), the asset editor and the valuation
// editor.

#include "app/model/ledger_view_model.h"
#include "app/tools/fitted_page_host.h"
#include "app/tools/shot_registry.h"
#include "app/ui/wealth/asset_editor.h"
#include "app/ui/wealth/loan_editor.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/wealth/valuation_editor.h"
#include "app/ui/wealth/wealth_view.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

// Builds the wealth page and its editors over the model that the shot context hands to every shot.
// A filled WealthBook puts loans and assets made by shotLoan and shotAsset into the ledger, and
// its destructor puts the earlier ledger back. PageHost and DialogHost each hold such a book, so
// the added data lasts as long as the widget showing it. The loan and new-asset editors hold none
// and work on the model as it stands.
Loan shotLoan(const LedgerViewModel& model, const char* name, const char* principal, const char* rate, int months,
    int monthsAgo)
{
    const Calendar& calendar = model.calendar();
    // Text that does not parse becomes zero instead of stopping the shot. The start is counted
    // back from the model's clock: 26 months ago for a 300-month loan leaves it partly run.
    return Loan {Uuid::random(), name, Decimal::parse(principal).value_or(Decimal(0)),
        Decimal::parse(rate).value_or(Decimal(0)), months,
        calendar.noonOfDay(calendar.addingMonths(model.now(), -monthsAgo)), "principale", "casa", std::nullopt};
}

// Each pair is months ago and value, so {30, "230000"}, {2, "245000"} gives two valuations 28
// months apart. An empty list gives an asset without valuations.
Asset shotAsset(const LedgerViewModel& model, const char* name, const char* symbol,
    std::vector<std::pair<int, const char*>> values)
{
    const Calendar& calendar = model.calendar();
    std::vector<Asset::Valuation> valuations;
    for (const auto& [monthsAgo, value] : values)
        valuations.push_back({calendar.noonOfDay(calendar.addingMonths(model.now(), -monthsAgo)),
            Decimal::parse(value).value_or(Decimal(0))});
    return Asset(Uuid::random(), name, symbol, std::move(valuations));
}

// The tool's model is shared by every shot: the loans and assets a shot adds go when it is gone.
class WealthBook {
public:
    // The ledger is copied in the initialiser list, before anything is added. When not filled, the
    // model keeps the loans and assets it already has.
    explicit WealthBook(LedgerViewModel& model, bool filled)
        : model_(model)
        , ledger_(model.ledger())
    {
        if (!filled)
            return;
        Ledger book = model.ledger();
        book.loans.push_back(shotLoan(model, "Mutuo casa", "180000", "3.25", 300, 26));
        book.loans.push_back(shotLoan(model, "Auto & moto", "14000", "5.9", 48, 7));
        book.assets.push_back(shotAsset(model, "Casa", "house", {{30, "230000"}, {2, "245000"}}));
        book.assets.push_back(shotAsset(model, "Auto", "car", {{8, "21000"}, {1, "18500"}}));
        book.assets.push_back(shotAsset(model, "Fondo pensione", "chart.line.uptrend.xyaxis", {}));
        model.setLedger(std::move(book));
    }
    // Puts back the whole ledger, so other changes made meanwhile go too. The comparison skips a
    // needless setLedger when nothing changed. The model must outlive this object.
    ~WealthBook()
    {
        if (!(model_.ledger() == ledger_))
            model_.setLedger(ledger_);
    }
    // A copy would restore the ledger a second time, at its own end.
    WealthBook(const WealthBook&) = delete;
    WealthBook& operator=(const WealthBook&) = delete;

private:
    LedgerViewModel& model_;
    Ledger ledger_;
};

class PageHost : public tools::FittedPageHost {
public:
    PageHost(LedgerViewModel& model, int width, bool filled)
        : FittedPageHost(width)
        , book_(model, filled)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The book is a member, filled before this body runs, so the view is built on a ledger
        // that already has the loans.
        page_ = new ui::WealthView(model);
        layout->addWidget(page_);
        // Calling front() on no rows would be undefined, and the unfilled page may have none.
        if (!page_->loanRows().empty())
            page_->loanRows().front()->setShowsSchedule(true);
    }

protected:
    QWidget* page() const override { return page_; }
    void refreshPage() override
    {
        // Work already queued is delivered first, so the refresh comes after it.
        QCoreApplication::sendPostedEvents();
        page_->refreshNow();
    }

private:
    WealthBook book_;
    ui::WealthView* page_;
};

// A dialog that keeps the shot's loans and assets while it is shown.
template <typename Dialog> class DialogHost : public Dialog {
public:
    // The Dialog base is built before the book member is set, so the caller must have filled the
    // book beforehand.
    template <typename... Args>
    DialogHost(std::unique_ptr<WealthBook> book, Args&&... args)
        : Dialog(std::forward<Args>(args)...)
        , book_(std::move(book))
    { }

private:
    std::unique_ptr<WealthBook> book_;
};

QWidget* loanPreview(ShotContext& c)
{
    ui::LoanDraft draft = ui::LoanDraft::fresh(c.model.now());
    draft.name = QStringLiteral("Mutuo casa");
    draft.principalText = QStringLiteral("180.000");
    draft.rateText = QStringLiteral("3,25");
    // 246 months are 20 years and 6 months, a term that is not a whole number of years.
    draft.months = 246;
    return new ui::LoanEditor(c.model, draft);
}

QWidget* loanRefused(ShotContext& c)
{
    ui::LoanDraft draft = ui::LoanDraft::fresh(c.model.now());
    draft.name = QStringLiteral("Prestito");
    draft.principalText = QStringLiteral("10.000");
    draft.rateText = QStringLiteral("3,5%");
    auto* editor = new ui::LoanEditor(c.model, draft);
    // Saving before the editor is returned puts the refusal in the picture.
    editor->save();
    return editor;
}

QWidget* assetNew(ShotContext& c)
{
    ui::AssetDraft draft = ui::AssetDraft::fresh();
    draft.name = QStringLiteral("Bicicletta");
    draft.symbol = QStringLiteral("bicycle");
    auto* editor = new ui::AssetEditor(c.model, draft);
    editor->save();
    return editor;
}

QWidget* valuation(ShotContext& c)
{
    // Filled first, so that front() below has an asset to return. The dialog then takes the book
    // over; left as a local, it would restore the ledger on return.
    auto book = std::make_unique<WealthBook>(c.model, true);
    const Asset asset = c.model.ledger().assets.front();
    auto* editor = new DialogHost<ui::ValuationEditor>(std::move(book), c.model, asset, nullptr);
    editor->valueField()->setText(QStringLiteral("250.000"));
    return editor;
}

// The page entries state their width twice, to the area and to PageHost: change both together.
const tools::ShotArea wealth(QStringLiteral("wealth"),
    {
        {QStringLiteral("page"), 900, [](ShotContext& c) { return new PageHost(c.model, 900, true); }, true,
            tools::pageVariants},
        {QStringLiteral("page_narrow"), 640, [](ShotContext& c) { return new PageHost(c.model, 640, true); }},
        {QStringLiteral("page_empty"), 900, [](ShotContext& c) { return new PageHost(c.model, 900, false); }},
        {QStringLiteral("loan_editor_preview"), 0, loanPreview, false},
        {QStringLiteral("loan_editor_refused"), 0, loanRefused, false},
        {QStringLiteral("asset_editor_refused"), 0, assetNew, false},
        {QStringLiteral("valuation_editor"), 0, valuation, false},
    });

} // namespace
