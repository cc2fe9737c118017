#include "framework/app/FeatureList.h"

#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "framework/ambit/Log.h"

namespace Quellix {

void FeatureList::OnAwake() {
    _Awoke = false;
    _Pausables.clear();
    _Resumables.clear();
    _Updateables.clear();
    for (const auto& feature : Features) {
        if (!feature) continue;
        if (dynamic_cast<IFeaturePause*>(feature.get()) != nullptr) _Pausables.push_back(feature);
        if (dynamic_cast<IFeatureResume*>(feature.get()) != nullptr) _Resumables.push_back(feature);
        if (dynamic_cast<IFeatureUpdate*>(feature.get()) != nullptr) _Updateables.push_back(feature);
    }
}

void FeatureList::Init(IContext& context) {
    if (_Awoke) return;
    for (const auto& feature : Features) {
        if (!feature) continue;
        const std::string name = feature->ToString();
        PrintLog("Initializing " + name);
        try {
            feature->Init(context);
        } catch (const std::exception& error) {
            engine::Debug::LogError("Initializing " + name + " failed: " + base::DescribeException(error));
        }
    }
    _Awoke = true;
}

void FeatureList::OnUpdate(float deltaTime) {
    if (!_Awoke) return;
    for (const auto& feature : _Updateables) dynamic_cast<IFeatureUpdate&>(*feature).OnUpdate(deltaTime);
}

void FeatureList::OnPause() {
    if (!_Awoke) return;
    for (const auto& feature : _Pausables) {
        PrintLog("Pausing " + feature->ToString());
        dynamic_cast<IFeaturePause&>(*feature).OnPause();
    }
}

void FeatureList::OnResume() {
    if (!_Awoke) return;
    for (const auto& feature : _Resumables) {
        PrintLog("Resuming " + feature->ToString());
        dynamic_cast<IFeatureResume&>(*feature).OnResume();
    }
}

Feature* FeatureList::GetFeature(std::string_view featureName) const {
    for (const auto& feature : Features) {
        if (feature && feature->featureName() == featureName) return feature.get();
    }
    return nullptr;
}

void FeatureList::PrintLog(std::string_view message) { Log::Verbose("Feature", message, "orange"); }

}  // namespace Quellix
