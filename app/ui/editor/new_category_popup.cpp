/*
 * Builds, places and paints the small window in which a new category is named. open() resets the
 * texts, measures the popup, finds it a place on the anchor's screen and gives the name field the
 * focus. Return and the button both end in createRequested, and the popup does nothing more by
 * itself: the listener reads name(), then closes the popup or calls showError(), which leaves the
 * typed name in place for another try.
 */
#include "app/ui/editor/new_category_popup.h"

#include "app/model/app_texts.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace orvanta::ui {

NewCategoryPopup::NewCategoryPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , title_(new PlainLabel(QString(), TextStyle::headline, this))
    , name_(new QLineEdit(this))
    , error_(new SecondaryLabel(QString(), TextStyle::caption, this))
    , create_(new ProminentButton(appText("Crea"), this))
{
    setObjectName(QStringLiteral("newCategoryPopup"));
    setAttribute(Qt::WA_TranslucentBackground, false);
    setFixedWidth(popupWidth);
    title_->setObjectName(QStringLiteral("newCategoryTitle"));
    name_->setObjectName(QStringLiteral("newCategoryName"));
    name_->setAccessibleName(appText("Nome"));
    name_->setPlaceholderText(appText("Nome"));
    name_->setFixedWidth(nameWidth);
    error_->setObjectName(QStringLiteral("newCategoryError"));
    error_->setWordWrap(true);
    create_->setObjectName(QStringLiteral("createCategoryButton"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(10);
    column->addWidget(title_);
    column->addWidget(name_);
    column->addWidget(error_);
    auto* row = new QHBoxLayout;
    auto* note = new SecondaryLabel(appText("Simbolo e nome si cambiano poi in Categorie."), TextStyle::caption, this);
    note->setWordWrap(true);
    row->addWidget(note, 1, Qt::AlignVCenter);
    row->addWidget(create_, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // Hidden explicitly, so showing the popup does not bring the empty label up with it.
    error_->hide();

    connect(name_, &QLineEdit::returnPressed, this, &NewCategoryPopup::createRequested);
    connect(create_, &QPushButton::clicked, this, &NewCategoryPopup::createRequested);
}

void NewCategoryPopup::open(TransactionKind kind, QWidget* anchor)
{
    title_->setText(
        kind == TransactionKind::income ? appText("Nuova categoria di entrata") : appText("Nuova categoria di uscita"));
    setAccessibleName(title_->text());
    name_->clear();
    error_->clear();
    error_->hide();
    // Sized before it is placed: the position below is worked out from width() and height(), and
    // an earlier message may have left the popup taller.
    adjustSize();
    if (anchor) {
        // Beside the button's trailing edge, centred on it, kept on the screen.
        const QRect button(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        QPoint at(button.right() + 4, button.center().y() - height() / 2);
        if (const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen()) {
            const QRect room = screen->availableGeometry();
            // On a screen from 0 to 1919, a button from 1700 to 1729 would put the popup at 1733
            // and its end at 2033, so it goes to the left side: 1700 - 300 - 4 = 1396.
            if (at.x() + width() > room.right())
                at.setX(button.left() - width() - 4);
            // The inner max keeps the upper bound from falling below the lower one when the popup
            // is larger than the room, which std::clamp does not allow; the popup then starts at
            // the left or top edge.
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
        }
        move(at);
    }
    show();
    name_->setFocus(Qt::PopupFocusReason);
}

QString NewCategoryPopup::name() const
{
    return name_->text();
}

void NewCategoryPopup::showError(const QString& message)
{
    error_->setText(message);
    error_->show();
    adjustSize();
}

QString NewCategoryPopup::error() const
{
    // isHidden() reads the label's own flag, so the message is answered even while the popup
    // itself is not on screen.
    return error_->isHidden() ? QString() : error_->text();
}

QString NewCategoryPopup::title() const
{
    return title_->text();
}

void NewCategoryPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // A line one unit wide is centred on its path: the half-unit inset keeps the whole frame
    // inside the popup.
    painter.setPen(QPen(themePalette().separator.color(), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace orvanta::ui
