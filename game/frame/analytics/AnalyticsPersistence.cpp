/*
 * Keeps one analytics record in the start-up component and lets the stateless adapter reach it
 * through a registered pointer. Reads hand out copies, while changes run on the live record and
 * are then written to the saves.
 */
#include "game/frame/analytics/AnalyticsPersistence.h"

#include "game/frame/global/RegisteredManager.h"
#include "game/frame/global/SavesController.h"

namespace Vornak {
namespace {

using Registered = Global::RegisteredManager<AnalyticsPersistenceManagerAdapterComponent>;

}  // namespace

void AnalyticsPersistenceManagerAdapter::SetManager(AnalyticsPersistenceManagerAdapterComponent* manager) {
    Registered::Set(manager);
}

std::optional<AnalyticsPersistenceFile> AnalyticsPersistenceManagerAdapter::GetAnalyticsPersistenceFile() const {
    const AnalyticsPersistenceManagerAdapterComponent* manager = Registered::Get();
    if (manager == nullptr) return std::nullopt;
    // Returns a copy, so editing the result changes neither the live record nor the stored one.
    return manager->PersistenceFile;
}

void AnalyticsPersistenceManagerAdapter::SaveAnalyticsPersistenceFile(const Change& change) {
    AnalyticsPersistenceManagerAdapterComponent* manager = Registered::Get();
    if (manager == nullptr) return;
    // The callback edits the live record in place, and the whole record is stored afterwards, so
    // fields it leaves alone keep their values.
    change(manager->PersistenceFile);
    Global::SavesController::SetAnalyticsPersistence(std::optional<AnalyticsPersistenceFile>(manager->PersistenceFile));
}

engine::Routine AnalyticsPersistenceManagerAdapterComponent::Initialize() {
    // Registration comes before loading, but no co_await lies between them, so no other routine on
    // this thread runs while the record is still unloaded.
    AnalyticsPersistenceManagerAdapter::SetManager(this);
    if (auto stored = Global::SavesController::AnalyticsPersistence<AnalyticsPersistenceFile>()) {
        PersistenceFile = *stored;
    } else {
        PersistenceFile = AnalyticsPersistenceFile{};
        Global::SavesController::SetAnalyticsPersistence(std::optional<AnalyticsPersistenceFile>(PersistenceFile));
    }
    co_return;
}

}  // namespace Vornak
