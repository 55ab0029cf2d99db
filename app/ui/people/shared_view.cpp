#include "app/ui/people/shared_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/people/people_list_model.h"
#include "app/ui/people/person_detail.h"
#include "app/ui/people/person_row_delegate.h"
#include "app/ui/people/row_actions_list_view.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/confirmation.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/plain_text.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

// "Aggiungi" waits for a name: blank means only spaces and tabs (line breaks count as text).
bool isBlankName(const QString& text)
{
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

} // namespace

SharedView::SharedView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , people_(new PeopleListModel(this))
{
    setObjectName(QStringLiteral("sharedView"));
    setAccessibleName(appText("Spese condivise"));

    detailArea_ = new QWidget;
    detailArea_->setObjectName(QStringLiteral("sharedDetailArea"));
    auto* detailLayout = new QVBoxLayout(detailArea_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    placeholder_ = new EmptyStateView(QStringLiteral("person.2"), appText("Spese condivise"),
        appText("Aggiungi le persone con cui dividi le spese. Poi, nella scheda di un'uscita, scegli «Dividi con»: "
                "Orvanta tiene il conto di chi deve cosa."));
    placeholder_->setObjectName(QStringLiteral("sharedPlaceholder"));
    detailLayout->addWidget(placeholder_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildList());
    row->addSpacing(1); // the divider, painted by the page
    row->addWidget(detailArea_, 1);

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &SharedView::scheduleRefresh);
    refreshNow();
}

QWidget* SharedView::buildList()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("peopleColumn"));
    column->setFixedWidth(listWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 12, 0, 10);
    layout->setSpacing(6);

    auto* header = new SecondaryLabel(appText("Persone"), TextStyle::headline);
    header->setObjectName(QStringLiteral("peopleHeader"));
    header->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(header);

    list_ = new RowActionsListView;
    list_->setObjectName(QStringLiteral("peopleList"));
    list_->setAccessibleName(appText("Persone"));
    list_->setModel(people_);
    delegate_ = new PersonRowDelegate(list_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(list_, 1);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SharedView::selectionMoved);
    connect(list_, &QWidget::customContextMenuRequested, this, &SharedView::showContextMenu);
    // The row's menu, for screen readers: "Elimina…" asks first, as from the menu.
    list_->setRowActions([](const QModelIndex&) { return QStringList {appText("Elimina…")}; },
        [this](const QModelIndex& index, const QString&) {
            if (index.row() < people_->rowCount()) {
                const PersonRow& row = people_->row(index.row());
                requestDeletion(Person {row.id, row.name});
            }
        });

    delete_ = new QAction(appText("Elimina…"), list_);
    delete_->setObjectName(QStringLiteral("deletePersonAction"));
    delete_->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    delete_->setShortcutContext(Qt::WidgetShortcut);
    list_->addAction(delete_);
    connect(delete_, &QAction::triggered, this, &SharedView::requestDeletionOfCurrent);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(10, 0, 10, 0);
    footer->setSpacing(8);
    nameField_ = new QLineEdit;
    nameField_->setObjectName(QStringLiteral("newPersonField"));
    nameField_->setAccessibleName(appText("Nome"));
    nameField_->setPlaceholderText(appText("Aggiungi una persona"));
    add_ = new QPushButton(appText("Aggiungi"));
    add_->setObjectName(QStringLiteral("addPersonButton"));
    add_->setEnabled(false);
    footer->addWidget(nameField_, 1);
    footer->addWidget(add_);
    layout->addLayout(footer);
    connect(nameField_, &QLineEdit::textChanged, this,
        [this](const QString& text) { add_->setEnabled(!isBlankName(text)); });
    connect(nameField_, &QLineEdit::returnPressed, this, &SharedView::addPerson);
    // Without people the list shows nothing that could show the focus: the field to add one is the
    // column's first stop, and takes the keyboard from the last person deleted.
    takeTabStopWhileFilled(*list_, *this, nameField_);
    connect(add_, &QPushButton::clicked, this, &SharedView::addPerson);

    error_ = new SecondaryLabel({}, TextStyle::caption);
    error_->setObjectName(QStringLiteral("addPersonError"));
    error_->setWordWrap(true);
    error_->setContentsMargins(12, 0, 12, 0);
    error_->hide();
    layout->addWidget(error_);
    return column;
}

void SharedView::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &SharedView::refreshNow, Qt::QueuedConnection);
}

void SharedView::refreshNow()
{
    pending_ = false;
    const std::vector<Person>& people = model_.ledger().people;
    const auto gone = [&](const Uuid& id) {
        return std::none_of(people.begin(), people.end(), [&](const Person& p) { return p.id == id; });
    };
    // The keyboard's row gone, the row now at its place becomes current without being chosen: a list of
    // one selection would select it, and open that person's detail.
    const QModelIndex current = list_->currentIndex();
    const int keyboardRow = current.isValid() && gone(people_->row(current.row()).id) ? current.row() : -1;
    // A selected person gone from the book leaves no selection: without this the list would move the
    // selection on to the next row when the gone one is removed.
    if (selected_ && gone(*selected_))
        select(std::nullopt);
    if (keyboardRow >= 0)
        list_->selectionModel()->clearCurrentIndex();
    people_->setBook(model_.ledger());
    if (keyboardRow >= 0 && people_->rowCount() > 0)
        list_->selectionModel()->setCurrentIndex(
            people_->index(std::min(keyboardRow, people_->rowCount() - 1), 0), QItemSelectionModel::NoUpdate);
    updateDetail();
}

