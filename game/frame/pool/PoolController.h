#pragma once
// A pool of scene objects made from one template. Its users follow one
// order: construct, CreateImmediately, DisableAll, then GetFreeObject
// whenever an object is needed, activating what they get.
//
// The pool never destroys or shrinks; when every instance is in use it grows
// by the overflow amount, and the new instances are deactivated like the
// rest (the one handed out too: its user activates it). Instances destroyed
// with their scene are skipped.

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "game/frame/pool/IPoolable.h"

namespace DravEngine::Pool {

template <class T>
requires std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IPoolable, T>
class PoolController {
public:
    static constexpr int FIRST_ELEMENT_INDEX = 0;

    // Nothing is made yet.
    PoolController(engine::Ref<engine::Template> poolTemplate, int startAmount, int overflowAmount)
        : _template(std::move(poolTemplate)), _startAmount(startAmount), _overflowAmount(overflowAmount) {}

    // A new list of `startAmount` instances under `parent` (none: scene roots).
    void CreateImmediately(engine::Transform* parent) {
        _poolList.clear();
        _poolList.reserve(static_cast<std::size_t>(std::max(_startAmount, 0)));
        _objectsLoaded = 0;
        for (int i = 0; i < _startAmount; ++i) CreateObject(parent);
    }

    // The first free instance in creation order; when none is free, with
    // `createIfNotExists` a batch of `overflowAmount` new ones at the scene's
    // root and the last of them. None when none is free and the pool may not
    // or cannot grow (an overflow of 0 is logged, naming the template).
    T* GetFreeObject(bool createIfNotExists) {
        for (int i = FIRST_ELEMENT_INDEX; i < _objectsLoaded; ++i) {
            T* instance = _poolList[static_cast<std::size_t>(i)].get();
            if (instance != nullptr && !instance->IsInUse()) return instance;
        }
        if (!createIfNotExists) return nullptr;
        if (_overflowAmount <= 0) {
            engine::Debug::LogError("The pool of \"" + TemplateName() +
                                    "\" has no free object and an overflow amount of 0: it cannot grow");
            return nullptr;
        }
        for (int i = 0; i < _overflowAmount; ++i) CreateObject(nullptr)->Deactivate();
        return _poolList.back().get();
    }

    int GetPoolSize() const { return static_cast<int>(_poolList.size()); }

    // Deactivates every instance that still exists.
    void DisableAll() {
        for (const engine::Ref<T>& instance : _poolList) {
            if (T* live = instance.get()) live->Deactivate();
        }
    }

    // A new instance at the world origin, moved under `parent` when given
    // (keeping its world position); its T is the first on an active object
    // of its hierarchy. A template without one raises
    // base::InvalidOperationException.
    T* CreateObject(engine::Transform* parent) {
        engine::GameObject& made =
            engine::Object::Instantiate(*_template, engine::Vector3::zero, engine::Quaternion::identity);
        if (parent != nullptr) made.transform().SetParent(parent, true);
        T* instance = made.GetComponentInChildren<T>();
        if (instance == nullptr) {
            engine::Object::Destroy(&made);
            throw base::InvalidOperationException("The template \"" + TemplateName() +
                                                  "\" has no pooled component on an active object");
        }
        _poolList.emplace_back(instance);
        ++_objectsLoaded;
        return instance;
    }

private:
    std::string TemplateName() const {
        const engine::Template* poolTemplate = _template.get();
        return poolTemplate != nullptr ? poolTemplate->name() : std::string();
    }

    engine::Ref<engine::Template> _template;
    std::vector<engine::Ref<T>> _poolList;
    int _objectsLoaded = 0;
    int _startAmount;
    int _overflowAmount;
};

}  // namespace DravEngine::Pool
