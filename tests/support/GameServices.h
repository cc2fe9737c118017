#pragma once
// The game's record services on a headless engine: a skins list (doggy and
// the others by SkinID, in the order given), the skins, save-file and fuds
// steps on one object of a scene, run by priority each to its end as the
// start-up does. A second engine on the same data folder is a restart.
//
//   engine::testing::HeadlessEngine h(GameServices::Options(folder));
//   GameServices services(h);
//   services.Start();            // steps done, the start-up save written
//   FudsManager::AddFuds(30);
//   services.Settle();           // the write of the next frame done

#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "game/frame/fuds/FudsManager.h"
#include "game/frame/persistence/PersistenceManager.h"
#include "game/frame/skins/SkinObjectsManager.h"
#include "tests/support/HeadlessEngine.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace Vornak::testing {

using Common::Config::SkinID;

inline engine::Ref<SkinObject> MakeSkin(SkinID id, std::int32_t cost = 0,
                                        Config::ShareType share = Config::ShareType::none,
                                        std::int32_t requiredProgress = 10) {
    engine::Ref<SkinObject> skin = engine::ScriptableObject::CreateInstance<SkinObject>();
    skin->_skinID = id;
    skin->_purchaseCost = cost;
    skin->_shareType = share;
    skin->_requiredProgress = requiredProgress;
    return skin;
}

inline engine::Ref<SkinObjectList> MakeSkinList(const std::vector<SkinID>& ids) {
    engine::Ref<SkinObjectList> list = engine::ScriptableObject::CreateInstance<SkinObjectList>();
    for (const SkinID id : ids) list->_skinObjects.push_back(MakeSkin(id, 100 * static_cast<int>(id)));
    return list;
}

// Runs the steps given by ascending priority, each to its end.
class StepRunner : public engine::Component {
public:
    std::vector<engine::Ref<GameInitialization>> steps;
    bool done = false;

protected:
    void Start() override { StartCoroutine(Run()); }

private:
    engine::Routine Run() {
        std::stable_sort(steps.begin(), steps.end(),
                         [](const auto& x, const auto& y) { return GameInitialization::Compare(*x, *y) < 0; });
        for (const engine::Ref<GameInitialization>& step : steps) co_await step->Initialize();
        done = true;
    }
};

class GameServices {
public:
    static constexpr std::initializer_list<SkinID> kSkins = {SkinID::doggy, SkinID::piggy, SkinID::bear, SkinID::panda,
                                                             SkinID::foxy};

    // An engine on `folder` (kept across engines), else a fresh one.
    static engine::testing::HeadlessEngine::Options Options(const std::filesystem::path& folder = {}) {
        engine::testing::HeadlessEngine::Options options;
        if (!folder.empty()) options.application.persistentDataPath = folder;
        return options;
    }

    explicit GameServices(engine::testing::HeadlessEngine& h, std::initializer_list<SkinID> skins = kSkins) : h_(h) {
        h_.AddScene("Services", [this, skins = std::vector<SkinID>(skins)](engine::Scene) {
            engine::GameObject& root = engine::GameObject::Create("Services");
            skinsStep = &root.AddComponent<SkinObjectsManagerComponent>();
            skinsStep->_SkinObjectList = MakeSkinList(skins);
            persistence = &root.AddComponent<PersistenceManagerComponent>();
            fuds = &root.AddComponent<FudsManagerComponent>();
            runner = &root.AddComponent<StepRunner>();
            runner->steps = {fuds, persistence, skinsStep};
        });
    }

    // Launches and runs until the steps are done and the start-up save is written.
    void Start() {
        h_.Launch();
        for (int frame = 0; frame < 20 && !runner->done; ++frame) h_.Step();
        Settle();
    }
    // Two frames: the writes requested so far are on disk.
    void Settle() { h_.Step(2); }

    std::filesystem::path SaveFilePath() const { return Folder() / "VORNAK_SAVE_FILE"; }
    std::filesystem::path BackupPath() const { return Folder() / "VORNAK_SAVE_FILE.bak"; }
    std::filesystem::path Folder() const { return std::filesystem::path(PersistenceManager::PersistentDataPath()); }

    engine::Ref<SkinObjectsManagerComponent> skinsStep;
    engine::Ref<PersistenceManagerComponent> persistence;
    engine::Ref<FudsManagerComponent> fuds;
    engine::Ref<StepRunner> runner;

private:
    engine::testing::HeadlessEngine& h_;
};

}  // namespace Vornak::testing
