/*
 * Drives the configured features through start, frame steps, pause and resume. OnAwake has to run
 * before Init: it builds the three interface lists and lowers the _Awoke flag, which Init raises
 * once its loop is done. Until then the step, pause and resume calls return without reaching a
 * feature. Those calls walk only the sorted lists, while Init and GetFeature walk Features itself.
 */
#include "framework/app/FeatureList.h"

#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "framework/ambit/Log.h"

namespace Quellix {

// Clearing the lists keeps a repeated call from entering a feature twice, and lowering _Awoke lets
// the next Init run again.
void FeatureList::OnAwake() {
    _Awoke = false;
    _Pausables.clear();
    _Resumables.clear();
    _Updateables.clear();
    for (const auto& entry : Features) {
        Feature* const feature = entry.get();
        if (feature == nullptr) continue;
        // Feature does not derive from the optional interfaces, so the cast looks at the object's
        // real class. One feature may land in several lists, or in none.
        if (auto* part = dynamic_cast<IFeaturePause*>(feature)) _Pausables.push_back({entry, part});
        if (auto* part = dynamic_cast<IFeatureResume*>(feature)) _Resumables.push_back({entry, part});
        if (auto* part = dynamic_cast<IFeatureUpdate*>(feature)) _Updateables.push_back({entry, part});
    }
}

void FeatureList::Init(IContext& context) {
    if (_Awoke) return;
    for (const auto& entry : Features) {
        Feature* const feature = entry.get();
        if (feature == nullptr) continue;
        const std::string name = feature->ToString();
        PrintLog("Initializing " + name);
        try {
            feature->Init(context);
        } catch (const std::exception& error) {
            engine::Debug::LogError("Initializing " + name + " failed: " + base::DescribeException(error));
        }
    }
    // Raised after the loop, so a frame step or pause that arrives while features are still being
    // set up does nothing.
    _Awoke = true;
}

void FeatureList::OnUpdate(float deltaTime) {
    if (!_Awoke) return;
    for (const auto& member : _Updateables) {
        if (member.feature) member.part->OnUpdate(deltaTime);
    }
}

void FeatureList::OnPause() {
    if (!_Awoke) return;
    for (const auto& member : _Pausables) {
        if (!member.feature) continue;
        PrintLog("Pausing " + member.feature->ToString());
        member.part->OnPause();
    }
}

void FeatureList::OnResume() {
    if (!_Awoke) return;
    for (const auto& member : _Resumables) {
        if (!member.feature) continue;
        PrintLog("Resuming " + member.feature->ToString());
        member.part->OnResume();
    }
}

// Searches Features and not the sorted lists, so it gives an answer before OnAwake and Init as
// well.
Feature* FeatureList::GetFeature(std::string_view featureName) const {
    for (const auto& entry : Features) {
        if (entry && entry->featureName() == featureName) return entry.get();
    }
    return nullptr;
}

void FeatureList::PrintLog(std::string_view message) { Log::Verbose("Feature", message, "orange"); }

}  // namespace Quellix
