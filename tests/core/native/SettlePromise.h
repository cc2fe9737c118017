#pragma once
// Steps the engine's frames until a promise of a loopback request settles
// (15 s of real time at most; a failed assertion otherwise).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/promises/Promise.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel::testing {

template <class T>
void Settle(engine::testing::HeadlessEngine& h, const Promise<T>& promise) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!promise.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(promise.IsCompleted());
}

}  // namespace Quellix::Ostrel::testing
