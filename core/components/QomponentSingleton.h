#pragma once
// A scene component of which at most one instance per T is current: the
// instance registers in its enable hook. A second instance destroys its own
// scene object, unless the current one is replaceable (then the current
// one's scene object goes). The current instance stops being current when it
// is disabled (unless valid while disabled) or destroyed. Its first
// registration runs m_OnFirstInitialized once.
//
//   class Hud : public QomponentSingleton<Hud> { ... };
//   engine::Ref<Hud> hud;
//   if (Hud::TryGuarantee(hud)) ...

#include <exception>
#include <string>

#include "base/FieldTable.h"
#include "core/components/Qomponent.h"
#include "core/diagnostics/QAssert.h"
#include "core/diagnostics/UnanticipatedException.h"
#include "core/events/DelayedEvent.h"
#include "core/log/Qonsole.h"
#include "core/text/TypeMembers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Quellix::Ostrel {

template <class T>
class QomponentSingleton : public Qomponent {
public:
    static engine::Ref<T> Current() { return s_Current; }
    static engine::Ref<T> Instance() { return s_Current; }
    static engine::Ref<T> Agent() { return s_Current; }

    static bool IsActive() {
        const T* current = s_Current.get();
        return current != nullptr && (current->m_IsValidWhileDisabled || current->isActiveAndEnabled());
    }

    // The current instance, or a new one made for the purpose.
    static bool TryGuarantee(engine::Ref<T>& instance) {
        instance = s_Current;
        if (instance) return true;
        if (!TryCreate(instance)) return false;
        if (instance.get() == s_Current.get()) return true;
        Qonsole::NFE(std::make_exception_ptr(UnanticipatedException("Runtime singleton did not init after TryCreate")),
                     LogContext(instance));
        if (T* doomed = instance.get()) doomed->DestroySceneObject();
        return false;
    }

    // A new scene object "[T]" with a new T, unless a current one may not be replaced.
    static bool TryCreate(engine::Ref<T>& instance) {
        if (const T* current = s_Current.get(); current != nullptr && !current->m_IsReplaceable) {
            instance = nullptr;
            return false;
        }
        engine::GameObject& host = engine::GameObject::Create("[" + TypeMembers::NiceName(typeid(T)) + "]");
        instance = engine::Ref<T>(host.AddComponent<T>());  // registers during the add
        return static_cast<bool>(instance);
    }

    // The current instance's scene when it is active; else the active scene, and false.
    static bool TryGetScene(engine::Scene& scene) {
        if (IsActive()) {
            scene = s_Current->gameObject().scene();
            return true;
        }
        scene = engine::SceneManager::GetActiveScene();
        return false;
    }

    bool IsKeepAcrossLoads() const { return m_KeepAcrossLoads; }
    void SetKeepAcrossLoads(bool set) {
        m_KeepAcrossLoads = set;
        if (set) {
            engine::Object::DontDestroyOnLoad(&gameObject());
        } else {
            engine::SceneManager::MoveGameObjectToScene(gameObject(), engine::SceneManager::GetActiveScene());
        }
    }
    bool IsReplaceable() const { return m_IsReplaceable; }
    void IsReplaceable(bool set) { m_IsReplaceable = set; }
    bool IsValidWhileDisabled() const { return m_IsValidWhileDisabled; }
    void IsValidWhileDisabled(bool set) { m_IsValidWhileDisabled = set; }

    void ValidateInitialization(bool silentSuccess) const {
        if (!silentSuccess) Qonsole::Log("Singleton registration validated.", LogContext(*this));
    }

    // Registers `self` (this instance) as current; false when refused.
    bool TryInitialize(T* self) {
        if (QAssert::Fails(self == this, "Proper usage: TryInitialize(this)")) return false;
        if (T* current = s_Current.get(); current != nullptr && current != self) {
            if (!current->m_IsReplaceable) {
                DestroySceneObject();
                return false;
            }
            current->DestroySceneObject();
        }
        if (m_OnFirstInitialized.IsEnabled() && !m_OnFirstInitialized.TryInvoke()) return false;
        // Never again for this instance; an invocation scheduled above still runs.
        m_OnFirstInitialized.SetEnabled(false);
        s_Current = engine::Ref<T>(self);
        if (m_KeepAcrossLoads) engine::Object::DontDestroyOnLoad(&gameObject());
        return true;
    }

    // The editing tool's hook: the scene object follows the keep-across-loads flag.
    virtual void OnValidate() {
        if (!IsCurrent()) return;
        const bool kept = gameObject().scene().name() == engine::Scene::kKeptObjectsName;
        if (!kept && m_KeepAcrossLoads) {
            engine::Object::DontDestroyOnLoad(&gameObject());
        } else if (kept && !m_KeepAcrossLoads) {
            engine::SceneManager::MoveGameObjectToScene(gameObject(), engine::SceneManager::GetActiveScene());
        }
    }

    bool m_KeepAcrossLoads = false;
    bool m_IsReplaceable = false;
    bool m_IsValidWhileDisabled = false;
    DelayedEvent m_OnFirstInitialized;

    // The editor data; a derived component lists this as its base:
    //   VORNAK_FIELDS_DERIVED(Hud, QomponentSingleton<Hud>, m_Scale)
    VORNAK_FRIEND_FIELD_TABLE(QomponentSingleton, VORNAK_FIELD(m_KeepAcrossLoads), VORNAK_FIELD(m_IsReplaceable),
                              VORNAK_FIELD(m_IsValidWhileDisabled), VORNAK_FIELD(m_OnFirstInitialized))

protected:
    QomponentSingleton() = default;

    void OnEnable() override { TryInitialize(static_cast<T*>(this)); }
    void OnDisable() override {
        if (!m_IsValidWhileDisabled && IsCurrent()) s_Current = nullptr;
    }
    void OnDestroy() override {
        if (!IsCurrent()) return;
        s_Current = nullptr;
        m_OnFirstInitialized.TryCancelInvoke();
    }

    // By identity: the hooks of a destroyed instance still find it.
    bool IsCurrent() const { return s_Current.identity() == static_cast<const void*>(static_cast<const T*>(this)); }

private:
    static inline engine::Ref<T> s_Current;
};

}  // namespace Quellix::Ostrel
