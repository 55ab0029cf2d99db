// The euro reference rate of a day, for the movement editor: answered from the rates downloaded in this
// run when they cover the day, otherwise after a download of the feed on a worker thread. Answers
// always arrive later on the main thread, and only while the model and the asker still exist.

#include "app/model/ledger_view_model.h"
#include "app/model/thread_handoff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <exception>
#include <memory>

namespace orvanta {

void LedgerViewModel::setExchangeRates(std::optional<ExchangeRates> rates)
{
    assignField(exchangeRates_, std::move(rates), &LedgerViewModel::exchangeRatesChanged);
}

void LedgerViewModel::setRateFetch(RateFetch fetch)
{
    assertMainThread();
    rateFetch_ = std::move(fetch);
}

void LedgerViewModel::referenceRate(
    const std::string& currency, Instant date, QObject* receiver, std::function<void(std::optional<Decimal>)> answer)
{
    assertMainThread();
    // A newer request of the same asker makes its earlier ones stale.
    const std::uint64_t request = ++rateRequests_;
    if (receiver) {
        const bool known = latestRateRequest_.contains(receiver);
        latestRateRequest_[receiver] = request;
        if (!known)
            connect(receiver, &QObject::destroyed, this, [this, receiver] { latestRateRequest_.remove(receiver); });
    }
    // Answers on the main thread, after the current event, and only while the asker is there and this is
    // still its latest request.
    auto deliver = [this, receiver, watched = QPointer<QObject>(receiver), request, answer = std::move(answer)](
                       std::optional<Decimal> rate) {
        if (receiver && (!watched || latestRateRequest_.value(receiver) != request))
            return;
        answer(std::move(rate));
    };

    if (exchangeRates_) {
        if (std::optional<Decimal> rate = exchangeRates_->rate(currency, date, calendar_)) {
            QMetaObject::invokeMethod(
                this, [deliver = std::move(deliver), rate] { deliver(rate); }, Qt::QueuedConnection);
            return;
        }
    }

    // The worker holds no pointer to the model it may outlive: it posts to the application object,
    // and the main thread looks the model up through its life token there.
    std::weak_ptr<LedgerViewModel*> alive = lifeToken_;
    QCoreApplication* application = QCoreApplication::instance();
    startOn(backgroundPool(),
        [fetch = rateFetch_, stop = transfers_.get_token(), alive, application, currency, date,
            deliver = std::move(deliver)]() mutable {
            std::optional<ExchangeRates> downloaded;
            try {
                downloaded = fetch(stop);
            } catch (const std::exception&) {
                // No network, another status than 200, a feed without rates: the answer is none.
            }
            if (stop.stop_requested())
                return; // quitting, or the model is gone: nobody waits for the answer
            postTo(application,
                [alive, currency, date, downloaded = std::move(downloaded), deliver = std::move(deliver)]() mutable {
                    const std::shared_ptr<LedgerViewModel*> model = alive.lock();
                    if (!model)
                        return; // the model was replaced while the feed was on its way
                    LedgerViewModel& self = **model;
                    if (!downloaded) {
                        deliver(std::nullopt);
                        return;
                    }
                    const std::optional<Decimal> rate = downloaded->rate(currency, date, self.calendar_);
                    self.setExchangeRates(std::move(downloaded));
                    deliver(rate);
                });
        });
}

} // namespace orvanta