void SharedView::select(const std::optional<Uuid>& id)
{
    const int row = id ? people_->rowOf(*id) : -1;
    if (row < 0) {
        // The current row goes too, so no row is selected again when rows are removed.
        list_->selectionModel()->clear();
        return;
    }
    const QModelIndex index = people_->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void SharedView::selectionMoved()
{
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    if (chosen.isEmpty()) {
        selected_.reset();
        // An assistive tool moves the selection by clearing it and then selecting the other row: the detail
        // waits for the end of the turn, so a move keeps its form as a click does.
        QMetaObject::invokeMethod(this, &SharedView::updateDetail, Qt::QueuedConnection);
        return;
    }
    const QModelIndex index = chosen.front();
    selected_ = people_->row(index.row()).id;
    // The keyboard goes on from the chosen row, however it was chosen.
    if (list_->currentIndex() != index)
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    updateDetail();
}

void SharedView::updateDetail()
{
    const Person* person = nullptr;
    if (selected_)
        for (const Person& candidate : model_.ledger().people)
            if (candidate.id == *selected_) {
                person = &candidate;
                break;
            }
    if (person == nullptr) {
        if (detail_) {
            // Its person deleted while a field of it had the keyboard (a screen reader's "Elimina…" on
            // the row): the page keeps it, rather than the window's next control.
            passFocusOn(this, detail_);
            detail_->hide();
            detail_->deleteLater();
            detail_ = nullptr;
        }
        placeholder_->show();
        return;
    }
    if (detail_) {
        if (detail_->person() == *person)
            detail_->refresh();
        else
            detail_->setPerson(*person);
        return;
    }
    detail_ = new PersonDetail(model_, *person, detailArea_);
    detailArea_->layout()->addWidget(detail_);
    placeholder_->hide();
    detail_->show();
}

void SharedView::addPerson()
{
    const std::optional<QString> refusal = model_.addPerson(nameField_->text().toStdString());
    error_->setText(refusal.value_or(QString()));
    error_->setVisible(refusal.has_value());
    if (!refusal) {
        // Emptied, the field leaves "Aggiungi" waiting for a name, disabled: the field takes the keyboard
        // from it, ready for the next one, rather than the window's next control.
        if (window()->focusWidget() == add_)
            nameField_->setFocus(Qt::OtherFocusReason);
        nameField_->clear();
    }
}

PersonDetail* SharedView::detail() const
{
    return detail_;
}

QMessageBox* SharedView::confirmation() const
{
    return confirmation_;
}

QString SharedView::errorText() const
{
    return error_->isHidden() ? QString() : error_->text();
}

void SharedView::requestDeletion(const Person& person)
{
    if (confirmation_)
        return;
    deleting_ = person;
    confirmation_ = openConfirmation(
        window(),
        {appText("Eliminare «%@»?", {person.name}),
            appText("Le sue quote spariscono dalle spese e i suoi pagamenti vengono eliminati. Le spese restano."),
            appText("Elimina"), QStringLiteral("personDeletion")},
        [this] {
            if (!deleting_)
                return;
            const Uuid id = deleting_->id;
            model_.deletePerson(id);
            refreshNow();
        },
        [this] { deleting_.reset(); });
}

void SharedView::requestDeletionOfCurrent()
{
    // The selected person, whom the detail shows; without one, the row the keyboard is on.
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    const QModelIndex index = chosen.isEmpty() ? list_->currentIndex() : chosen.front();
    if (!index.isValid() || index.row() >= people_->rowCount())
        return;
    const PersonRow& row = people_->row(index.row());
    requestDeletion(Person {row.id, row.name});
}

void SharedView::showContextMenu(const QPoint& position)
{
    // The row under the pointer, which the menu leaves unselected; from the keyboard, the current row.
    QModelIndex index = list_->indexAt(position);
    if (!index.isValid())
        index = list_->currentIndex();
    if (!index.isValid() || index.row() >= people_->rowCount())
        return;
    const PersonRow& row = people_->row(index.row());
    const Person person {row.id, row.name};
    QMenu menu(list_);
    QAction* remove = menu.addAction(appText("Elimina…"), this, [this, person] { requestDeletion(person); });
    remove->setObjectName(QStringLiteral("deletePersonMenuAction"));
    menu.exec(list_->viewport()->mapToGlobal(position));
}

void SharedView::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    QPainter painter(this);
    if (palette.isCustom) {
        painter.fillRect(QRect(0, 0, listWidth, height()), palette.cardBackground.color());
        painter.fillRect(QRect(listWidth + 1, 0, width() - listWidth - 1, height()), palette.windowBackground.color());
    }
    // Opaque: a translucent column is blended row by row through Qt's thread pool.
    painter.fillRect(QRect(listWidth, 0, 1, height()), flattened(palette.separator.color(), this->palette().color(QPalette::Window)));
}

void SharedView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
    // The rows keep their balances' words, written in the locale's numbers.
    if (event->type() == QEvent::LocaleChange)
        scheduleRefresh();
}

} // namespace orvanta::ui
