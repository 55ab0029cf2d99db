/*
 * Builds the accounts page once, then keeps its rows, figures and total in step with the ledger
 * model. A revision signal queues a refresh, which recounts movements if the revision has moved,
 * reuses the row already held under an account's id, and hands the new order to the card. Rows
 * report back through signals that open the editor or the deletion question, and a confirmed
 * deletion goes through the model.
 */
#include "app/ui/organisation/accounts_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/organisation/account_editor.h"
#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/row_card.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr qreal cardRadius = 10;
constexpr int dividerInset = 40; // under the name, past the symbol

// Movements per account in one pass: a transfer counts for both of its accounts, once for each.
std::unordered_map<std::string, std::size_t> countsByAccount(const Ledger& book)
{
    std::unordered_map<std::string, std::size_t> counts;
    for (const Transaction& t : book.transactions) {
        ++counts[t.accountID];
        // A to B adds one to A and one to B; a transfer from A to A stops at one, because the
        // account was already counted above.
        if (t.transferToAccountID && *t.transferToAccountID != t.accountID)
            ++counts[*t.transferToAccountID];
    }
    return counts;
}

Decimal balanceOf(const BalanceDictionary& balances, const std::string& id)
{
    // An id without an entry reads as zero, so its row still gets a figure.
    const auto found = balances.find(id);
    return found == balances.end() ? Decimal(0) : found->second;
}

} // namespace

// Members are initialised in the order of their declaration, so new_ and card_ exist by the time
// rows_ is given them.
AccountsView::AccountsView(LedgerViewModel& model, QWidget* parent)
    : OrganisationPage(parent)
    , model_(model)
    , new_(new QPushButton(icons::symbolIcon(QStringLiteral("plus.rectangle.on.rectangle")), appText("Nuovo conto")))
    , card_(new RowCard(cardRadius, 4, dividerInset))
    , rows_(new RowList(*this, [this] { return card_->shownRows(); }, new_, QStringLiteral("accounts")))
    , total_(new PlainLabel({}, TextStyle::callout))
{
    setObjectName(QStringLiteral("accountsView"));
    setAccessibleName(appText("Conti"));
    new_->setObjectName(QStringLiteral("newAccountButton"));
    setPlainToolTip(new_, appText("Nuovo conto o carta"));
    connect(new_, &QPushButton::clicked, this, [this] { openEditor(AccountDraft::fresh()); });

    auto* header = new SecondaryLabel(appText("Saldo attuale"), TextStyle::headline);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setContentsMargins(4, 0, 0, 0);
    card_->setObjectName(QStringLiteral("accountsCard"));
    card_->setAccessibleName(appText("Saldo attuale"));
    auto* note = new SecondaryLabel(
        appText("Il saldo è il saldo iniziale più tutti i movimenti del conto."), TextStyle::footnote);
    note->setObjectName(QStringLiteral("sectionFooter"));
    note->setWordWrap(true);
    total_->setObjectName(QStringLiteral("totalLabel"));
    // Digits of equal width keep the total from jittering as its amount changes.
    total_->setFont(withMonospacedDigits(withWeight(total_->font(), QFont::DemiBold)));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(4, 0, 12, 0);
    // The note takes the spare width and wraps there, while the total keeps its own width at the
    // right.
    footer->addWidget(note, 1);
    footer->addSpacing(12);
    footer->addWidget(total_);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("accountsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(new_);
    column->addLayout(top);
    column->addWidget(header);
    column->addWidget(card_);
    column->addLayout(footer);
    column->addStretch(1);

    setScrolledContent(content, "accountsScroll");

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &AccountsView::scheduleRefresh);
    // The first fill is direct, so the page has its rows when the constructor returns; later
    // revisions go through the queue.
    refreshNow();
}

