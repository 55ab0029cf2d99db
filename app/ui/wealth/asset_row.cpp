/*
 * Lays out one asset as a row of labels and buttons and keeps them in step with the row's own copy
 * of the asset. The constructor builds and wires the widgets once, then hands over to setAsset(),
 * which later changes of the asset go through as well. The buttons for valuing and editing emit a
 * signal with the copy and leave the work to the receiver, while delete calls the model directly
 * with the asset's id.
 */
#include "app/ui/wealth/asset_row.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/wealth/row_icon_button.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace orvanta::ui {

namespace {

constexpr qreal symbolPointSize = 15;

} // namespace

AssetRow::AssetRow(LedgerViewModel& model, const Asset& asset, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , symbol_(new SymbolView(QString::fromStdString(asset.symbol), symbolPointSize))
    , name_(new ElidedLabel)
    , date_(new SecondaryLabel({}, TextStyle::caption))
    , value_(new PlainLabel)
    , valuate_(new QPushButton(appText("Aggiorna valore…")))
    , edit_(rowIconButton(appText("Modifica"), QStringLiteral("pencil"), appText("Modifica"), "editAsset"))
    , delete_(rowIconButton(appText("Elimina"), QStringLiteral("trash"), appText("Elimina"), "deleteAsset"))
{
    setObjectName(QStringLiteral("assetRow"));
    name_->setObjectName(QStringLiteral("assetName"));
    date_->setObjectName(QStringLiteral("assetDate"));
    value_->setObjectName(QStringLiteral("assetValue"));
    value_->setFont(withMonospacedDigits(value_->font()));
    valuate_->setObjectName(QStringLiteral("valuateAsset"));
    valuate_->setFlat(true);
    // The handlers read asset_ at the click, not at construction, so after setAsset() they send
    // the newer asset.
    connect(valuate_, &QPushButton::clicked, this, [this] { Q_EMIT valuateRequested(asset_); });
    connect(edit_, &QToolButton::clicked, this, [this] { Q_EMIT editRequested(asset_); });
    connect(delete_, &QToolButton::clicked, this, [this] { model_.deleteAsset(asset_.id); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(symbol_);
    // The name takes the spare width, which pushes the date, the value and the buttons to the
    // trailing edge.
    row->addWidget(name_, 1);
    row->addWidget(date_);
    row->addWidget(value_);
    row->addWidget(valuate_);
    row->addWidget(edit_);
    row->addWidget(delete_);
    // Last, because setAsset() writes to the labels and buttons made above.
    setAsset(asset);
}

void AssetRow::setAsset(const Asset& asset)
{
    asset_ = asset;
    const QString name = QString::fromStdString(asset_.name);
    symbol_->setSymbol(QString::fromStdString(asset_.symbol));
    name_->setText(name);
    valuate_->setAccessibleName(appText("Aggiorna valore di «%@»…", {textArg(name)}));
    edit_->setAccessibleName(appText("Modifica «%@»", {textArg(name)}));
    delete_->setAccessibleName(appText("Elimina «%@»", {textArg(name)}));
    // The date is cleared as well as hidden, since its text also becomes the row's description
    // below: without valuations no earlier day may linger there.
    if (asset_.valuations.empty()) {
        date_->clear();
        date_->hide();
    } else {
        date_->setText(
            appText("al %@", {textArg(fmt::abbreviatedDate(asset_.valuations.back().date, model_.calendar()))}));
        date_->show();
    }
    // Set before the accessible names, which read the formatted value back from this label.
    value_->setText(fmt::euro(asset_.latestValue()));
    value_->setAccessibleName(value_->text());
    // The row names its asset and value, and the day of the value when there is one.
    setAccessibleName(appText("%@, %@", {textArg(name), textArg(value_->text())}));
    setAccessibleDescription(date_->text());
}

} // namespace orvanta::ui
