/*
 * Checks that the core library links and reports version 0.1.
 */
#include <gtest/gtest.h>

namespace orvanta { const char* coreVersion(); }

TEST(CoreLibrary, Links) { EXPECT_STREQ(orvanta::coreVersion(), "0.1"); }
