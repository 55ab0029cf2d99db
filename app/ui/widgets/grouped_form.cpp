#include "app/ui/widgets/grouped_form.h"

#include "app/ui/widgets/grouped_form_section.h"

#include <QVBoxLayout>

namespace orvanta::ui {

GroupedForm::GroupedForm(QWidget* parent)
    : QScrollArea(parent)
    , content_(new QWidget)
    , sections_(new QVBoxLayout(content_))
{
    setFrameShape(QFrame::NoFrame);
    // Its fields take the Tab stops; the form itself would take one that says nothing.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport fills with the window colour; the content lets it show through.
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    content_->setAutoFillBackground(false);
    content_->setObjectName(QStringLiteral("formContent"));
    sections_->setContentsMargins(margin, margin, margin, margin);
    sections_->setSpacing(sectionSpacing);
    sections_->addStretch(1);
    setWidget(content_);
}

GroupedFormSection* GroupedForm::addSection(const QString& header, const QString& footer)
{
    auto* section = new GroupedFormSection(header, footer, content_);
    // Before the closing stretch, which keeps the sections at the top of a tall window.
    sections_->insertWidget(sections_->count() - 1, section);
    return section;
}

QSize GroupedForm::sizeHint() const
{
    const QSize content = content_->sizeHint();
    return {content.width(), heightForWidth(content.width())};
}

int GroupedForm::heightForWidth(int width) const
{
    // Without wrapping text shown the rows have no height for a width (-1): their hint's height holds.
    const QLayout* rows = content_->layout();
    const int height = rows->totalHeightForWidth(width);
    return height >= 0 ? height : rows->totalSizeHint().height();
}

} // namespace orvanta::ui
