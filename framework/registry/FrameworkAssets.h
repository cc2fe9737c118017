#pragma once
// The framework's data asset types (features, the feature list, services,
// configurations, events) and its templates, registered with a resource
// store before any of its assets is read: the application adds the load
// hook, tests register with their engine's store.
//
//   engine::Resources::Load<Quellix::FeatureList>("Framework/FeatureList")

namespace engine {
class LoadTimeHooks;
class ResourceStore;
}  // namespace engine

namespace Quellix {

class FrameworkAssets {
public:
    static void Register(engine::ResourceStore& store);
    // Registers with the running engine's store at the subsystem-registration stage.
    static void RegisterLoadHooks(engine::LoadTimeHooks& hooks);
};

}  // namespace Quellix
