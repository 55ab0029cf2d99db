/*
 * Shows one account in a row and fits its two buttons to the width. setAccount() and setFigures()
 * may come in either order and any number of times; both end by renaming the row for screen
 * readers and measuring it again, as new texts change what fits. The buttons' clicks go out as
 * signals carrying the account, and acting on them is left to the receiver.
 */
#include "app/ui/organisation/account_row.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/organisation/name_label.h"
#include "app/ui/organisation/row_button.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int balanceWidth = 100;
constexpr qreal symbolPointSize = 15;

} // namespace

AccountRow::AccountRow(const Account& account, QWidget* parent)
    : QWidget(parent)
    , symbol_(new SymbolView(QString::fromStdString(account.symbol), symbolPointSize))
    , name_(new NameLabel)
    , badge_(new SecondaryLabel(appText("Principale"), TextStyle::caption))
    , count_(new SecondaryLabel({}, TextStyle::callout))
    , balance_(new PlainLabel)
    , edit_(new RowButton(appText("Modifica"), "pencil", "editButton"))
    , delete_(new RowButton(appText("Elimina"), "trash", "deleteButton"))
{
    setObjectName(QStringLiteral("accountRow"));
    name_->setObjectName(QStringLiteral("accountName"));
    badge_->setObjectName(QStringLiteral("mainBadge"));
    count_->setObjectName(QStringLiteral("movementCount"));
    balance_->setObjectName(QStringLiteral("balance"));
    balance_->setFont(withMonospacedDigits(balance_->font()));
    balance_->setMinimumWidth(balanceWidth);
    balance_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the name gives way in a narrow row: the badge, the count and the balance keep their whole texts.
    for (QLabel* whole : {badge_, count_, balance_})
        whole->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Reads account_ at the click, so after setAccount() the signal carries the new account.
    connect(edit_, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(account_); });
    connect(delete_, &QPushButton::clicked, this, [this] { Q_EMIT deleteRequested(account_); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(symbol_);
    row->addWidget(name_);
    row->addWidget(badge_);
    row->addStretch(1);
    row->addWidget(count_);
    row->addSpacing(8);
    row->addWidget(balance_);
    row->addSpacing(4);
    row->addWidget(edit_);
    row->addWidget(delete_);
    // Comes last because fitButtons() asks the layout for its minimum size, so the layout must be
    // there and filled.
    setAccount(account);
}

void AccountRow::setAccount(const Account& account)
{
    account_ = account;
    const QString name = QString::fromStdString(account.name);
    symbol_->setSymbol(QString::fromStdString(account.symbol));
    name_->setName(name);
    badge_->setVisible(account.isMain());
    // The main account can be edited but not deleted.
    delete_->setEnabled(!account.isMain());
    edit_->setItemName(name);
    delete_->setItemName(name);
    nameForReaders();
    fitButtons();
}

void AccountRow::setFigures(std::size_t count, const Decimal& balance)
{
    count_->setText(appTextN("%lld movimento", "%lld movimenti", static_cast<long long>(count)));
    balance_->setText(fmt::euro(balance));
    // A column of at least balanceWidth, and never narrower than the whole figure.
    balance_->setMinimumWidth(std::max(balanceWidth, balance_->sizeHint().width()));
    nameForReaders();
    fitButtons();
}

void AccountRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitButtons();
}

void AccountRow::fitButtons()
{
    // The layout's minimum counts the buttons as they are now, so only what their texts would add
    // comes on top. With a minimum of 300 and two compact buttons of 28 that need 90 with text,
    // the need is 300 + 62 + 62 = 424; with the texts already shown nothing is added, so the
    // answer does not depend on the present state.
    int needed = layout()->minimumSize().width();
    for (const RowButton* button : {edit_, delete_})
        needed += button->widthWithText() - button->minimumSizeHint().width();
    // A long name asks for ten average characters, a shorter one for its own width. At 200 wide,
    // with ten characters taking 80 and a minimum of 20, it adds 60.
    const int name = std::min(name_->sizeHint().width(), 10 * name_->fontMetrics().averageCharWidth());
    needed += std::max(0, name - name_->minimumSizeHint().width());
    // A row exactly as wide as needed keeps the texts, and both buttons switch together.
    const bool compact = width() < needed;
    edit_->setCompact(compact);
    delete_->setCompact(compact);
}

// What the row shows, in its order: "Carta, 12 movimenti, -250,00 €".
void AccountRow::nameForReaders()
{
    QStringList parts {name_->name()};
    if (account_.isMain())
        parts << badge_->text();
    // The count is empty until setFigures() has run; until then the balance is left out too.
    if (!count_->text().isEmpty())
        parts << count_->text() << balance_->text();
    setAccessibleName(parts.join(QStringLiteral(", ")));
}

QLabel* AccountRow::nameLabel() const
{
    // Defined here because the header only declares NameLabel, and turning it into a QLabel
    // pointer needs the full class.
    return name_;
}

} // namespace orvanta::ui
