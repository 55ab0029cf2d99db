#include "app/ui/import/import_view.h"

#include "app/model/app_texts.h"
#include "app/model/latest_job.h"
#include "app/model/ledger_view_model.h"
#include "app/model/thread_handoff.h"
#include "app/ui/import/import_summary.h"
#include "app/ui/import/import_texts.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace orvanta::ui {

ImportView::ImportView(LedgerViewModel& model, QWidget* parent)
    : QDialog(parent)
    , model_(model)
    , conversion_(new LatestJob(this))
{
    Q_ASSERT(model.importSession());
    const ImportSession& session = *model.importSession();
    fileName_ = QString::fromStdString(session.fileName);
    // The session's own records: every conversion's worker shares them, nobody changes them.
    rows_ = session.rows;
    options_ = CSVImporter::suggestOptions(*rows_, model.calendar());
    accountID_ = QString::fromUtf8(Account::mainID);
    columnNames_ = importColumnNames(*rows_, options_.hasHeader);

    setObjectName(QStringLiteral("importView"));
    setWindowTitle(appText("Importa estratto conto CSV…"));
    setAccessibleName(appText("Colonne di «%@»", {textArg(fileName_)}));
    setFixedSize(sheetWidth, sheetHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    form_ = new GroupedForm(this);
    form_->setObjectName(QStringLiteral("importForm"));
    column->addWidget(form_, 1);
    buildColumnsSection();
    buildAccountSection();
    buildCategoriesSection();
    buildPreviewSection();
    buildButtons();

    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, [this] {
        // After an import, or while its own merge lands, the sheet has nothing left to convert.
        if (committed_ || (merging_ && !model_.isMergingImport()))
            return;
        updateAccountSection();
        fillCategoryPickers();
        convert();
    });
    convert();
}

namespace {

// A preview of many movements takes a while to free; the pool's thread does it, away from the window.
void disposeOffMainThread(std::shared_ptr<const ImportPreview> preview)
{
    if (preview && preview->movements.size() >= 1000)
        releaseInBackground(std::move(preview));
}

} // namespace

ImportView::~ImportView()
{
    disposeOffMainThread(std::move(preview_));
    // The model usually let go of the session first: the sheet holds the records' last reference.
    releaseStatement(std::move(rows_));
    // A conversion in flight stops; the job waits for its worker when it goes with the dialog.
    conversion_->cancel();
    if (model_.isMergingImport())
        model_.cancelImportMerge();
}

bool ImportView::event(QEvent* event)
{
    // Taking the focus from the window it opens over, the sheet and that window both repaint in their
    // active and inactive colours, in the same turn of the loop: together, over a full book, longer than
    // a frame. The sheet's repaint goes to a later turn, on a timer: an event posted again could still be
    // delivered in this turn, as posted layouts are settled before each paint.
    if (event->type() == QEvent::WindowActivate) {
        activated_ = true;
    } else if (event->type() == QEvent::UpdateRequest && std::exchange(activated_, false)) {
        QTimer::singleShot(1, Qt::PreciseTimer, this, [this] {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(this, &request);
        });
        return true;
    }
    return QDialog::event(event);
}

bool ImportView::isConverting() const
{
    return conversion_->isRunning();
}

void ImportView::buildButtons()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("importButtons"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(GroupedForm::margin, 10, GroupedForm::margin, 14);
    cancel_ = new QPushButton(appText("Annulla"), bar);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setAccessibleName(appText("Annulla"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    import_ = new QPushButton(bar);
    import_->setObjectName(QStringLiteral("import"));
    import_->setDefault(true);
    connect(import_, &QPushButton::clicked, this, &ImportView::importPreview);
    row->addStretch(1);
    row->addWidget(cancel_);
    row->addWidget(import_);
    layout()->addWidget(bar);
    // While it cannot be pressed (a conversion or a merge running) the keyboard waits on "Annulla" beside
    // it, not on the sheet's first control where Qt would send it, and comes back once it can.
    keysWaitBeside(*import_, *this, cancel_);
    // The count of unreadable rows goes when a new conversion reads them all; its place is the button row.
    keysWaitBeside(*problemsToggle_, *this, cancel_);
    updateImportButton();
}

void ImportView::changeOptions(const std::function<void(CSVImportOptions&)>& change)
{
    CSVImportOptions changed = options_;
    change(changed);
    if (changed == options_)
        return;
    options_ = std::move(changed);
    convert();
}

void ImportView::convert()
{
    if (committed_)
        return;
    // Everything the worker reads is its own: the shared records, copies of the options, the book
    // (its blocks are shared and never changed in place while another copy holds them) and the calendar.
    conversion_->start<ImportPreview>(
        [rows = rows_, options = options_, book = model_.ledger(), account = accountID_.toStdString(),
            calendar = model_.calendar()](std::stop_token stop) {
            return makeImportPreview(*rows, options, book, account, calendar, std::move(stop));
        },
        [this](ImportPreview preview) {
            disposeOffMainThread(std::move(preview_));
            preview_ = std::make_shared<const ImportPreview>(std::move(preview));
            showPreview();
            Q_EMIT previewShown();
        });
    showPreview();
}

void ImportView::updateImportButton()
{
    const long long count = preview_ ? static_cast<long long>(preview_->movements.size()) : 0;
    const QString text = appTextN("Importa %lld movimento", "Importa %lld movimenti", count);
    import_->setText(text);
    import_->setAccessibleName(text);
    import_->setEnabled(count > 0 && !isConverting() && !model_.isMergingImport() && !committed_);
}

void ImportView::importPreview()
{
    if (!preview_ || preview_->movements.empty() || isConverting() || model_.isMergingImport() || committed_)
        return;
    if (preview_->movements.size() > LedgerViewModel::backgroundMergeThreshold) {
        mergeInBackground();
        return;
    }
    committed_ = true;
    showSummary(model_.commitImport(preview_->movements, detectTransfers_));
}

void ImportView::mergeInBackground()
{
    auto* progress = new QProgressDialog(appText("Importazione dei movimenti…"), appText("Annulla"), 0, 0, this);
    progress->setObjectName(QStringLiteral("mergeProgress"));
    progress->setWindowTitle(appText("Importa estratto conto CSV…"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    mergeProgress_ = progress;
    connect(progress, &QProgressDialog::canceled, this, [this] {
        // The merge is dropped; the book stays as it was and the sheet stays open.
        merging_ = false;
        model_.cancelImportMerge();
        // Closing would report a cancel again.
        if (mergeProgress_) {
            mergeProgress_->disconnect(this);
            mergeProgress_->deleteLater();
        }
        updateImportButton();
    });
    QPointer<ImportView> self = this;
    merging_ = true;
    // The preview's own movements, shared with the merge: it stays on screen, and a cancelled merge can
    // be started again on it.
    std::shared_ptr<const std::vector<Transaction>> movements(preview_, &preview_->movements);
    model_.commitImportInBackground(std::move(movements), detectTransfers_, [self](ImportResult result) {
        if (!self)
            return;
        self->merging_ = false;
        self->committed_ = true;
        if (self->mergeProgress_) {
            self->mergeProgress_->disconnect(self);
            self->mergeProgress_->deleteLater();
        }
        self->showSummary(result);
    });
    updateImportButton();
}

void ImportView::showSummary(const ImportResult& result)
{
    updateImportButton();
    QMessageBox* alert = makeImportSummary(result, this);
    summary_ = alert;
    // OK, Escape or the window's close button: the sheet closes with the alert.
    connect(alert, &QMessageBox::finished, this, &QDialog::accept);
    alert->open();
    Q_EMIT summaryShown();
}

} // namespace orvanta::ui
