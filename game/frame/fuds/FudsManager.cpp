/*
 * Keeps the fuds balance and lifetime total in memory and copies them out after changes.
 * Initialize loads both from the save file and registers the component; the changing methods then
 * update the fields and end in Store, which writes the save record and the preference copy. The
 * static facade looks the component up on every call.
 */
#include "game/frame/fuds/FudsManager.h"

#include "engine/routine/Waits.h"
#include "game/frame/global/RegisteredManager.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/persistence/PersistenceManager.h"

#include <algorithm>
#include <limits>

namespace Vornak {
namespace {

using Registered = Global::RegisteredManager<FudsManagerComponent>;

// Sums are held at the 32-bit range instead of wrapping into a wrong sign.
std::int32_t Saturated(std::int64_t value) {
    // The sums arrive in 64 bits, so they cannot overflow before the clamp: 2147483647 plus 1
    // gives 2147483648, held at 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

engine::Routine FudsManagerComponent::Initialize() {
    if (const SaveFile* record = PersistenceManager::GetCurrentSaveFile()) {
        // With no current save file the counters keep the values they had, 0 on a fresh component.
        currentFuds_ = record->FudData.currentFud;
        lifeTimeFuds_ = record->FudData.lifeTimeFud;
    }
    // Registered only after the load, so facade callers do not read or change a balance that the
    // load would then replace.
    FudsManager::SetManager(this);
    co_await engine::NextFrame{};
}

void FudsManagerComponent::AddFuds(std::int32_t valueToAdd) {
    if (valueToAdd < 0) return;
    currentFuds_ = Saturated(std::int64_t{currentFuds_} + valueToAdd);
    lifeTimeFuds_ = Saturated(std::int64_t{lifeTimeFuds_} + valueToAdd);
    Store(true);
}

void FudsManagerComponent::SubtractFuds(std::int32_t valueToSubtract) {
    if (valueToSubtract < 0) return;
    currentFuds_ = Saturated(std::int64_t{currentFuds_} - valueToSubtract);
    // Spending leaves the lifetime total alone, so only the balance is stored.
    Store(false);
}

void FudsManagerComponent::SetFuds(std::int32_t valueToSet) {
    if (valueToSet < 0) valueToSet = 0;
    if (valueToSet > currentFuds_) {
        // Needs the old balance, so it runs before the assignment below: from balance 100 and
        // lifetime 500, setting 130 makes the lifetime 530.
        lifeTimeFuds_ = Saturated(std::int64_t{lifeTimeFuds_} + valueToSet - currentFuds_);
    }
    currentFuds_ = valueToSet;
    Store(false);
}

void FudsManagerComponent::Store(bool withLifetime) const {
    // Local copies let the lambda capture plain values instead of this, so it does not depend on
    // the component staying alive.
    const std::int32_t current = currentFuds_;
    const std::int32_t lifetime = lifeTimeFuds_;
    PersistenceManager::SaveWithModifications([=](SaveFile& record) {
        record.FudData.currentFud = current;
        if (withLifetime) record.FudData.lifeTimeFud = lifetime;
    });
    Global::SavesController::SetFudBalance(current);
}

std::int32_t FudsManager::CurrentFuds() {
    const FudsManagerComponent* manager = Registered::Get();
    return manager != nullptr ? manager->CurrentFuds() : 0;
}

void FudsManager::AddFuds(std::int32_t valueToAdd) {
    if (FudsManagerComponent* manager = Registered::Get()) manager->AddFuds(valueToAdd);
}

void FudsManager::SubtractFuds(std::int32_t valueToSubtract) {
    if (FudsManagerComponent* manager = Registered::Get()) manager->SubtractFuds(valueToSubtract);
}

void FudsManager::SetManager(FudsManagerComponent* manager) { Registered::Set(manager); }

}  // namespace Vornak
