#pragma once
// A framework feature: a data asset, set up once at start by the
// application root's feature list, and optionally stepped every frame,
// paused and resumed. Init decides what a disabled feature does; the list
// never reads IsEnabled. A derived feature's field table starts with
// VORNAK_BASE(Quellix::Feature).

#include "base/FieldTable.h"
#include "engine/resources/ScriptableObject.h"

#include <memory>
#include <string>

namespace Quellix {

class IContext;

class IFeature {
public:
    virtual ~IFeature() = default;
};

class IFeatureUpdate {
public:
    virtual ~IFeatureUpdate() = default;
    virtual void OnUpdate(float deltaTime) = 0;
};

class IFeaturePause {
public:
    virtual ~IFeaturePause() = default;
    virtual void OnPause() = 0;
};

class IFeatureResume {
public:
    virtual ~IFeatureResume() = default;
    virtual void OnResume() = 0;
};

class Feature : public engine::ScriptableObject, public IFeature {
    VORNAK_FRIEND_FIELD_TABLE(Feature, VORNAK_PRIVATE_FIELD(_featureName), VORNAK_PRIVATE_FIELD(_IsEnabled))

public:
    // The full name of the feature's own type, namespaces joined by ".".
    virtual std::string ToString() const;
    virtual bool IsEnabled() const { return _IsEnabled; }
    virtual void SetIsEnabled(bool enabled) { _IsEnabled = enabled; }
    // Returns this feature.
    virtual IFeature& Init(IContext& context) = 0;

    const std::string& featureName() const { return _featureName; }
    void SetFeatureName(std::string name) { _featureName = std::move(name); }

private:
    std::string _featureName;
    bool _IsEnabled = true;
};

}  // namespace Quellix
