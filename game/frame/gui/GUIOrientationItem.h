#pragma once
// One screen element that exists twice, a portrait and a landscape copy.
// Screen code writes through the pair (both copies at once, so the hidden
// one is right when the screen turns), reads the current copy, and carries
// state over on a turn (Sync).
//
// T is the element's type: an engine object type (the pair holds
// engine::Ref<T>, and Get gives T* or none) or std::vector<engine::Ref<X>>
// (an array of them; Get gives a pointer to the array or none). A copy that
// is not valid (never set, destroyed, an empty array, a member's own rule)
// is skipped by Get, Set and Sync.
//
// Setters cached by name are kept once, the first one given; SetFromCache of
// a name never cached raises the argument error naming "setterName".

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "engine/object/Ref.h"
#include "game/frame/engine_helpers/ScreenOrientationHelper.h"
#include "game/frame/gui/OrientationItemParam.h"

namespace DravEngine::GUI {

namespace detail {

template <class T>
struct OrientationSlot {
    using Stored = engine::Ref<T>;
    using Access = T*;
    using Target = T&;
    static Access Read(const Stored& item) { return item.get(); }
    static Target Deref(const Stored& item) { return *item.get(); }
};

template <class X>
struct OrientationSlot<std::vector<engine::Ref<X>>> {
    using Stored = std::vector<engine::Ref<X>>;
    using Access = const Stored*;
    using Target = const Stored&;
    static Access Read(const Stored& item) { return &item; }
    static Target Deref(const Stored& item) { return item; }
};

}  // namespace detail

template <class T>
class GUIOrientationItem {
    using Slot = detail::OrientationSlot<T>;

public:
    using Stored = typename Slot::Stored;
    using Access = typename Slot::Access;
    using Setter = std::function<void(typename Slot::Target)>;
    using ParamSetter = std::function<void(typename Slot::Target, const OrientationItemParam&)>;
    using TwoParamsSetter =
        std::function<void(typename Slot::Target, const OrientationItemParam&, const OrientationItemParam&)>;

    Stored _landscapeItem{};
    Stored _portraitItem{};

    GUIOrientationItem() = default;
    GUIOrientationItem(Stored landscape, Stored portrait)
        : _landscapeItem(std::move(landscape)), _portraitItem(std::move(portrait)) {}
    virtual ~GUIOrientationItem() = default;
    GUIOrientationItem(const GUIOrientationItem&) = default;
    GUIOrientationItem& operator=(const GUIOrientationItem&) = default;

    // The current orientation's copy; none when it is not valid.
    Access Get() const { return IsLandscape() ? GetLandscape() : GetPortrait(); }
    Access GetLandscape() const { return Valid(_landscapeItem); }
    Access GetPortrait() const { return Valid(_portraitItem); }

    void Set(const Setter& setter) const {
        if (IsItemValid(_landscapeItem)) setter(Slot::Deref(_landscapeItem));
        if (IsItemValid(_portraitItem)) setter(Slot::Deref(_portraitItem));
    }
    void Set(const ParamSetter& setter, const OrientationItemParam& firstParam) const {
        if (IsItemValid(_landscapeItem)) setter(Slot::Deref(_landscapeItem), firstParam);
        if (IsItemValid(_portraitItem)) setter(Slot::Deref(_portraitItem), firstParam);
    }

    bool HasSetterCached(std::string_view setterName) const { return Contains(_zeroParamSetters, setterName); }
    // The parameter is not consulted.
    bool HasSetterCached(std::string_view setterName, const OrientationItemParam& /*firstParam*/) const {
        return Contains(_oneParamSetters, setterName);
    }

    void SetFromCache(std::string_view setterName) const { Set(Cached(_zeroParamSetters, setterName)); }
    void SetFromCache(std::string_view setterName, const OrientationItemParam& firstParam) const {
        Set(Cached(_oneParamSetters, setterName), firstParam);
    }

    void CacheAndSet(std::string setterName, Setter setter) {
        Set(setter);
        _zeroParamSetters.try_emplace(std::move(setterName), std::move(setter));
    }
    void CacheAndSet(std::string setterName, ParamSetter setter, const OrientationItemParam& firstParam) {
        Set(setter, firstParam);
        _oneParamSetters.try_emplace(std::move(setterName), std::move(setter));
    }

    // Carries the other copy's state into the new orientation's copy; only
    // when both copies are set.
    void Sync(bool isNewOrientationLandscape) {
        if (!IsItemValid(_landscapeItem) || !IsItemValid(_portraitItem)) return;
        if (isNewOrientationLandscape) {
            SyncInternal(Slot::Deref(_portraitItem), Slot::Deref(_landscapeItem));
        } else {
            SyncInternal(Slot::Deref(_landscapeItem), Slot::Deref(_portraitItem));
        }
    }

    static bool IsLandscape() { return Helpers::ScreenOrientationHelper::IsLandscape(); }

protected:
    virtual void SyncInternal(typename Slot::Target /*source*/, typename Slot::Target /*destination*/) {}
    // Set and, for an engine object, not destroyed: a destroyed copy is
    // skipped like a missing one.
    virtual bool IsItemValid(const Stored& item) const {
        if constexpr (std::is_same_v<Stored, T>) {
            (void)item;
            return true;
        } else {
            return item.get() != nullptr;
        }
    }

private:
    template <class Map>
    static bool Contains(const Map& map, std::string_view name) {
        return map.find(name) != map.end();
    }
    template <class Map>
    static const typename Map::mapped_type& Cached(const Map& map, std::string_view name) {
        const auto found = map.find(name);
        if (found == map.end()) throw base::ArgumentNullException("setterName");
        return found->second;
    }
    Access Valid(const Stored& item) const { return IsItemValid(item) ? Slot::Read(item) : Access{}; }

    std::map<std::string, Setter, std::less<>> _zeroParamSetters;
    std::map<std::string, ParamSetter, std::less<>> _oneParamSetters;
    // Created empty; nothing reads or fills it.
    [[maybe_unused]] std::map<std::string, TwoParamsSetter, std::less<>> _twoParamsSetters;
};

}  // namespace DravEngine::GUI
