#pragma once
// A folder's path as the Backup tab shows it: plain text, at most two lines, shortened in the middle
// when longer, selectable; the whole path stays in the tooltip and the accessible name.

#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

class FolderPathLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit FolderPathLabel(QWidget* parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString& path);

    // The path broken into at most two lines of `width` pixels, shortened in the middle to fit.
    static QString fitted(const QString& path, const QFontMetrics& metrics, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();

    QString path_;
};

} // namespace orvanta::ui
