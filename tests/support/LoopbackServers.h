#pragma once
// Whether the loopback servers the network tests need can be had: natively a
// test starts them itself; the browser build's tests reach them only in the
// test page, which the servers program serves (tests/web/page_tests.py), not
// under node. A test that needs them says so first:
//
//   VORNAK_NEEDS_LOOPBACK_SERVERS();

#include <gtest/gtest.h>

namespace engine::testing {

bool LoopbackServersReachable();

}  // namespace engine::testing

#define VORNAK_NEEDS_LOOPBACK_SERVERS()                                                          \
    if (!::engine::testing::LoopbackServersReachable())                                          \
    GTEST_SKIP() << "needs the loopback servers: in the browser build they are the test page's " \
                    "(tests/web/page_tests.py), not node's"
