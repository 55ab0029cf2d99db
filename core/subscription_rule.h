#pragma once
// Whether a detected subscription already has its recurring rule: a recurring expense (no transfer)
// with the subscription's name as note and its account, category and frequency. Until that rule posts
// its first charge, detection still sees the charges as loose ones, so making the subscription
// recurring again must be recognised here, or every charge would be posted twice.

#include "core/ledger.h"
#include "core/subscriptions.h"

namespace orvanta {

bool hasRecurringRule(const Ledger& ledger, const DetectedSubscription& subscription);

} // namespace orvanta
