#pragma once
// The soft currency, fuds. FudsManagerComponent, a start-up step after the
// save file's, takes the balance and the lifetime total from the record and
// stores every change in it (SaveWithModifications, written a frame later)
// and, as a copy for the analytics layer, in the preference "FudBalanceKey"
// (not flushed). The static facade FudsManager forwards to it; before the
// step ran every call does nothing and the balance reads 0. Negative
// amounts are ignored; subtracting has no floor (callers check the balance);
// the counters stop at the ends of the 32-bit range instead of wrapping.
// Main thread.

#include "game/frame/startup/GameInitialization.h"

#include <cstdint>

namespace Vornak {

class FudsManagerComponent : public GameInitialization {
public:
    GameInitializationPriority InitPriority() const override { return GameInitializationPriority::FudsManager; }
    engine::Routine Initialize() override;

    void AddFuds(std::int32_t valueToAdd);
    void SubtractFuds(std::int32_t valueToSubtract);
    // A negative value sets 0; a rise counts towards the lifetime total.
    void SetFuds(std::int32_t valueToSet);

    std::int32_t CurrentFuds() const { return currentFuds_; }
    void SetCurrentFuds(std::int32_t value) { currentFuds_ = value; }
    std::int32_t LifeTimeFuds() const { return lifeTimeFuds_; }
    void SetLifeTimeFuds(std::int32_t value) { lifeTimeFuds_ = value; }

private:
    // The record's counters from ours (the lifetime total too when asked); the preference copy.
    void Store(bool withLifetime) const;

    std::int32_t currentFuds_ = 0;
    std::int32_t lifeTimeFuds_ = 0;
};

class FudsManager {
public:
    FudsManager() = delete;

    static std::int32_t CurrentFuds();
    static void AddFuds(std::int32_t valueToAdd);
    static void SubtractFuds(std::int32_t valueToSubtract);
    static void SetManager(FudsManagerComponent* manager);
};

}  // namespace Vornak
