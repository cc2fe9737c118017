#pragma once
// A scene as code sees it: a small value naming one loaded (or loading)
// scene by its handle. Once the scene is unloaded the value is no longer
// valid: its name reads empty and its build index -1.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    static constexpr const char* kKeptObjectsName = "DontDestroyOnLoad";

    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    // 0 for none.
    int handle() const { return handle_; }
    bool IsValid() const;
    const std::string& name() const;
    int buildIndex() const;
    // True once its objects are built and awake; false while it loads or after unloading.
    bool isLoaded() const;
    int rootCount() const;
    // Its root objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(Scene a, Scene b) { return a.handle_ == b.handle_; }

private:
    int handle_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::Scene> {
    std::size_t operator()(engine::Scene scene) const noexcept { return std::hash<int>()(scene.handle()); }
};
