/*
 * Shows the alerts read from the model in an upper section and, below it, a check box for each
 * alert kind and one for desktop notifications. A switch writes straight to the model; when the
 * model reports changed settings, showSettings copies them back into the check boxes, with
 * syncing_ telling these changes from the user's. Ledger, demo and settings changes queue a
 * refreshNow, which compares the model's alerts with the copy in shown_ and has fill rebuild the
 * rows only when they differ.
 */
#include "app/ui/insights/alerts_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/salary_notifier.h"
#include "app/ui/movements/alert_row.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/symbol_label.h"
#include "app/ui/widgets/window_preparation.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

AlertsView::AlertsView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , form_(new GroupedForm)
{
    setObjectName(QStringLiteral("alertsView"));
    setAccessibleName(appText("Avvisi"));
    form_->setObjectName(QStringLiteral("alertsForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form_);

    alertsSection_ = form_->addSection(appText("Avvisi"));
    alertsSection_->setObjectName(QStringLiteral("alertsSection"));

    GroupedFormSection* kinds = form_->addSection(appText("Cosa controllare"),
        appText("La soglia del saldo basso si imposta per ogni conto, in Conti → Modifica. Un avviso ignorato non "
                "torna più."));
    kinds->setObjectName(QStringLiteral("kindsSection"));
    for (const SmartAlert::Kind kind : SmartAlert::allKinds) {
        auto* toggle = new QCheckBox(alertKindTitle(kind));
        const std::string_view name = toText(kind);
        toggle->setObjectName(QStringLiteral("kindToggle_") + QString::fromUtf8(name));
        kinds->addRow(toggle);
        kindToggles_.emplace(kind, toggle);
        // Toggled, not clicked: assistive tools switch a check box without a click.
        connect(toggle, &QCheckBox::toggled, this, [this, kind](bool on) {
            // setChecked in showSettings emits toggled as well; without this test each value
            // copied from the model would be sent back to it as if the user had switched it.
            if (syncing_)
                return;
            // The settings are read afresh, changed for this one kind and stored whole, so the
            // other kinds keep what the model holds at that moment.
            AlertSettings settings = model_.alertSettings();
            if (on)
                settings.enabled.insert(kind);
            else
                settings.enabled.erase(kind);
            model_.setAlertSettings(settings);
        });
    }
    notifications_ = new QCheckBox(appText("Avvisami anche con una notifica del desktop"));
    notifications_->setObjectName(QStringLiteral("notificationToggle"));
    kinds->addRow(notifications_);
    connect(notifications_, &QCheckBox::toggled, this, [this](bool on) {
        // Without this test, showing a stored "on" while the page is being built would also ask
        // the desktop for authorization.
        if (syncing_)
            return;
        model_.setAlertNotifications(on);
        // Asked at each switch on; a refusal changes nothing here.
        if (on)
            SalaryNotifier::shared().requestAuthorization([](bool) {});
    });

    // "Ignora" takes its row away: the keyboard goes to the same button of the row now in its place, else
    // of the row now last; the last alert gone, to the switches under the list.
    alertList_ = new RowList(
        *this, [this] { return std::vector<QWidget*>(rows_.begin(), rows_.end()); }, nullptr,
        QStringLiteral("alerts"));

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &AlertsView::scheduleRefresh);
    connect(&model_, &LedgerViewModel::isDemoChanged, this, &AlertsView::scheduleRefresh);
    // The switches follow at once, while the list waits for the next turn of the event loop.
    connect(&model_, &LedgerViewModel::alertSettingsChanged, this, [this] {
        showSettings();
        scheduleRefresh();
    });
    connect(&model_, &LedgerViewModel::alertNotificationsChanged, this, &AlertsView::showSettings);
    // These two calls come last because they use what is made above: showSettings needs the check
    // boxes, and fill looks each kind up with at(), which throws if its toggle is not in the map
    // yet.
    showSettings();
    refreshNow();
}

QString AlertsView::alertKindTitle(SmartAlert::Kind kind)
{
    switch (kind) {
    case SmartAlert::Kind::unusualSpending:
        return appText("Spesa insolita in una categoria");
    case SmartAlert::Kind::possibleDuplicate:
        return appText("Possibili addebiti doppi");
    case SmartAlert::Kind::lowBalance:
        return appText("Saldo di un conto sotto la soglia");
    case SmartAlert::Kind::negativeForecast:
        return appText("Previsione di fine mese negativa");
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler that
    // checks enum switches can point out a kind added later without a title.
    return {};
}

void AlertsView::showSettings()
{
    // setChecked emits toggled before it returns, so raising the flag around these calls covers
    // every signal they cause.
    syncing_ = true;
    for (const auto& [kind, toggle] : kindToggles_)
        toggle->setChecked(model_.alertSettings().isEnabled(kind));
    notifications_->setChecked(model_.alertNotifications());
    syncing_ = false;
}

void AlertsView::scheduleRefresh()
{
    // Signals arriving in the same turn share one rebuild: if the ledger revision and the settings
    // both change, the first call queues refreshNow and the second returns here.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &AlertsView::refreshNow, Qt::QueuedConnection);
}

void AlertsView::refreshNow()
{
    // Cleared before the early return below; left set, it would make scheduleRefresh believe a
    // call is still queued and the list would stop following the model.
    pending_ = false;
    const std::vector<SmartAlert>& alerts = model_.alerts();
    // shown_ starts empty, so without filled_ a book with no alerts would compare equal on the
    // first call and the all-clear line would not be made.
    if (filled_ && alerts == shown_)
        return;
    filled_ = true;
    shown_ = alerts;
    alertList_->change([this] { fill(); });
}

void AlertsView::fill()
{
    // rows_ and allClear_ point at widgets of the rows cleared here, so the three are reset
    // together; showsAllClear relies on the null.
    alertsSection_->clearRows();
    rows_.clear();
    allClear_ = nullptr;
    if (shown_.empty()) {
        allClear_ = new SymbolLabel(QStringLiteral("checkmark.circle"), appText("Nessun avviso: va tutto bene."),
            [] { return secondaryTextColor(); });
        allClear_->setObjectName(QStringLiteral("allClearLabel"));
        showWithPage(*alertsSection_->addRow(allClear_));
        return;
    }
    // Tab goes down the alerts, then to the switches under them, however late the rows were made.
    std::vector<QWidget*> chain;
    for (const SmartAlert& alert : shown_) {
        auto* row = new AlertRow(model_, alert);
        rows_.push_back(row);
        showWithPage(*alertsSection_->addRow(row));
        // Two alerts give show 1, dismiss 1, show 2, dismiss 2, and the switches follow.
        chain.insert(chain.end(), {row->showButton(), row->dismissButton()});
    }
    for (const SmartAlert::Kind kind : SmartAlert::allKinds)
        chain.push_back(kindToggles_.at(kind));
    chain.push_back(notifications_);
    chainTabOrder(chain);
}

std::vector<AlertRow*> AlertsView::rows() const
{
    return rows_;
}

bool AlertsView::showsAllClear() const
{
    return allClear_ != nullptr;
}

} // namespace orvanta::ui
