// Shots of the movement editor on a small book of its own (two accounts, two people, a long custom
// category, a movement in dollars, an income with attachments): a new expense, a repeating transfer, a foreign
// currency, a split, the attachments, the new-category popup and the preview of an attached picture.

#include "app/model/ledger_view_model.h"
#include "app/model/thread_handoff.h"
#include "app/tools/shot_registry.h"
#include "app/ui/editor/attachment_preview_dialog.h"
#include "app/ui/editor/new_category_popup.h"
#include "app/ui/editor/transaction_editor.h"
#include "core/ledger_store.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <fstream>
#include <functional>
#include <memory>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

// The ids are drawn once per book. The constructor stores the movements and people under them, and
// the shots use the same ids to open a movement or toggle a share.
struct ShotBook {
    Uuid dinner = Uuid::random();
    Uuid receipts = Uuid::random();
    Person anna {Uuid::random(), "Anna"};
    Person bruno {Uuid::random(), "Bruno"};
};

// A model over a temporary folder holding the shots' book and the attached files.
class ShotModel {
public:
    // Files first, then the book, then the model: the model is handed only the root folder, so
    // what it is to find there must already be written.
    ShotModel()
    {
        // Where the system doesn't know the time zone, the default calendar stands in and the
        // shots can still be made.
        const Calendar calendar = Calendar::named("Europe/Rome").value_or(Calendar());
        // A fixed moment, also given to the model as its clock, so the dates shown don't depend on
        // the day the tool runs.
        const Instant now = calendar.date(2026, 3, 15, 10, 30);
        const std::filesystem::path root = folder_.path().toStdString();
        const std::filesystem::path attachments = root / "Allegati";
        std::filesystem::create_directories(attachments);
        writeFiles(attachments);

        LedgerData book;
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt},
            {"carta", "Carta di credito", "creditcard", Decimal(0), std::nullopt}};
        book.people = {ids.anna, ids.bruno};
        book.customCategories.push_back(
            {"custom-regali", "Regali per amici e parenti lontani", "gift", TransactionKind::expense});
        Transaction dinner;
        dinner.id = ids.dinner;
        dinner.amount = Decimal::parse("91.95").value_or(Decimal(0));
        dinner.date = calendar.date(2026, 3, 10, 12);
        dinner.categoryID = "ristoranti";
        dinner.note = "Cena a New York";
        dinner.setCurrency("USD");
        // The movement carries both figures: 100 in dollars and 91.95 as its amount, which makes
        // 0.9195 for one dollar.
        dinner.setOriginalAmount(Decimal(100));
        book.transactions.push_back(dinner);
        Transaction bill;
        bill.id = ids.receipts;
        bill.kind = TransactionKind::income;
        bill.amount = Decimal(84);
        bill.date = calendar.date(2026, 3, 12, 12);
        bill.categoryID = "altre-entrate";
        bill.note = "Rimborso luce e gas";
        // Each record holds a shown name, a file name, a size and a date. The first three file
        // names match what writeFiles creates; the sizes are written by hand and not measured. The
        // fourth has a path leading out of the attachments folder, a size of 0 and no file made
        // for it.
        bill.setAttachments({{Uuid::random(), "Bolletta marzo.pdf", "bolletta.pdf", 48'213, now},
            {Uuid::random(), "Foto del contatore.png", "contatore.png", 1'284'112, now},
            {Uuid::random(), "Ricevuta di pagamento con un nome molto lungo del fornitore di energia.txt",
                "ricevuta.txt", 812, now},
            {Uuid::random(), "../fuori.pdf", "../fuori.pdf", 0, now}});
        book.transactions.push_back(bill);
        // The book reaches the model by way of the disk, so it must be saved before makeDefault is
        // called.
        LedgerStore(root / "movimenti.json").save(book);
        model = LedgerViewModel::makeDefault(std::nullopt, root, settings(), calendar, [now] { return now; });
    }

    // Static, so the preview shot can make the files without a book or a model. The folder must
    // exist already, as nothing here creates it.
    static void writeFiles(const std::filesystem::path& folder)
    {
        {
            // The painter is declared after the writer and so destroyed before it, which ends the
            // drawing while its device still exists.
            QPdfWriter writer(QString::fromStdString((folder / "bolletta.pdf").string()));
            QPainter painter(&writer);
            QFont font = painter.font();
            font.setPointSize(28);
            painter.setFont(font);
            painter.drawText(QPointF(400, 800), QStringLiteral("Bolletta"));
            // Coordinates are in the writer's units, 1200 to the inch by default: the bar is 5
            // inches wide and a quarter of an inch high.
            painter.fillRect(QRectF(400, 1200, 6000, 300), QColor(40, 90, 160));
        }
        QImage meter(480, 320, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        meter.fill(QColor(60, 120, 90));
        {
            QPainter painter(&meter);
            painter.setBrush(QColor(230, 220, 180));
            // Centred in the picture: (480 - 200) / 2 = 140 across and (320 - 200) / 2 = 60 down.
            // The block then ends the painter before the image is saved.
            painter.drawEllipse(QRectF(140, 60, 200, 200));
        }
        meter.save(QString::fromStdString((folder / "contatore.png").string()), "PNG");
        // The temporary stream closes at the end of the statement, so the text is on disk when the
        // function returns.
        std::ofstream(folder / "ricevuta.txt") << "Pagamento ricevuto.\nImporto: 84,00 €\n";
    }

    // The order of these members matters, since they are destroyed in reverse: the model goes
    // before the settings it was given, the store before its QSettings, and the folder last, so
    // that settings written on the way out still have a place to go.
    QTemporaryDir folder_;
    std::unique_ptr<QSettings> settingsFile_;
    std::unique_ptr<SettingsStore> settingsStore_;
    ShotBook ids;
    std::unique_ptr<LedgerViewModel> model;

private:
    // Called once, by the constructor. A second call would replace the objects behind the
    // reference the model already has. The settings live in the temporary folder, apart from those
    // of the context.
    SettingsStore& settings()
    {
        settingsFile_ = std::make_unique<QSettings>(folder_.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        settingsStore_ = std::make_unique<SettingsStore>(*settingsFile_);
        return *settingsStore_;
    }
};

// The editor on a draft the setup prepares, a window of its own as the main window shows it. Its book
// lives as long as it does: the holder is its last child, so it goes after every widget.
class BookHolder : public QObject {
public:
    ShotModel book;
};

// openDraft must leave a draft open in the model, because it is dereferenced unchecked to build
// the editor. prepare is optional and works on the finished editor, before the wait for background
// work, so that files or fields it changes are covered too.
QWidget* editorShot(const std::function<void(ShotModel&)>& openDraft,
    const std::function<void(ui::TransactionEditor&, ShotModel&)>& prepare = {})
{
    // Until the editor takes it over, the unique_ptr frees the book if a step in between throws.
    auto holder = std::make_unique<BookHolder>();
    openDraft(holder->book);
    auto* editor = new ui::TransactionEditor(*holder->book.model, *holder->book.model->draft());
    if (prepare)
        prepare(*editor, holder->book);
    // Thumbnails come from the pool; they are in place before the picture is taken.
    orvanta::backgroundPool().waitForDone();
    // Waiting for the pool only ends the work there; results posted to this thread are delivered
    // when its events are processed.
    QCoreApplication::processEvents();
    // Done after prepare and the events, both of which may add children to the editor; attached
    // earlier, the holder would no longer be the last.
    holder.release()->setParent(editor);
    return editor;
}

// Finds the field by its object name at any depth. If there is none by that name, nothing happens
// and the shot shows the field unfilled.
void typeInto(ui::TransactionEditor& editor, const char* field, const QString& text)
{
    if (auto* edit = editor.findChild<QLineEdit*>(QString::fromLatin1(field)))
        edit->setText(text);
}

// Each editor entry builds a book of its own and ignores the context, so what one shot types or
// toggles can't reach another.
const tools::ShotArea editorShots(QStringLiteral("editor"),
    {
        {QStringLiteral("expense"), 0,
            [](ShotContext&) {
                return editorShot([](ShotModel& m) { m.model->newTransaction(TransactionEditorMode::expense); },
                    [](ui::TransactionEditor& editor, ShotModel&) {
                        typeInto(editor, "amountField", QStringLiteral("12,50"));
                        // Markup, an ampersand and an accent, which a line edit shows just as
                        // typed.
                        typeInto(editor, "noteField", QStringLiteral("Pranzo <b>al bar</b> & caffè"));
                    });
            },
            false},
        {QStringLiteral("transfer"), 0,
            [](ShotContext&) {
                return editorShot([](ShotModel& m) { m.model->newTransaction(TransactionEditorMode::transfer); },
                    [](ui::TransactionEditor& editor, ShotModel&) {
                        typeInto(editor, "amountField", QStringLiteral("200"));
                        // setChecked emits toggled when the state changes, so whatever listens to
                        // the box reacts as it would to a click.
                        if (auto* repeat = editor.findChild<QCheckBox*>(QStringLiteral("repeatToggle")))
                            repeat->setChecked(true);
                    });
            },
            false},
        {QStringLiteral("foreign_currency"), 0,
            [](ShotContext&) { return editorShot([](ShotModel& m) { m.model->editTransaction(m.ids.dinner); }); },
            false},
        {QStringLiteral("split"), 0,
            [](ShotContext&) {
                return editorShot([](ShotModel& m) { m.model->newTransaction(TransactionEditorMode::expense); },
                    [](ui::TransactionEditor& editor, ShotModel& m) {
                        typeInto(editor, "amountField", QStringLiteral("100"));
                        // The people's ids come from this editor's own book; those of another
                        // ShotModel would be different random values.
                        editor.toggleShare(m.ids.anna.id, true);
                        editor.toggleShare(m.ids.bruno.id, true);
                    });
            },
            false},
        {QStringLiteral("attachments"), 0,
            [](ShotContext&) {
                return editorShot([](ShotModel& m) { m.model->editTransaction(m.ids.receipts); },
                    [](ui::TransactionEditor& editor, ShotModel&) {
                        // Stands for the outcome of a file panel without opening one: it carries
                        // an error and no files, and goes in through importFiles.
                        ui::TransactionEditor::PanelResult failed;
                        failed.error = QStringLiteral("«Documenti» non è un file: le cartelle e i pacchetti non si "
                                                      "possono allegare.");
                        editor.importFiles(failed);
                    });
            },
            false},
        {QStringLiteral("category_popup"), 0,
            [](ShotContext&) {
                auto* popup = new ui::NewCategoryPopup(nullptr);
                // Plain widget flags take away the popup's window type, so it can be drawn like an
                // ordinary widget.
                popup->setWindowFlags(Qt::Widget);
                popup->open(TransactionKind::expense, nullptr);
                if (auto* name = popup->findChild<QLineEdit*>(QStringLiteral("newCategoryName")))
                    name->setText(QStringLiteral("Regali"));
                // The message comes after the name, so no reaction to the changed text can follow
                // it.
                popup->showError(QStringLiteral("Esiste già una categoria con questo nome."));
                popup->hide();
                return popup;
            },
            false},
        {QStringLiteral("preview"), 0,
            [](ShotContext&) {
                auto* shot = new QWidget;
                // On the heap because the folder must outlast this function: the preview is given
                // a path inside it.
                auto* folder = new QTemporaryDir;
                const std::filesystem::path file
                    = std::filesystem::path(folder->path().toStdString()) / "contatore.png";
                ShotModel::writeFiles(file.parent_path());
                auto* preview = new ui::AttachmentPreviewDialog(
                    {Uuid::random(), "Foto del contatore.png", "contatore.png", 1'284'112, {}}, file, shot);
                // As a plain widget the dialog can sit in the layout of the outer widget instead
                // of opening as a window.
                preview->setWindowFlags(Qt::Widget);
                auto* layout = new QVBoxLayout(shot);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(preview);
                shot->setFixedSize(preview->size());
                // QTemporaryDir is not a QObject and can't be a child of the shot, so the
                // destroyed signal deletes it, and the folder with it.
                QObject::connect(shot, &QObject::destroyed, [folder] { delete folder; });
                return shot;
            },
            false},
    });

} // namespace
