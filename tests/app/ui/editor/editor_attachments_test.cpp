// Attachments in the editor with real files: chosen in the panel (a folder and a file over the limit
// among them), dropped, removed, a stored name that points outside the folder, cancelled copies removed
// by the next save, and the in-app preview of each kind. Nothing attached is ever run.

#include "app/model/thread_handoff.h"
#include "app/ui/editor/attachment_preview_dialog.h"
#include "app/ui/editor/attachment_row.h"
#include "app/ui/editor/attachment_thumbnail.h"
#include "app/ui/editor/attachments_section.h"
#include "app/ui/format/screen_format.h"
#include "tests/app/support/pool_held.h"
#include "tests/app/ui/editor/editor_test_support.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <fstream>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Real files are made in a folder below the test's root and handed to the editor through its file
// panel or as a drop. The checks then compare the editor's draft, the rows of the attachments
// section and the files in the attachments folder, which have to agree. Thumbnails come from a
// background pool, so the tests wait for them with a condition instead of reading them at once.
// Each test declares its model before its editor, so the editor is destroyed first.
class EditorAttachmentsTest : public test::EditorTest {
public:
    std::filesystem::path outside() const { return root() / "scelti"; }

    // Writes one byte and lets resize_file stretch the file to the size asked for, so a 25 MB file
    // needs no loop of writes. The file has to exist before it can be resized.
    std::filesystem::path file(const std::string& name, std::uintmax_t size)
    {
        std::filesystem::create_directories(outside());
        const std::filesystem::path path = outside() / name;
        // The stream is a temporary: it closes at the end of this statement, so the byte is on
        // disk before the size is set.
        std::ofstream(path, std::ios::binary).put('x');
        std::filesystem::resize_file(path, size);
        return path;
    }
    std::filesystem::path picture(const std::string& name)
    {
        std::filesystem::create_directories(outside());
        const std::filesystem::path path = outside() / name;
        // Twice as wide as tall, so a scaled copy shows by its size whether the proportions were
        // kept.
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }
    // A one-page PDF document.
    std::filesystem::path document(const std::string& name)
    {
        std::filesystem::create_directories(outside());
        const std::filesystem::path path = outside() / name;
        writePdf(path);
        return path;
    }
    // Static and public, so that the preview cases at the end can call it without a fixture
    // object.
    static void writePdf(const std::filesystem::path& path)
    {
        QPdfWriter writer(QString::fromStdString(path.string()));
        // Declared after the writer and so destroyed before it: the painter ends its work while
        // the writer still exists, and the PDF is finished when the function returns.
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Scontrino"));
    }
    std::unique_ptr<LedgerViewModel> makeNewExpense()
    {
        writeBook(LedgerData {});
        auto model = makeModel();
        model->newTransaction(TransactionEditorMode::expense);
        return model;
    }
    static ui::AttachmentsSection* section(ui::TransactionEditor& editor)
    {
        return child<ui::AttachmentsSection>(editor, "attachmentsRows");
    }
    // Lets tasks still on the pool finish, so none of them is left reading this test's files when
    // the next test begins.
    void TearDown() override { orvanta::backgroundPool().waitForDone(); }
};

