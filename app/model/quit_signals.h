#pragma once
// SIGTERM, SIGINT and SIGHUP end the application the ordinary way: the handler only writes the
// signal's number into a pipe, and received() comes on the main thread's event loop, where the
// quit drains the writer. One instance at a time; the previous handlers return when it goes.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace orvanta {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orvanta
