/*
 * Stacks a header caption, a card and a footer caption, and fills the card with rows from top to
 * bottom. Rows are made as children of the card as well as items of its layout, because a row
 * finds its neighbours through both when it aligns labels and decides whether to draw a separator.
 */
#include "app/ui/widgets/grouped_form_section.h"

#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/plain_text.h"

#include <QVBoxLayout>

namespace orvanta::ui {

GroupedFormSection::GroupedFormSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent)
    , header_(new PlainLabel({}, TextStyle::headline, this))
    , card_(new CardFrame(cornerRadius, this))
    , rows_(new QVBoxLayout(card_))
    , footer_(new SecondaryLabel({}, TextStyle::subheadline, this))
{
    header_->setObjectName(QStringLiteral("sectionHeader"));
    footer_->setObjectName(QStringLiteral("sectionFooter"));
    header_->setWordWrap(true);
    footer_->setWordWrap(true);
    rows_->setContentsMargins(0, 0, 0, 0);
    // No gap between rows: each draws its separator on its own bottom pixel.
    rows_->setSpacing(0);
    auto* column = new QVBoxLayout(this);
    // Captions line up with the rows' text, inside the card's edge.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(header_);
    column->addWidget(card_);
    column->addWidget(footer_);
    header_->setContentsMargins(10, 0, 10, 0);
    footer_->setContentsMargins(10, 0, 10, 0);
    setHeader(header);
    setFooter(footer);
}

void GroupedFormSection::setHeader(const QString& header)
{
    header_->setText(header);
    // An empty caption is hidden, so the column gives it neither height nor spacing.
    header_->setVisible(!header.isEmpty());
    setAccessibleName(header);
}

void GroupedFormSection::setFooter(const QString& footer)
{
    footer_->setText(footer);
    footer_->setVisible(!footer.isEmpty());
    setAccessibleDescription(footer);
}

GroupedFormRow* GroupedFormSection::addRow(const QString& label, QWidget* field)
{
    return append(new GroupedFormRow(label, field, card_));
}

GroupedFormRow* GroupedFormSection::addRow(QWidget* content)
{
    return append(new GroupedFormRow(content, card_));
}

void GroupedFormSection::clearRows()
{
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // Deletion waits for the event loop and the row stays the card's child until then;
            // hidden, it no longer counts towards the label column width.
            row->hide();
            row->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting that leaves the widget alone.
        delete item;
    }
}

GroupedFormRow* GroupedFormSection::append(GroupedFormRow* row)
{
    rows_->addWidget(row);
    return row;
}

} // namespace orvanta::ui