// Of five chosen paths the folder and the oversized file are refused. The other three keep the
// order in which they were chosen, and one refusal does not stop the files after it.
TEST_F(EditorAttachmentsTest, ChosenFilesAreCopiedInOrderAndTheRefusedOnesListed)
{
    auto model = makeNewExpense();
    auto editor = openEditor(*model);
    std::vector<std::filesystem::path> answered;
    editor->setFilePanel([&](QWidget*, std::function<void(ui::TransactionEditor::PanelResult)> done) {
        ui::TransactionEditor::PanelResult result;
        // The limit is 25 × 1024 × 1024 = 26,214,400 bytes: "esatto.bin" has just that size and is
        // taken, "grande.bin" has one byte more and is refused.
        result.files = {document("Scontrino.PDF"), outside() / "cartella", file("grande.bin", 26'214'401),
            file("esatto.bin", 26'214'400), picture("foto.png")};
        // The list above only names this folder. It has to exist before done() is called, or the
        // editor would meet a missing path instead of a folder.
        std::filesystem::create_directories(outside() / "cartella");
        // Answering inside the callback means the files are already in the draft when the click
        // below returns, so the checks after it need no wait.
        done(result);
    });
    QTest::mouseClick(child<QPushButton>(*editor, "addAttachmentButton"), Qt::LeftButton);

    const std::vector<Attachment>& added = editor->draft().attachments;
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0].originalName, "Scontrino.PDF");
    // The original name keeps its capitals, while the extension of the stored name is in lower
    // case.
    EXPECT_TRUE(added[0].storedName.ends_with(".pdf"));
    EXPECT_EQ(added[1].originalName, "esatto.bin");
    EXPECT_EQ(added[1].byteCount, 26'214'400);
    EXPECT_EQ(added[2].originalName, "foto.png");
    for (const Attachment& attachment : added)
        EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / attachment.storedName));
    // One line for each refused file, in the order chosen, joined into a single message.
    EXPECT_EQ(editor->attachmentError(),
        QStringLiteral("«cartella» non è un file: le cartelle e i pacchetti non si possono allegare.\n"
                       "«grande.bin» supera i 25 MB."));
    EXPECT_EQ(section(*editor)->shownError(), *editor->attachmentError());

    const std::vector<ui::AttachmentRow*>& rows = section(*editor)->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("Scontrino.PDF"));
    EXPECT_EQ(rows[1]->shownSize(), ui::fmt::fileSize(26'214'400));
    // The size is shown in decimal megabytes with a comma: 26,214,400 / 1,000,000 = 26.2144, so
    // the text starts with "26,2".
    EXPECT_TRUE(rows[1]->shownSize().startsWith(QStringLiteral("26,2")));
    // The picture's thumbnail comes later, off the main thread, at twice the drawn size.
    ASSERT_TRUE(waitFor([&] { return rows[2]->thumbnail()->shownContent() == QStringLiteral("thumbnail"); }));
    // The 400 × 200 picture is fitted into a square of 64 pixels: the width becomes 64 and the
    // height 200 × 64 / 400 = 32.
    EXPECT_EQ(rows[2]->thumbnail()->thumbnail().size(), QSize(64, 32));
    // The PDF's first page.
    ASSERT_TRUE(waitFor([&] { return rows[0]->thumbnail()->shownContent() == QStringLiteral("thumbnail"); }));
    // The page is upright, so its height is the side that reaches 64. The width is left unchecked.
    EXPECT_EQ(rows[0]->thumbnail()->thumbnail().height(), 64);

    // A successful drop replaces the message; removing a row asks nothing and deletes no file.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(picture("due.png").string()))});
    EXPECT_TRUE(editor->dropFiles(dropped.urls()));
    EXPECT_EQ(editor->attachmentError(), std::nullopt);
    ASSERT_EQ(editor->draft().attachments.size(), 4u);
    // A copy and not a reference: the click below takes this element out of the draft, and its
    // stored name is still needed to look for the file.
    const Attachment first = editor->draft().attachments.front();
    QTest::mouseClick(
        section(*editor)->rows()[0]->findChild<QToolButton*>(QStringLiteral("removeButton")), Qt::LeftButton);
    ASSERT_EQ(editor->draft().attachments.size(), 3u);
    EXPECT_EQ(editor->draft().attachments.front().originalName, "esatto.bin");
    EXPECT_TRUE(std::filesystem::exists(attachmentsFolder() / first.storedName));
    // Matching ids show that the rows were brought in line with the draft, and that the first row
    // is not a leftover of the removed file.
    EXPECT_EQ(section(*editor)->rows()[0]->attachment().id, editor->draft().attachments.front().id);

    QTest::mouseClick(child<QPushButton>(*editor, "confirmButton"), Qt::LeftButton); // no amount: nothing
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("8"));
    QTest::mouseClick(child<QPushButton>(*editor, "confirmButton"), Qt::LeftButton);
    writesSinceLastLook(*model);
    ASSERT_EQ(bookOnDisk().transactions.size(), 1u);
    // Three files from the panel, plus one dropped, minus one removed. The single transaction
    // checked above also shows that the first press, without an amount, saved nothing.
    EXPECT_EQ(bookOnDisk().transactions.begin()->attachments().size(), 3u);
}

