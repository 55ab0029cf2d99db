/*
 * Builds one row from a smart alert: symbol, title over message, then the buttons. The row holds
 * its own alert and nothing here changes it after construction, so a different alert takes a new
 * row. Clicks go to the model, one to edit the first movement, the other to dismiss by the alert's
 * id; the row does not remove itself. The movements' details serve only the buttons' accessible
 * names and are read from the book once, during construction.
 */
#include "app/ui/movements/alert_row.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// The button is made without a parent; adding it to the row's layout gives it one, and with it an
// owner. With autoDefault off, Enter elsewhere in a dialog does not press it. The accessible name
// set here is the bare text, which the constructor then replaces with a fuller one.
QPushButton* borderlessButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(text);
    return button;
}

} // namespace

AlertRow::AlertRow(LedgerViewModel& model, SmartAlert alert, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , alert_(std::move(alert))
    , dismiss_(borderlessButton(appText("Ignora"), "alertDismissButton"))
{
    setObjectName(QStringLiteral("alertRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // Decoration: the title says what the alert is about.
    // QFontInfo: a font given in pixels has no point size of its own (-1), which drew a 1-point symbol.
    auto* icon = new SymbolView(symbol(alert_.kind), QFontInfo(font()).pointSizeF() + 2, tint(alert_.kind));
    icon->setObjectName(QStringLiteral("alertSymbol"));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new PlainLabel(QString::fromStdString(alert_.title), TextStyle::body);
    title->setFont(withWeight(title->font(), QFont::Medium));
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setWordWrap(true);
    auto* message = new SecondaryLabel(QString::fromStdString(alert_.message), TextStyle::callout);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(message);
    row->addLayout(texts, 1);

    // Each button names its alert, as a reader lists buttons out of their rows; alerts of one title (three
    // possible duplicate charges) are told apart by the movements they are about.
    const QString name = QString::fromStdString(alert_.title);
    // Read once for both buttons. It is empty when no named movement is in the book, and the names
    // then carry the title alone.
    const QString movements = movementsText();
    dismiss_->setAccessibleName(movements.isEmpty()
            ? appText("Ignora «%@»", {textArg(name)})
            : appText("Ignora «%@»: %@", {textArg(name), textArg(movements)}));
    if (!alert_.transactionIDs.empty()) {
        show_ = borderlessButton(appText("Vedi"), "alertShowButton");
        show_->setAccessibleName(movements.isEmpty()
                ? appText("Vedi «%@»", {textArg(name)})
                : appText("Vedi «%@»: %@", {textArg(name), textArg(movements)}));
        // front() needs a list that is not empty, which the test above ensures. The id need not be
        // in the book: this button appears even when movementsText() found nothing.
        const Uuid first = alert_.transactionIDs.front();
        connect(show_, &QPushButton::clicked, this, [this, first] { model_.editTransaction(first); });
        row->addWidget(show_, 0, Qt::AlignTop);
    }
    const std::string id = alert_.id;
    connect(dismiss_, &QPushButton::clicked, this, [this, id] { model_.dismissAlert(id); });
    row->addWidget(dismiss_, 0, Qt::AlignTop);
    setAccessibleName(name);
    setAccessibleDescription(QString::fromStdString(alert_.message));
}

// Ids the book does not hold are skipped. The note and amount come from the first movement found,
// the dates from each one found. With three ids of which the first is gone, the second gives note
// and amount, and two dates are listed.
QString AlertRow::movementsText() const
{
    const Ledger& book = model_.ledger();
    std::optional<Transaction> first;
    QStringList dates;
    for (const Uuid& id : alert_.transactionIDs)
        if (const std::optional<Transaction> movement = book.transaction(id)) {
            if (!first)
                first = movement;
            dates << fmt::abbreviatedDate(movement->date, model_.calendar());
        }
    if (!first)
        return {};
    const QString amount = fmt::euro(first->amount);
    // A note "Bar" on 12,50 € gives "«Bar», 12,50 €"; without a note the amount stands alone, with
    // no empty quotes.
    const QString what = first->note.empty()
        ? amount
        : appText("«%@», %@", {textArg(QString::fromStdString(first->note.str())), textArg(amount)});
    return appText("%@, %@", {textArg(what), textArg(fmt::listJoin(dates))});
}

QString AlertRow::symbol(SmartAlert::Kind kind)
{
    switch (kind) {
    case SmartAlert::Kind::unusualSpending:
        return QStringLiteral("chart.line.uptrend.xyaxis");
    case SmartAlert::Kind::possibleDuplicate:
        return QStringLiteral("doc.on.doc");
    case SmartAlert::Kind::lowBalance:
        return QStringLiteral("exclamationmark.triangle.fill");
    case SmartAlert::Kind::negativeForecast:
        return QStringLiteral("arrow.down.right.circle.fill");
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return QStringLiteral("exclamationmark.triangle.fill");
}

QColor AlertRow::tint(SmartAlert::Kind kind)
{
    // A kind added later turns red unless it is named here.
    const bool amber = kind == SmartAlert::Kind::unusualSpending || kind == SmartAlert::Kind::possibleDuplicate;
    return namedColor(amber ? NamedColor::alertAmber : NamedColor::alertRed);
}

} // namespace orvanta::ui
