#pragma once
// The engine's static resource facade (see ResourceStore).
//
//   Ref<TextAsset> abilities = Resources::Load<TextAsset>("Common Configs/abilities");
//   Ref<PlayerSettingsData> settings = Resources::Load<PlayerSettingsData>("PlayerSettings");
//   Ref<Template> spit = Resources::Load<Template>("Spit");
//   Ref<GameConfig> config = Resources::Load<GameConfig>("GameConfig");  // off the template

#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"

#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    template <class T>
    static Ref<T> Load(std::string_view path) {
        return Engine::Current().resources().Load<T>(path);
    }
    static Template& RegisterTemplate(std::string name, Template::Factory factory,
                                      TransformMaker makeTransform = nullptr) {
        return Engine::Current().resources().RegisterTemplate(std::move(name), std::move(factory), makeTransform);
    }
    template <class T>
    static void AddPreloaded(std::string path) {
        Engine::Current().resources().AddPreloaded<T>(std::move(path));
    }
};

}  // namespace engine