// Qt's raster engine runs parts of a repaint on Qt's global pool; thumbnails are made on a pool of
// their own, so neither waits for the other.
TEST_F(EditorAttachmentsTest, AThumbnailComesWhileQtsGlobalPoolIsBusy)
{
    const std::filesystem::path file = picture("foto.png");
    ui::AttachmentThumbnail thumbnail(32);
    test::PoolHeld held;
    thumbnail.setFile(file);
    // The global pool is still held here and is let go only afterwards, so the thumbnail cannot
    // have been waiting for one of its threads.
    EXPECT_TRUE(waitFor([&] { return thumbnail.shownContent() == QStringLiteral("thumbnail"); }));
    EXPECT_TRUE(held.release());
}

// Many rows ask for their pictures at once: one task of the pool makes them in turn, so the other threads
// (and their cores) stay free for the sheet. A view that moved on to another file gets that file's picture,
// and a view gone before its turn is skipped.
TEST_F(EditorAttachmentsTest, ThePicturesOfManyRowsAreMadeOneAfterAnother)
{
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 6; ++i)
        files.push_back(picture("foto" + std::to_string(i) + ".png"));
    // Four times as tall as wide, unlike the other pictures, so the size of the thumbnail tells
    // which file it was made from.
    const std::filesystem::path tall = outside() / "alta.png";
    QImage upright(100, 400, QImage::Format_RGB32);
    upright.fill(Qt::darkBlue);
    ASSERT_TRUE(upright.save(QString::fromStdString(tall.string()), "PNG"));
    // Drains earlier work first, so that the thread count read below belongs to the requests of
    // this test alone.
    orvanta::backgroundPool().waitForDone();

    std::vector<std::unique_ptr<ui::AttachmentThumbnail>> views;
    for (const std::filesystem::path& file : files) {
        views.push_back(std::make_unique<ui::AttachmentThumbnail>(32));
        views.back()->setFile(file);
    }
    // At most one and not exactly one: the task may already have ended when the count is read.
    EXPECT_LE(orvanta::backgroundPool().activeThreadCount(), 1);
    // Asks again on a view whose first request may be waiting, running or done. Whichever it is,
    // the later file has to win.
    views[1]->setFile(tall);
    // Destroys a view whose picture may still be due. The task must cope with that, and the wait
    // below lets the empty pointer pass.
    views[4].reset();

    ASSERT_TRUE(waitFor([&] {
        return std::all_of(views.begin(), views.end(),
            [](const auto& view) { return !view || view->shownContent() == QStringLiteral("thumbnail"); });
    }));
    EXPECT_EQ(views[0]->thumbnail().size(), QSize(64, 32));
    // 100 × 400 fitted into 64 gives 16 × 64. A result of 64 × 32 would be the picture of the file
    // asked for first.
    EXPECT_EQ(views[1]->thumbnail().size(), QSize(16, 64));
}

// A long name is cut in the middle to the room its row has once laid out, and read whole.
TEST_F(EditorAttachmentsTest, ALongNameIsCutInTheMiddleToItsRowAndReadWhole)
{
    const std::string name = "Ricevuta del pagamento della assicurazione auto e moto per tutto il duemilaventisei.pdf";
    auto model = makeNewExpense();
    auto editor = openEditor(*model);
    ASSERT_TRUE(editor->dropFiles({QUrl::fromLocalFile(QString::fromStdString(file(name, 10).string()))}));
    // The name is cut to the width of its label, which is known only after the layout has run, so
    // pending events are handled before the row is read.
    settle();
    ASSERT_EQ(section(*editor)->rows().size(), 1u);
    ui::AttachmentRow* row = section(*editor)->rows().front();
    auto* label = row->findChild<QLabel*>(QStringLiteral("attachmentName"));
    ASSERT_NE(label, nullptr);
    const QString shown = row->shownName();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Ricevuta"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".pdf"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // Measured with the label's own font: the shortened text has to fit the room the label really
    // has.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
    EXPECT_EQ(row->accessibleName(), QString::fromStdString(name));
    EXPECT_EQ(label->accessibleName(), QString::fromStdString(name));
}

