#pragma once
// Steps the engine's frames until a promise of a loopback request settles
// (15 s of real time at most; a failed assertion otherwise).

#include <gtest/gtest.h>

#include "core/promises/Promise.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"

namespace Quellix::Ostrel::testing {

template <class T>
void Settle(engine::testing::HeadlessEngine& h, const Promise<T>& promise) {
    ASSERT_TRUE(engine::testing::StepUntil(
        h, [&] { return promise.IsCompleted(); }, 15.0f));
}

}  // namespace Quellix::Ostrel::testing
