/*
 * Wraps a notice in a margined widget and ties its button straight to the model's exitDemo. It
 * never shows or hides itself: the column that owns it does, following the model.
 */
#include "app/ui/shell/demo_banner.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/theme/named_colors.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

DemoBanner::DemoBanner(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , banner_(new NoticeBanner(QStringLiteral("sparkles"), namedColor(NamedColor::blue),
          appText("Stai provando Orvanta con dati di esempio: le modifiche non vengono salvate."), this))
{
    setObjectName(QStringLiteral("demoBanner"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 0);
    layout->addWidget(banner_);
    auto* leave = new QPushButton(appText("Esci dalla prova"), banner_);
    leave->setObjectName(QStringLiteral("exitDemo"));
    leave->setAccessibleName(leave->text());
    // The model is the receiver, so Qt drops the connection when either end is destroyed and no
    // reference is stored.
    connect(leave, &QPushButton::clicked, &model, &LedgerViewModel::exitDemo);
    banner_->addAction(leave);
}

} // namespace orvanta::ui