TEST_F(EditorAttachmentsTest, CopiesOfACancelledDraftGoWithTheNextSave)
{
    auto model = makeNewExpense();
    auto editor = openEditor(*model);
    // A local file and a web address in one drop: the address is passed over, the file is
    // attached, and the drop still counts as successful.
    ASSERT_TRUE(editor->dropFiles({QUrl::fromLocalFile(QString::fromStdString(file("a.txt", 10).string())),
        QUrl(QStringLiteral("https://example.org/b.txt"))}));
    ASSERT_EQ(editor->draft().attachments.size(), 1u);
    // Taken before the cancel, because the draft that holds the stored name is gone afterwards.
    const std::filesystem::path copy = attachmentsFolder() / editor->draft().attachments.front().storedName;
    ASSERT_TRUE(std::filesystem::exists(copy));
    QTest::mouseClick(child<QPushButton>(*editor, "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(model->draft());

    // The next save, asked after the copy was made, cleans the folder.
    clock = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now())
        + std::chrono::seconds(10);
    // This save comes from the model without the editor, so the cleaning does not depend on an
    // editor being open.
    ASSERT_EQ(model->quickAdd(TransactionKind::expense, "3", "spesa", ""), std::nullopt);
    // Saving works in the background, so the folder is looked at only once the disk work has come
    // to rest.
    model->disk().waitUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// The stored name comes from the book on disk, so it is data like any other. One that climbs out
// of the folder still gives a row with its original name, but no file behind it.
TEST_F(EditorAttachmentsTest, AStoredNameReachingOutsideTheFolderShowsDocAndOpensNothing)
{
    LedgerData book;
    Transaction bill = expense("30", march(4));
    const std::filesystem::path secret = root() / "x";
    // A real file is written, so that a missing one is not the reason why nothing opens.
    std::ofstream(secret) << "fuori";
    bill.setAttachments({{Uuid::random(), "bolletta.pdf", "../x", 5, march(4)}});
    book.transactions.push_back(bill);
    writeBook(book);
    auto model = makeModel();
    model->editTransaction(bill.id);
    auto editor = openEditor(*model);
    ASSERT_EQ(section(*editor)->rows().size(), 1u);
    ui::AttachmentRow* row = section(*editor)->rows().front();
    EXPECT_EQ(row->thumbnail()->file(), std::nullopt);
    EXPECT_EQ(row->thumbnail()->shownContent(), QStringLiteral("doc"));
    EXPECT_EQ(row->shownName(), QStringLiteral("bolletta.pdf"));
    // The button and the double click are two ways to the preview, and both have to stay without
    // effect.
    QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("previewButton")), Qt::LeftButton);
    QTest::mouseDClick(row, Qt::LeftButton);
    EXPECT_EQ(editor->findChild<ui::AttachmentPreviewDialog*>(), nullptr);
}

// A model made without its stores can still open a draft, but has nowhere to put a copy.
TEST_F(EditorAttachmentsTest, WithoutAnAttachmentStoreNothingCanBeAdded)
{
    auto model = std::make_unique<LedgerViewModel>(
        std::nullopt, std::nullopt, std::nullopt, settings.store(), calendar, [this] { return clock; });
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    EXPECT_FALSE(child<QPushButton>(*editor, "addAttachmentButton")->isEnabled());
    // A drop does not pass through the disabled button, so it has to be refused on its own.
    EXPECT_FALSE(editor->dropFiles({QUrl::fromLocalFile(QString::fromStdString(file("a.txt", 10).string()))}));
    EXPECT_TRUE(editor->draft().attachments.empty());
}

