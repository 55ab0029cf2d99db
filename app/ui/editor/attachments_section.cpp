/*
 * Keeps one row widget per attachment of a draft and the last error below them. showAttachments is
 * the way in: it compares the given ids with the rows on screen, and only when they differ runs
 * placeRows, inside rowList_'s change. Clicks leave as signals; the attachments themselves are not
 * altered here. A drag sets one flag, from which tint() derives the colour for paintEvent.
 */
#include "app/ui/editor/attachments_section.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/editor/attachment_row.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {
// A symbol beside a caption, as tall as its text.
constexpr qreal captionSymbolSize = 11;
} // namespace

// The section must already sit in its window when this runs, as section->window() is read once,
// here, for the row list.
AttachmentsSection::AttachmentsSection(LedgerViewModel& model, GroupedFormSection* section)
    : QWidget(section)
    , model_(model)
    , list_(new QVBoxLayout)
    , errorRow_(new QWidget(this))
    , error_(new SecondaryLabel(QString(), TextStyle::caption, errorRow_))
    , add_(new QPushButton(appText("Aggiungi allegato…"), this))
{
    setObjectName(QStringLiteral("attachmentsRows"));
    section->setObjectName(QStringLiteral("attachmentsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(8);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(8);
    column->addLayout(list_);

    auto* errorLayout = new QHBoxLayout(errorRow_);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(6);
    errorLayout->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle"), captionSymbolSize, std::nullopt, errorRow_), 0,
        Qt::AlignTop);
    error_->setObjectName(QStringLiteral("attachmentError"));
    error_->setWordWrap(true);
    errorLayout->addWidget(error_, 1);
    column->addWidget(errorRow_);
    errorRow_->hide();

    auto* addRow = new QHBoxLayout;
    add_->setObjectName(QStringLiteral("addAttachmentButton"));
    // In a dialog a push button is auto-default, so Return pressed in a text field could trigger
    // this one.
    add_->setAutoDefault(false);
    add_->setEnabled(model_.attachmentStore().has_value());
    connect(add_, &QPushButton::clicked, this, &AttachmentsSection::addRequested);
    addRow->addWidget(add_);
    addRow->addStretch(1);
    addRow->addWidget(
        new SecondaryLabel(appText("oppure trascina qui immagini e documenti"), TextStyle::caption, this));
    column->addLayout(addRow);
    section->addRow(this);
    // A file removed with the keyboard on its row: the same button of the row now in its place, else of
    // the last; none left, "Aggiungi allegato…". Bounded by the sheet, whose next control follows.
    rowList_ = new RowList(
        *section->window(), [this] { return std::vector<QWidget*>(rows_.begin(), rows_.end()); }, add_,
        QStringLiteral("attachments"));
}

void AttachmentsSection::showAttachments(
    const std::vector<Attachment>& attachments, const std::optional<QString>& error)
{
    add_->setEnabled(model_.attachmentStore().has_value());
    // This form of std::equal compares the lengths too, so an added, removed or moved attachment
    // counts as a change. Only ids are compared: with the same ids in the same order no row is
    // touched.
    const bool same = std::equal(attachments.begin(), attachments.end(), rows_.begin(), rows_.end(),
        [](const Attachment& attachment, const AttachmentRow* row) { return row->attachment().id == attachment.id; });
    if (!same)
        rowList_->change([&] { placeRows(attachments); });
    error_->setText(error.value_or(QString()));
    errorRow_->setVisible(error.has_value());
}

// Reuses, creates, then deletes. From rows a, b, c and attachments c, a, d it takes over c and a,
// makes d, and deletes b, the one left behind in rows_.
void AttachmentsSection::placeRows(const std::vector<Attachment>& attachments)
{
    // Rows stay by id, so a thumbnail is made once per appearance of its row.
    std::vector<AttachmentRow*> kept;
    kept.reserve(attachments.size());
    for (const Attachment& attachment : attachments) {
        const auto found = std::find_if(rows_.begin(), rows_.end(),
            [&](AttachmentRow* row) { return row && row->attachment().id == attachment.id; });
        if (found != rows_.end()) {
            // Emptying the slot below marks the row as taken: the delete loop then has no effect
            // on it, and a second attachment with the same id gets a row of its own.
            kept.push_back(*found);
            *found = nullptr;
            continue;
        }
        const std::optional<AttachmentStore>& store = model_.attachmentStore();
        // The stored name comes from the book: only a plain name inside the folder is a file to show.
        auto* row = new AttachmentRow(attachment, store ? store->url(attachment) : std::nullopt, this);
        const Uuid id = attachment.id;
        connect(row, &AttachmentRow::previewRequested, this, [this, id] { Q_EMIT previewRequested(id); });
        connect(row, &AttachmentRow::removeRequested, this, [this, id] { Q_EMIT removeRequested(id); });
        kept.push_back(row);
    }
    for (AttachmentRow* gone : rows_)
        delete gone;
    rows_ = std::move(kept);
    // Inserting a widget the layout already holds moves it. Going upwards, the places before i are
    // final: with a, c in the layout, putting c at 0 gives c, a, and d then lands at 2.
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        list_->insertWidget(i, rows_[static_cast<std::size_t>(i)]);
    // Rows are made after "Aggiungi allegato…" and the sheet's buttons: Tab meets them above the button.
    std::vector<QWidget*> order(rows_.begin(), rows_.end());
    order.push_back(add_);
    placeInTabOrder(*this, order);
}

void AttachmentsSection::setDropTargeted(bool targeted)
{
    if (dropTargeted_ == targeted)
        return;
    dropTargeted_ = targeted;
    update();
}

std::optional<QColor> AttachmentsSection::tint() const
{
    if (!dropTargeted_)
        return std::nullopt;
    return withOpacity(themePalette().accent.color(), dropTintOpacity);
}

QString AttachmentsSection::shownError() const
{
    // isHidden() tells whether the row itself was hidden, so the answer also holds while the sheet
    // is not on screen, when isVisible() would be false.
    return errorRow_->isHidden() ? QString() : error_->text();
}

void AttachmentsSection::paintEvent(QPaintEvent*)
{
    // A parent is painted before its children, so the tint stays behind the rows.
    if (const std::optional<QColor> color = tint()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*color);
        painter.drawPath(roundedRectPath(QRectF(rect()), 6));
    }
}

} // namespace orvanta::ui
