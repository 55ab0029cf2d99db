#pragma once
// The in-app preview of an attached file's stored copy, window-modal over the editor: a picture for an
// image, the pages for a PDF, the text for a text file (plain, its first MiB), and for any other type its
// icon, name and size. The file is only read: nothing attached is run or handed to another program.

#include "core/attachment.h"

#include <QDialog>
#include <filesystem>

namespace orvanta::ui {

class AttachmentPreviewDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr qint64 textLimit = 1024 * 1024;
    static constexpr int maximumPdfPages = 50;

    enum class Kind { image, pdf, text, other };

    AttachmentPreviewDialog(const Attachment& attachment, const std::filesystem::path& file, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // How a file is shown, by its content and name.
    static Kind kindOf(const std::filesystem::path& file);

private:
    QWidget* makeImage(const std::filesystem::path& file);
    QWidget* makePdf(const std::filesystem::path& file);
    QWidget* makeText(const std::filesystem::path& file);
    QWidget* makeOther(const Attachment& attachment, const std::filesystem::path& file);

    Kind kind_;
    // The file's name as written: the title, and what assistive tools call the content.
    QString name_;
};

} // namespace orvanta::ui