// One file to preview: its name with the extension, a function that writes its content at a given
// path, and the kind of preview expected for it.
struct PreviewCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
    ui::AttachmentPreviewDialog::Kind kind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PreviewCase. Without it a failed case would be printed as raw bytes instead of its name.
void PrintTo(const PreviewCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class PreviewTest : public EditorAttachmentsTest, public ::testing::WithParamInterface<PreviewCase> { };

TEST_P(PreviewTest, EachKindIsShownInTheSheetAndNothingRuns)
{
    const PreviewCase& c = GetParam();
    std::filesystem::create_directories(outside());
    const std::filesystem::path chosen = outside() / c.name;
    // The content has to be there before the drop, since the editor makes its copy then.
    c.write(chosen);
    auto model = makeNewExpense();
    auto editor = openEditor(*model);
    ASSERT_TRUE(editor->dropFiles({QUrl::fromLocalFile(QString::fromStdString(chosen.string()))}));
    ui::AttachmentRow* row = section(*editor)->rows().front();
    QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("previewButton")), Qt::LeftButton);
    auto* preview = editor->findChild<ui::AttachmentPreviewDialog*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->kind(), c.kind);
    // The name as written, "[*]" included, where the desktop and assistive tools read it.
    ASSERT_TRUE(preview->windowHandle());
    // In a Qt window title "[*]" marks the place of the modified sign and is left out of what is
    // shown. The native window's title is compared, since that is where the loss would appear.
    EXPECT_EQ(preview->windowHandle()->title(), QString::fromUtf8(c.name));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(preview)->text(QAccessible::Name), QString::fromUtf8(c.name));
    if (c.kind == ui::AttachmentPreviewDialog::Kind::text) {
        auto* text = preview->findChild<QPlainTextEdit*>(QStringLiteral("previewContent"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("#!/bin/sh")));
        EXPECT_EQ(text->accessibleName(), QString::fromUtf8(c.name));
    }
    // The script was shown, not run.
    EXPECT_FALSE(std::filesystem::exists(root() / "eseguito"));
    preview->close();
    settle();
    // A deferred deletion is not carried out by ordinary event processing outside a running event
    // loop, so it is sent explicitly. Otherwise the closed dialog would still be found as a child
    // of the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor->findChild<ui::AttachmentPreviewDialog*>(), nullptr);
}

// The extension alone does not settle the kind: "finto.pdf" holds plain words and is expected as
// other, while "ricevuta.pdf" is a real document and gets the PDF view.
INSTANTIATE_TEST_SUITE_P(Kinds, PreviewTest,
    ::testing::Values(PreviewCase {"script [*].sh",
                          [](const std::filesystem::path& path) {
                              // If run, the script leaves a file one level above its own folder.
                              // From "scelti" that is "eseguito" in the test's root, where the
                              // test looks for it.
                              std::ofstream(path) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/../eseguito\"\n";
                              // Makes the script executable, so that a missing permission is not
                              // what keeps it from running.
                              std::filesystem::permissions(path, std::filesystem::perms::owner_all);
                          },
                          ui::AttachmentPreviewDialog::Kind::text},
        PreviewCase {"foto.png",
            [](const std::filesystem::path& path) {
                QImage image(50, 40, QImage::Format_RGB32);
                image.fill(Qt::red);
                image.save(QString::fromStdString(path.string()), "PNG");
            },
            ui::AttachmentPreviewDialog::Kind::image},
        PreviewCase {"ricevuta.pdf", [](const std::filesystem::path& path) { EditorAttachmentsTest::writePdf(path); },
            ui::AttachmentPreviewDialog::Kind::pdf},
        PreviewCase {"finto.pdf", [](const std::filesystem::path& path) { std::ofstream(path) << "non un PDF"; },
            ui::AttachmentPreviewDialog::Kind::other},
        PreviewCase {"dati.bin",
            [](const std::filesystem::path& path) {
                std::ofstream out(path, std::ios::binary);
                // Every byte value once, zero included, so the content cannot pass for text.
                for (int i = 0; i < 256; ++i)
                    out.put(static_cast<char>(i));
            },
            ui::AttachmentPreviewDialog::Kind::other}));

} // namespace
