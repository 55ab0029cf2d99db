#include "app/model/thread_handoff.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace orvanta {

namespace {

// Our pools are never destroyed. A destroyed pool's threads are still on their way out when its
// destructor returns, each with Qt's record of the thread, so a program ending then would end with
// that record held by nobody, which the sanitizer's leak check reports at random. A pool that stays
// keeps its threads and their records in reach to the last; its work is waited for when the
// application goes, so none of it runs while the program's statics are destroyed.
QThreadPool* lastingPool(int maxThreads)
{
    auto* pool = new QThreadPool;
    if (maxThreads > 0)
        pool->setMaxThreadCount(maxThreads);
    return pool;
}

} // namespace

QThreadPool& backgroundPool()
{
    static QThreadPool* pool = [] {
        qAddPostRoutine([] { backgroundPool().waitForDone(); });
        return lastingPool(0);
    }();
    return *pool;
}

QThreadPool& latestJobPool()
{
    // Room for each of the few jobs that run at once to have a stopped worker still finishing beside
    // its newest one.
    static QThreadPool* pool = [] {
        qAddPostRoutine([] { latestJobPool().waitForDone(); });
        return lastingPool(std::max(8, QThread::idealThreadCount()));
    }();
    return *pool;
}

} // namespace orvanta