void AccountsView::scheduleRefresh()
{
    // Three revisions in a row queue one refresh, since pending_ stays set until refreshNow()
    // starts.
    if (pending_)
        return;
    pending_ = true;
    // Queued, so the refresh runs after the code that changed the ledger has returned, and Qt
    // drops it if the page is destroyed first.
    QMetaObject::invokeMethod(this, &AccountsView::refreshNow, Qt::QueuedConnection);
}

void AccountsView::refreshNow()
{
    // Cleared before the work, so that a revision signalled during the refresh can queue another
    // one.
    pending_ = false;
    const Ledger& book = model_.ledger();
    if (countsRevision_ != model_.ledgerRevision()) {
        counts_ = countsByAccount(book);
        countsRevision_ = model_.ledgerRevision();
    }
    const BalanceDictionary& balances = model_.accountBalances();
    std::vector<std::string> ids;
    ids.reserve(book.accounts.size());
    Decimal total(0);
    for (const Account& account : book.accounts) {
        ids.push_back(account.id);
        auto* row = card_->rowAs<AccountRow>(account.id);
        // Signals are connected here, when the row is made; a row found again is just updated and
        // so never connected twice.
        if (!row) {
            row = new AccountRow(account);
            connect(
                row, &AccountRow::editRequested, this, [this](const Account& a) { openEditor(AccountDraft::of(a)); });
            connect(row, &AccountRow::deleteRequested, this, &AccountsView::requestDeletion);
            card_->addRow(account.id, row);
        } else if (!(row->account() == account)) {
            // Figures are set below in either case, because a balance or count can change while
            // the account itself does not.
            row->setAccount(account);
        }
        // The rows and the total read the same balances, so the total is always the rows' sum.
        const Decimal balance = balanceOf(balances, account.id);
        total = total + balance;
        row->setFigures(countOf(account.id), balance);
    }
    total_->setText(appText("Totale %@", {textArg(fmt::euro(total))}));
    // drops(ids) is evaluated before arrangeRows() is entered, and ids is moved away when the
    // lambda runs. The lambda holds ids by reference, so it must run at most once and before this
    // function returns.
    arrangeRows(*rows_, card_->drops(ids), [&] { card_->arrange(std::move(ids)); });
}

std::size_t AccountsView::countOf(const std::string& id) const
{
    // An account that no movement uses has no entry, and counts as zero.
    const auto found = counts_.find(id);
    return found == counts_.end() ? 0 : found->second;
}

AccountRow* AccountsView::row(const std::string& id) const
{
    return card_->rowAs<AccountRow>(id);
}

const std::vector<std::string>& AccountsView::shownIDs() const
{
    return card_->ids();
}

AccountEditor* AccountsView::editor() const
{
    return editor_;
}

QMessageBox* AccountsView::confirmation() const
{
    return confirmation_;
}

void AccountsView::openEditor(const AccountDraft& draft)
{
    if (editor_)
        return;
    editor_ = new AccountEditor(model_, draft, this);
    // Deletion on close empties the QPointer, which is what lets a later call pass the test above.
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    editor_->open();
}

void AccountsView::requestDeletion(const Account& account)
{
    if (confirmation_)
        return;
    // Copied because the answer comes after this call has returned, when the account passed in may
    // have changed or gone.
    const std::string id = account.id;
    // Counted from the ledger now: counts_ may be one queued refresh behind, and the question must
    // state the present number.
    const auto count = static_cast<long long>(transactionCountForAccount(model_.ledger(), id));
    confirmation_ = openConfirmation(window(),
        {appText("Eliminare «%@»?", {account.name}),
            appTextN("Il suo movimento e le sue ricorrenze passano al conto principale.",
                "I suoi %lld movimenti e le sue ricorrenze passano al conto principale.", count),
            appText("Elimina"), QStringLiteral("accountDeletion")},
        [this, id] {
            // A deletion that fails hands its text to the model as the error message; success
            // needs nothing more here.
            if (std::optional<QString> error = model_.deleteAccount(id))
                model_.setErrorMessage(std::move(error));
        });
}

} // namespace orvanta::ui
