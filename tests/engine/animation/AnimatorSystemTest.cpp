// The animator system's pass over its animators: it walks those playing when
// it began, and one destroyed during the pass (by another's behaviour, by its
// own, or inside a nested pass) is not reached again.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Trace.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// What the behaviours of one case do, by the name of the bot they run on.
struct Script {
    testing::Trace trace;
    std::map<std::string, GameObject*> bots;
    std::string killer, victim;  // on entering, the killer destroys the victim at once
    std::string nester;          // on entering, it runs a nested pass first
    AnimatorSystem* system = nullptr;
};
Script* script = nullptr;

class Scripted : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        const std::string name = animator.gameObject().name();
        script->trace.Add(name);
        if (name == script->nester) script->system->UpdateAll(0.0f);
        if (name == script->killer) Object::DestroyImmediate(script->bots.at(script->victim));
    }
};

// One state with the given behaviours.
std::string Graph(const char* behaviours) {
    return std::string(R"({ "layers": [ { "name": "Base", "states": [ { "name": "Run", "behaviours": )") + behaviours +
           " } ] } ] }";
}

TEST(AnimatorSystemTest, AnAnimatorDestroyedDuringThePassIsNotReached) {
    struct Case {
        const char* what;
        const char* killer;
        const char* victim;
        const char* nester;
        const char* behaviours;
        std::vector<std::string> entered;
    };
    const Case cases[] = {
        {"one ahead is destroyed", "a", "c", "", R"(["Scripted"])", {"a", "b"}},
        {"one already updated is destroyed", "c", "a", "", R"(["Scripted"])", {"a", "b", "c"}},
        {"one destroys itself", "b", "b", "", R"(["Scripted"])", {"a", "b", "c"}},
        // The second behaviour of the state it destroyed itself in does not run.
        {"one destroys itself in its first behaviour",
         "b",
         "b",
         "",
         R"(["Scripted", "Scripted"])",
         {"a", "a", "b", "c", "c"}},
        // b enters in the nested pass and is destroyed there: the outer pass must not reach it.
        {"destroyed inside a nested pass", "c", "b", "a", R"(["Scripted"])", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::HeadlessEngine h;
        h.Launch();
        Script s;
        s.killer = c.killer;
        s.victim = c.victim;
        s.nester = c.nester;
        s.system = &h.engine().animation();
        script = &s;
        s.system->registry().RegisterBehaviour<Scripted>("Scripted");
        const auto graph = AnimatorController::Parse("Scripted", Graph(c.behaviours));
        for (const char* name : {"a", "b", "c"}) {
            GameObject& bot = GameObject::Create(name);
            bot.AddComponent<Animator>().SetRuntimeAnimatorController(Ref<AnimatorController>(graph.get()));
            s.bots[name] = &bot;
        }
        s.system->UpdateAll(0.1f);
        EXPECT_EQ(s.trace.Take(), c.entered);
        s.system->UpdateAll(0.1f);  // the survivors play on
        EXPECT_TRUE(s.trace.Take().empty());
        script = nullptr;
    }
}

}  // namespace
}  // namespace engine
