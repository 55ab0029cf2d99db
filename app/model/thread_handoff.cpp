#include "app/model/thread_handoff.h"

namespace orvanta {

QThreadPool& backgroundPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace orvanta
