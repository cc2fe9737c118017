#pragma once
// A start-up step of the first scene: a component with a priority and a
// routine that may span frames. GameContext runs the steps by ascending
// priority, each to its end.

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

#include <cstdint>

namespace Vornak {

enum class GameInitializationPriority : std::int32_t {
    Null = 0,
    LocalConfig = 100,
    Flights = 101,
    SkinsManager = 102,
    PersistenceManager = 103,
    AdsManager = 104,
    GameAnalytics = 105,
    AnalyticsPersistenceAdapter = 109,
    LogManager = 110,
    FudsManager = 111,
    Default = 500,
};

class GameInitialization : public engine::Component {
public:
    // By priority, as numbers: negative when this one comes first.
    int CompareTo(const GameInitialization& other) const { return Compare(*this, other); }
    // 1 when y's priority is lower, -1 when x's is, 0 when equal.
    static int Compare(const GameInitialization& x, const GameInitialization& y);

    virtual GameInitializationPriority InitPriority() const { return GameInitializationPriority::Null; }
    virtual engine::Routine Initialize() = 0;
};

}  // namespace Vornak
