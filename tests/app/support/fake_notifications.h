#pragma once
// A notification sink that records what it is asked to show.

#include "app/model/notification_service.h"

#include <vector>

namespace orvanta::test {

class FakeNotifications : public NotificationSink {
public:
    bool available = true;
    std::vector<Notification> shown;

    bool isAvailable() const override { return available; }
    void show(const Notification& notification) override { shown.push_back(notification); }
};

} // namespace orvanta::test
