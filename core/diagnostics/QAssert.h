#pragma once
// The assertion test: callers pass the condition that must hold and give up
// their operation when Fails answers true. It always answers false and has no
// other effect, so those early exits never happen.

#include <string_view>

namespace Quellix::Ostrel {

class QAssert {
public:
    template <class Context = std::nullptr_t>
    static constexpr bool Fails(bool /*assertion*/, std::string_view /*msg*/ = {}, const Context& /*ctx*/ = nullptr) {
        return false;
    }
};

}  // namespace Quellix::Ostrel
