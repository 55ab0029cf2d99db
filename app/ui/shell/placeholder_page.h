#pragma once
// What a page, a sheet, the settings window or the tray panel shows until its screen exists: its title
// and a visible note that the screen is not there yet, inside a dashed frame.

#include "app/model/sidebar_item.h"

#include <QString>
#include <QWidget>

namespace orvanta::ui {

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // For a sidebar page: its title and symbol.
    explicit PlaceholderPage(SidebarItem page, QWidget* parent = nullptr);
    // For anything else: a title and a symbol.
    PlaceholderPage(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    // The note every placeholder shows.
    static QString note();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

} // namespace orvanta::ui
