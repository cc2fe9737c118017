// Data assets are resource files whose "$type" names the type they are made
// as, whose fields name other assets and templates by path, and whose events
// hold persistent calls as data. Whatever a file holds, loading it gives an
// asset or none with an error line; an asset that loads invokes its calls
// (each on a method of the right kind, or skipped with a warning), and what
// it writes out loads again, to the same written form once settled.
#include "engine/events/SerializedEvent.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/ResourceStore.h"
#include "fuzz/support/QuietEngine.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Counter : public engine::ScriptableObject {
public:
    int count = 0;
    void Add(int n) { count += n; }
    void Scale(float f) { count = static_cast<int>(static_cast<float>(count % 1000) * (f == f ? f : 0.0f)); }
    void Rename(const std::string& text) { label = text; }
    void Flag(bool on) { flagged = on; }
    void Point(engine::Object* object) { pointed = object != nullptr; }
    void Reset() { count = 0; }
    std::string label;
    bool flagged = false;
    bool pointed = false;
};
VORNAK_FIELDS(Counter, count, label, flagged)

class Node : public engine::ScriptableObject {
public:
    std::string name;
    engine::Ref<Node> next;
    std::vector<engine::Ref<engine::ScriptableObject>> items;
    engine::Ref<engine::Object> anything;
    engine::SerializedEvent<int> onUse;
};
VORNAK_FIELDS(Node, name, next, items, anything, onUse)

class Leaf final : public Node {
public:
    float weight = 0.0f;
    std::vector<int> marks;
};
VORNAK_FIELDS(Leaf, name, next, items, anything, onUse, weight, marks)

engine::ResourceStore& Store() {
    static engine::ResourceStore& store = [] {
        fuzz::QuietEngine& quiet = fuzz::QuietEngine::Get();
        engine::ResourceStore& resources = quiet.engine().resources();
        resources.types().Register<Counter>("Counter");
        resources.types().Register<Node>("Node");
        resources.types().Register<Leaf>("Leaf");
        engine::EventMethods::Register<Counter>("Add", &Counter::Add);
        engine::EventMethods::Register<Counter>("Add", &Counter::Scale);
        engine::EventMethods::Register<Counter>("Rename", &Counter::Rename);
        engine::EventMethods::Register<Counter>("Flag", &Counter::Flag);
        engine::EventMethods::Register<Counter>("Point", &Counter::Point);
        engine::EventMethods::Register<Counter>("Reset", &Counter::Reset);
        resources.RegisterTemplate("Marker", [](engine::GameObject&) {});
        // What the fuzzed files may name.
        std::ofstream(quiet.assets() / "Counter.asset") << R"({"$type":"Counter"})";
        std::filesystem::create_directories(quiet.assets() / "Fuzz");
        std::ofstream(quiet.assets() / "Chain.asset") << R"({"$type":"Leaf","name":"chain","next":"Chain"})";
        return std::ref(resources);
    }();
    return store;
}

engine::ScriptableObject* Load(engine::ResourceStore& store, const std::string& path, std::string_view text) {
    std::ofstream(store.root() / (path + ".asset"), std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return store.Load<engine::ScriptableObject>(path).get();
}

// The asset's fields as its type writes them, with the "$type" a file names.
std::string Written(engine::ResourceStore& store, const engine::ScriptableObject& asset) {
    const engine::DataAssetTypes::Entry* entry = store.types().Of(asset);
    if (entry == nullptr) std::abort();
    std::string fields = entry->write(asset);
    if (!fields.starts_with('{')) std::abort();
    return "{\"$type\":\"" + entry->name + "\"" + (fields == "{}" ? "" : ",") + fields.substr(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ResourceStore& store = Store();
    for (const char* path : {"Fuzz/Again.asset", "Fuzz/Settled.asset"}) std::filesystem::remove(store.root() / path);
    engine::ScriptableObject* first =
        Load(store, "Fuzz/Input", std::string_view(reinterpret_cast<const char*>(data), size));
    if (first == nullptr) return 0;
    if (auto* node = dynamic_cast<Node*>(first)) node->onUse.Invoke(3);
    // Its references (to itself included) resolve to the same assets. The first
    // writing may still settle (a call's missing argument is written as null,
    // which reads as its kind's default, what the call ran with anyway); from
    // then on the written form stays as it is.
    engine::ScriptableObject* again = Load(store, "Fuzz/Again", Written(store, *first));
    if (again == nullptr) std::abort();
    const std::string written = Written(store, *again);
    engine::ScriptableObject* settled = Load(store, "Fuzz/Settled", written);
    if (settled == nullptr || Written(store, *settled) != written) std::abort();
    for (engine::ScriptableObject* asset : {settled, again, first}) store.DestroyAsset(*asset);
    return 0;
}
