/*
 * Keeps one row of widgets per person and fills the rows from the shares it is handed.
 * showShares() is the way in: it rebuilds the rows only when the list of people differs from the
 * one last shown, then sets every toggle, share and accessible name, and last the user's own
 * remainder. The way out is shareToggled, sent when a toggle is switched by the user; the section
 * changes no share itself and waits for the next showShares() to show the outcome.
 */
#include "app/ui/editor/split_section.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/decorative_accessible.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/window_preparation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

// A button's text reads "&" as a mnemonic marker; a name keeps it as itself.
// Where a toggle keeps the person's name, to which its share is added.
constexpr const char* nameProperty = "personName";

// "R&D" becomes "R&&D", which the check box draws as "R&D"; a single "&" would vanish and make the
// next letter a shortcut.
QString buttonText(const std::string& name)
{
    return QString::fromStdString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

SplitSection::SplitSection(QWidget& page, QWidget* parent)
    : QWidget(parent)
    , rows_(new QVBoxLayout(this))
    , ownRow_(new QWidget(this))
    , ownValue_(new PlainLabel(QString(), ownRow_))
{
    setObjectName(QStringLiteral("splitRows"));
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(8);
    auto* own = new QHBoxLayout(ownRow_);
    own->setContentsMargins(0, 0, 0, 0);
    // A reader hears the label once, with the amount, in the amount's name. Marked before it has a
    // text: setting one makes its accessible interface while a reader listens.
    auto* ownLabel = new PlainLabel(QString(), ownRow_);
    markDecorative(ownLabel);
    ownLabel->setText(appText("La tua parte"));
    own->addWidget(ownLabel);
    own->addStretch(1);
    ownValue_->setObjectName(QStringLiteral("ownShare"));
    ownValue_->setFont(withMonospacedDigits(ownValue_->font()));
    own->addWidget(ownValue_);
    rows_->addWidget(ownRow_);
    ownRow_->hide();
    rowList_ = new RowList(
        page,
        [this] {
            // Read from shown_ at each call, so the answer follows every rebuild.
            std::vector<QWidget*> rows;
            for (const Row& row : shown_)
                rows.push_back(row.row);
            return rows;
        },
        nullptr, QStringLiteral("splitPeople"));
}

void SplitSection::rebuild(const std::vector<Person>& people)
{
    // Rows stay by person: a toggle with the keyboard keeps it while its person does.
    rowList_->change([&] {
        std::vector<Row> kept;
        kept.reserve(people.size());
        for (const Person& person : people) {
            const auto found
                = std::find_if(shown_.begin(), shown_.end(), [&](const Row& row) { return row.personID == person.id; });
            if (found != shown_.end() && found->row) {
                kept.push_back(*found);
                // Marks the row as taken over, so the clean-up below does not delete a widget that
                // kept now holds. A second person with the same id would find no row here and get
                // a new one.
                found->row = nullptr;
                kept.back().toggle->setText(buttonText(person.name));
                kept.back().toggle->setProperty(nameProperty, QString::fromStdString(person.name));
                continue;
            }
            kept.push_back(makeRow(person));
        }
        // What still has a row belongs to a person who is gone. Deleting the row takes its toggle
        // and share label along, as they are its children; for a row taken over this deletes null,
        // which does nothing.
        for (const Row& gone : shown_)
            delete gone.row;
        shown_ = std::move(kept);
        people_ = people;
        std::vector<QWidget*> made;
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            // Inserting at i puts kept rows into the new order too, and leaves the own-share row
            // last. From A, B, C to C, A: B is deleted, C goes to 0, A to 1, and the own share
            // follows at 2.
            rows_->insertWidget(static_cast<int>(i), shown_[i].row);
            showWithPage(*shown_[i].row);
            made.push_back(shown_[i].row);
        }
        // Made after the sections below: Tab reaches the toggles before the attachments, as they read.
        placeInTabOrder(*this, made);
    });
}

SplitSection::Row SplitSection::makeRow(const Person& person)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QCheckBox(buttonText(person.name), row);
    toggle->setObjectName(QStringLiteral("share-") + QString::fromStdString(person.id.toString()));
    toggle->setProperty(nameProperty, QString::fromStdString(person.name));
    toggle->setAccessibleName(QString::fromStdString(person.name));
    auto* share = new SecondaryLabel(QString(), TextStyle::body, row);
    // The toggle's name carries the share.
    markDecorative(share);
    share->setFont(withMonospacedDigits(share->font()));
    layout->addWidget(toggle);
    layout->addStretch(1);
    layout->addWidget(share);
    // Copied for the handler, which outlives the person reference passed in.
    const Uuid id = person.id;
    connect(toggle, &QCheckBox::toggled, this, [this, id](bool on) { Q_EMIT shareToggled(id, on); });
    return {person.id, row, toggle, share};
}

void SplitSection::showShares(
    const std::vector<Person>& people, const std::vector<PersonShare>& shares, std::optional<Decimal> total)
{
    if (people != people_)
        rebuild(people);
    Decimal sum;
    bool anyone = false;
    for (const Row& row : shown_) {
        const auto share = std::find_if(
            shares.begin(), shares.end(), [&](const PersonShare& s) { return s.personID == row.personID; });
        const bool chosen = share != shares.end();
        // Showing a state is not a choice: without the blocker setChecked() would send
        // shareToggled and start another edit from within the refresh.
        const QSignalBlocker quiet(row.toggle);
        row.toggle->setChecked(chosen);
        row.share->setText(chosen ? fmt::euro(share->amount) : QString());
        const QString name = row.toggle->property(nameProperty).toString();
        row.toggle->setAccessibleName(chosen ? name + QStringLiteral(", ") + row.share->text() : name);
        row.share->setVisible(chosen);
        anyone = anyone || chosen;
    }
    // Sums all shares handed in, also one whose person has no row, so the remainder is what really
    // stays with the user: 100 less two shares of 33.33 leaves 33.34, the odd cent included.
    for (const PersonShare& share : shares)
        sum += share.amount;
    const bool showsOwn = anyone && total.has_value();
    ownValue_->setText(showsOwn ? fmt::euro(*total - sum) : QString());
    ownValue_->setAccessibleName(
        showsOwn ? appText("La tua parte") + QStringLiteral(", ") + ownValue_->text() : QString());
    ownRow_->setVisible(showsOwn);
}

QCheckBox* SplitSection::toggle(const Uuid& personID) const
{
    for (const Row& row : shown_)
        if (row.personID == personID)
            return row.toggle;
    return nullptr;
}

QString SplitSection::shownShare(const Uuid& personID) const
{
    for (const Row& row : shown_)
        if (row.personID == personID)
            return row.share->text();
    return {};
}

QString SplitSection::ownShare() const
{
    return ownRow_->isHidden() ? QString() : ownValue_->text();
}

} // namespace orvanta::ui
