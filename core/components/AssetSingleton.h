#pragma once
// A configuration asset of which at most one instance per T is current: it
// registers when enabled (loaded or made) and stops being current when
// disabled. A newcomer destroys itself unless the current asset is
// replaceable (then that one is destroyed). The first registration runs
// m_OnFirstInitialized once.

#include "base/FieldTable.h"
#include "core/components/Asset.h"
#include "core/events/DelayedEvent.h"
#include "engine/object/Ref.h"

namespace Quellix::Ostrel {

template <class T>
class AssetSingleton : public Asset {
public:
    static engine::Ref<T> Current() { return s_Current; }
    static engine::Ref<T> Instance() { return s_Current; }
    static engine::Ref<T> Agent() { return s_Current; }
    static bool IsActive() { return static_cast<bool>(s_Current); }

    // The current asset, or a new one that registered itself.
    static bool TryGuarantee(engine::Ref<T>& instance) {
        instance = s_Current;
        if (instance) return true;
        if (!Asset::TryCreate<T>(instance)) return false;
        return instance.get() == s_Current.get();
    }

    bool IsReplaceable() const { return m_IsReplaceable; }
    void IsReplaceable(bool set) { m_IsReplaceable = set; }

    bool TryInitialize(T* self) {
        if (T* current = s_Current.get(); current != nullptr && current != self) {
            if (!current->m_IsReplaceable) {
                DestroySelf();
                return false;
            }
            DestroyOther(current);
        }
        if (m_OnFirstInitialized.IsEnabled() && !m_OnFirstInitialized.TryInvoke()) return false;
        m_OnFirstInitialized.SetEnabled(false);
        s_Current = engine::Ref<T>(self);
        return true;
    }

    bool m_IsReplaceable = false;
    DelayedEvent m_OnFirstInitialized;

    // The editor data; a derived asset lists this as its base:
    //   VORNAK_FIELDS_DERIVED(Config, AssetSingleton<Config>, m_Level)
    VORNAK_FRIEND_FIELD_TABLE(AssetSingleton, VORNAK_FIELD(m_IsReplaceable), VORNAK_FIELD(m_OnFirstInitialized))

protected:
    AssetSingleton() = default;

    void OnEnable() override { TryInitialize(static_cast<T*>(this)); }
    void OnDisable() override {
        if (s_Current.identity() == static_cast<const void*>(static_cast<const T*>(this))) s_Current = nullptr;
    }

private:
    static inline engine::Ref<T> s_Current;
};

}  // namespace Quellix::Ostrel
