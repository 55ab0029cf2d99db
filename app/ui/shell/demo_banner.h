#pragma once
// The notice above every page while the sample book is shown, with the button that leaves it.

#include "app/ui/widgets/notice_banner.h"

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class DemoBanner : public QWidget {
    Q_OBJECT
public:
    explicit DemoBanner(LedgerViewModel& model, QWidget* parent = nullptr);

    NoticeBanner* banner() const { return banner_; }

private:
    NoticeBanner* banner_;
};

} // namespace orvanta::ui
