#pragma once
// What a routine step hands the engine as its Current value: the wait before
// the next step. A value type; building one from a wait struct allocates
// nothing (WaitUntil and WaitWhile hold their predicate).
//
//   none / NextFrame            the next frame
//   WaitForSeconds              scaled seconds, at the earliest the next frame
//   WaitForSecondsRealtime      real seconds, at the earliest the next frame
//   WaitForEndOfFrame           the end of this frame (of the next, when asked there)
//   WaitForFixedUpdate          after the next fixed step
//   WaitUntil / WaitWhile       a predicate, asked at once and then once a frame
//   an enumerator               a nested routine or custom wait: stepped at
//                               once and then as a routine of its own (its
//                               waits apply) until it ends; the outer routine
//                               goes on in the same step
//   an AsyncOperation           until it is done, at the earliest the next frame
//   a RoutineHandle             until that routine has ended (asked at once)

#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Waits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

class AsyncOperation;
class IEnumerator;
using EnumeratorPtr = std::shared_ptr<IEnumerator>;

class WaitInstruction {
public:
    enum class Kind : std::uint8_t {
        NextFrame,
        Seconds,
        SecondsRealtime,
        EndOfFrame,
        FixedUpdate,
        Until,
        While,
        Enumerator,
        AsyncOperation,
        Routine,
    };

    WaitInstruction() = default;
    WaitInstruction(std::nullptr_t) {}                                            // NOLINT: yield null
    WaitInstruction(NextFrame w) : value_(w) {}                                   // NOLINT
    WaitInstruction(WaitForSeconds w) : value_(w) {}                              // NOLINT
    WaitInstruction(WaitForSecondsRealtime w) : value_(w) {}                      // NOLINT
    WaitInstruction(WaitForEndOfFrame w) : value_(w) {}                           // NOLINT
    WaitInstruction(WaitForFixedUpdate w) : value_(w) {}                          // NOLINT
    WaitInstruction(WaitUntil w) : value_(std::move(w)) {}                        // NOLINT
    WaitInstruction(WaitWhile w) : value_(std::move(w)) {}                        // NOLINT
    WaitInstruction(RoutineHandle w) : value_(std::move(w)) {}                    // NOLINT
    WaitInstruction(std::shared_ptr<AsyncOperation> w) : value_(std::move(w)) {}  // NOLINT
    template <class E>
    requires std::is_convertible_v<E*, IEnumerator*> WaitInstruction(std::shared_ptr<E> w)
        : value_(EnumeratorPtr(std::move(w))) {}  // NOLINT

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    // The wait of the given kind, or nullptr.
    template <class W>
    const W* As() const {
        return std::get_if<W>(&value_);
    }
    const EnumeratorPtr* enumerator() const { return std::get_if<EnumeratorPtr>(&value_); }
    const std::shared_ptr<AsyncOperation>* asyncOperation() const {
        return std::get_if<std::shared_ptr<AsyncOperation>>(&value_);
    }

private:
    // Same order as Kind.
    std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame, WaitForFixedUpdate, WaitUntil,
                 WaitWhile, EnumeratorPtr, std::shared_ptr<AsyncOperation>, RoutineHandle>
        value_;
};

}  // namespace engine
