#include "app/ui/widgets/sheet_scaffold.h"

#include "app/model/app_texts.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/destructive_button.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/marked_widgets.h"
#include "app/ui/widgets/plain_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

MarkedWidgets& refusalLabels()
{
    static MarkedWidgets marked;
    return marked;
}
// Room the screen keeps around a sheet that would be taller than it.
constexpr int screenRoom = 60;

// The refusal as screen readers meet it: an alert whose name is the message.
class RefusalAccessible : public QAccessibleWidget {
public:
    explicit RefusalAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::AlertMessage)
    { }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* refusalFactory(const QString&, QObject* object)
{
    if (refusalLabels().contains(object))
        return new RefusalAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void announce(QWidget* widget, QAccessible::Event type)
{
    QAccessibleEvent event(widget, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

SheetScaffold::SheetScaffold(const QString& title, const QString& confirmText, QWidget* parent, int width)
    : QDialog(parent)
    , form_(new GroupedForm)
    , refusalLabel_(new PlainLabel)
    , buttonRow_(new QWidget)
    , buttons_(new QDialogButtonBox)
    , width_(width)
{
    static const bool installed = [] {
        QAccessible::installFactory(refusalFactory);
        return true;
    }();
    (void)installed;

    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    form_->setObjectName(QStringLiteral("sheetForm"));
    form_->widget()->installEventFilter(this);

    // Marked before anything asks for its accessible interface (Qt keeps the first one made).
    refusalLabels().mark(refusalLabel_);
    refusalLabel_->setObjectName(QStringLiteral("refusalLabel"));
    refusalLabel_->setWordWrap(true);
    refusalLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    buttonRow_->setObjectName(QStringLiteral("sheetButtons"));
    cancel_ = buttons_->addButton(appText("Annulla"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    confirm_ = buttons_->addButton(confirmText, QDialogButtonBox::AcceptRole);
    confirm_->setObjectName(QStringLiteral("confirmButton"));
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &SheetScaffold::confirmRequested);

    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(GroupedForm::margin, 10, GroupedForm::margin, 14);
    row->addWidget(buttons_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(form_, 1);
    column->addWidget(buttonRow_);
    // Only once the button is inside the dialog does the dialog take it as its default; otherwise the
    // dialog makes the first button of its focus chain ("Annulla") the default when shown.
    confirm_->setDefault(true);

    applyRefusalStyle();
    fitHeight();
}

GroupedFormSection* SheetScaffold::addSection(const QString& header, const QString& footer)
{
    GroupedFormSection* section = form_->addSection(header, footer);
    // The refusal's own section stays the last one.
    if (ownRefusalSection_) {
        auto* sections = static_cast<QBoxLayout*>(form_->widget()->layout());
        sections->removeWidget(ownRefusalSection_);
        sections->insertWidget(sections->count() - 1, ownRefusalSection_);
    }
    return section;
}

void SheetScaffold::placeRefusalIn(GroupedFormSection* section)
{
    if (refusalRow_)
        return;
    refusalRow_ = section->addRow(refusalLabel_);
    refusalRow_->setObjectName(QStringLiteral("refusalRow"));
    refusalRow_->hide();
}

void SheetScaffold::setRefusal(const std::optional<QString>& message)
{
    const bool shows = message && !message->isEmpty();
    if (shows && !refusalRow_) {
        ownRefusalSection_ = form_->addSection();
        ownRefusalSection_->setObjectName(QStringLiteral("refusalSection"));
        placeRefusalIn(ownRefusalSection_);
    }
    if (!refusalRow_)
        return;
    if (!shows) {
        refusalRow_->hide();
        if (ownRefusalSection_)
            ownRefusalSection_->hide();
        refusalLabel_->clear();
        settleLayouts();
        fitHeight();
        return;
    }
    const bool wasShown = refusalLabel_->isVisibleTo(this) && !refusalRow_->isHidden()
        && (!ownRefusalSection_ || !ownRefusalSection_->isHidden());
    refusalLabel_->setText(*message);
    if (ownRefusalSection_)
        ownRefusalSection_->show();
    refusalRow_->show();
    // Showing the row tells screen readers by itself; a message replacing one already shown (or the same
    // one again, after another refused save) is told anew.
    if (wasShown) {
        announce(refusalLabel_, QAccessible::NameChanged);
        announce(refusalLabel_, QAccessible::ObjectShow);
    }
    settleLayouts();
    fitHeight();
}

void SheetScaffold::settleLayouts()
{
    // From the refusal's row outwards: each layout takes its children's new sizes now, so the form's
    // height is right at once rather than after a layout pass per level.
    for (QWidget* w = refusalRow_; w && w != form_; w = w->parentWidget())
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
            w->updateGeometry();
        }
}

QString SheetScaffold::refusal() const
{
    return refusalRow_ && !refusalRow_->isHidden() ? refusalLabel_->text() : QString();
}

void SheetScaffold::setRefusalTone(RefusalTone tone)
{
    tone_ = tone;
    applyRefusalStyle();
}

QColor SheetScaffold::refusalColor() const
{
    const QColor card = themePalette().cardBackground.color();
    const QColor ink = tone_ == RefusalTone::alert ? namedColor(NamedColor::red) : secondaryTextColor();
    return readableOn(ink, card, textContrast);
}

void SheetScaffold::applyRefusalStyle()
{
    refusalLabel_->setFont(textStyleFont(tone_ == RefusalTone::alert ? TextStyle::body : TextStyle::caption));
    const QColor color = refusalColor();
    if (refusalLabel_->palette().color(QPalette::WindowText) == color)
        return;
    QPalette p = refusalLabel_->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    refusalLabel_->setPalette(p);
}

void SheetScaffold::setConfirmText(const QString& text)
{
    confirm_->setText(text);
}

QPushButton* SheetScaffold::addDestructiveButton(const QString& text)
{
    QPushButton* button = buttons_->addButton(text, QDialogButtonBox::DestructiveRole);
    button->setObjectName(QStringLiteral("destructiveButton"));
    markDestructive(button);
    return button;
}

void SheetScaffold::orderButtonTabs()
{
    // Tab into the box lands on the button it lays out first, not on the first one made: the buttons
    // made before that one would be reached only backwards. Tab goes through them as they stand.
    std::vector<QWidget*> shown;
    if (QLayout* row = buttons_->layout())
        for (int i = 0; i < row->count(); ++i)
            if (QWidget* button = row->itemAt(i)->widget())
                shown.push_back(button);
    chainTabOrder(shown);
}

void SheetScaffold::fitHeight()
{
    const QMargins margins = layout()->contentsMargins();
    int wanted = form_->heightForWidth(width_) + buttonRow_->sizeHint().height() + margins.top() + margins.bottom();
    const QScreen* shownOn = screen();
    if (parentWidget() && parentWidget()->screen())
        shownOn = parentWidget()->screen();
    if (shownOn)
        wanted = std::min(wanted, shownOn->availableGeometry().height() - screenRoom);
    if (size() != QSize(width_, wanted))
        setFixedSize(width_, wanted);
}

bool SheetScaffold::eventFilter(QObject* watched, QEvent* event)
{
    // Rows shown or hidden, a caption or the refusal changed: the form wants another height.
    if (watched == form_->widget() && event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QDialog::eventFilter(watched, event);
}

void SheetScaffold::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyRefusalStyle();
}

void SheetScaffold::showEvent(QShowEvent* event)
{
    // The box lays its buttons out again once polished in the window's style: chained as they stand then.
    orderButtonTabs();
    fitHeight();
    QDialog::showEvent(event);
}

} // namespace orvanta::ui
