// Shots of the tray's quick-add form: after a movement was added, after a refused amount, and with a
// managed profile open.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/quick_add/quick_add_view.h"

#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

// A book of its own without a data folder (nothing is saved), owned by the form.
ui::QuickAddView* formOnOwnBook(ShotContext& context, std::optional<ManagedProfile> profile)
{
    const Calendar rome = context.model.calendar();
    const Instant now = context.model.now();
    auto* book = new LedgerViewModel(
        std::nullopt, std::nullopt, std::move(profile), context.settings, rome, [now] { return now; });
    auto* form = new ui::QuickAddView(*book, {});
    book->setParent(form);
    return form;
}

void typeAndAdd(ui::QuickAddView& form, const QString& amount, const QString& note)
{
    form.findChild<QLineEdit*>(QStringLiteral("amount"))->setText(amount);
    form.findChild<QLineEdit*>(QStringLiteral("note"))->setText(note);
    form.findChild<QPushButton*>(QStringLiteral("add"))->click();
}

const tools::ShotArea quickAdd(QStringLiteral("quick_add"),
    {
        {QStringLiteral("success"), ui::QuickAddView::width,
            [](ShotContext& context) {
                ui::QuickAddView* form = formOnOwnBook(context, std::nullopt);
                typeAndAdd(*form, QStringLiteral("12,50"), QStringLiteral("Pranzo"));
                return form;
            }},
        {QStringLiteral("error"), ui::QuickAddView::width,
            [](ShotContext& context) {
                // The sample book: its month balance; the refused amount changes nothing.
                auto* form = new ui::QuickAddView(context.model, {});
                typeAndAdd(*form, QStringLiteral("zero"), QStringLiteral("Caffè"));
                return form;
            }},
        {QStringLiteral("profile"), ui::QuickAddView::width,
            [](ShotContext& context) {
                ManagedProfile profile;
                profile.id = Uuid::random();
                profile.firstName = "Giulia";
                profile.lastName = "Bianchi";
                return formOnOwnBook(context, profile);
            }},
    });

} // namespace
