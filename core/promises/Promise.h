#pragma once
// Completion of work that finishes later: the producer succeeds, fails or
// forgets it; consumers attach callbacks. Callbacks attached while pending
// are delivered when the promise is stepped as a routine (AwaitRoutine runs
// it on the global runner), so always on the main thread after settlement;
// callbacks attached after completion run at once. Share it by shared_ptr.
//
// A success callback that raises does not strand the promise: it fails with
// that error (the failure callback reports it) and the completion callbacks
// still run.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics/Exceptions.h"
#include "core/diagnostics/MultiException.h"
#include "core/log/Qonsole.h"
#include "core/scene/ActiveScene.h"
#include "core/text/TypeMembers.h"
#include "engine/routine/IEnumerator.h"

namespace Quellix::Ostrel {

enum class PromiseState : int32_t { Pending = 0, Failed = 1, Forgotten = 2, Succeeded = 3 };

template <class T>
class Promise final : public engine::IEnumerator, public std::enable_shared_from_this<Promise<T>> {
public:
    using SuccessAction = std::function<void(const T&)>;
    using FailureAction = std::function<void(const std::exception_ptr&)>;
    using CompletionAction = std::function<void()>;
    // Names an added callback for its removal.
    using Token = uint64_t;

    static std::shared_ptr<Promise> Make(bool squelchDefaultFailAction = false) {
        return std::make_shared<Promise>(squelchDefaultFailAction);
    }
    static std::shared_ptr<Promise> SucceedOnArrival(T value, bool squelch = false) {
        auto promise = Make(squelch);
        promise->m_Value = std::move(value);
        promise->m_State = PromiseState::Succeeded;
        return promise;
    }

    explicit Promise(bool squelchDefaultFailAction = false) {
        if (!squelchDefaultFailAction) m_OnFailed = DefaultFailAction();
    }

    PromiseState State() const { return m_State; }
    const T& Value() const { return m_Value; }
    const std::exception_ptr& Exception() const { return m_Exception; }
    bool IsCompleted() const { return m_State != PromiseState::Pending; }
    bool IsSucceeded() const { return m_State == PromiseState::Succeeded; }

    // Pending: kept; succeeded: run now; failed or forgotten: dropped.
    Token AddSucceeded(SuccessAction action) {
        if (!action) return 0;
        if (m_State == PromiseState::Succeeded) {
            action(m_Value);
        } else if (m_State == PromiseState::Pending) {
            m_OnSucceeded.push_back({++m_NextToken, std::move(action)});
            return m_NextToken;
        }
        return 0;
    }
    void RemoveSucceeded(Token token) { Remove(m_OnSucceeded, token); }
    // Pending: kept; completed: run now.
    Token AddCompleted(CompletionAction action) {
        if (!action) return 0;
        if (m_State != PromiseState::Pending) {
            action();
            return 0;
        }
        m_OnCompleted.push_back({++m_NextToken, std::move(action)});
        return m_NextToken;
    }
    void RemoveCompleted(Token token) { Remove(m_OnCompleted, token); }

    Promise& Maybe(T value) {
        if (m_State == PromiseState::Pending) m_Value = std::move(value);
        return *this;
    }
    Promise& Complete() {
        if (m_State == PromiseState::Pending) m_State = PromiseState::Succeeded;
        return *this;
    }
    Promise& Forget() {
        m_State = PromiseState::Forgotten;
        return *this;
    }
    Promise& Fail() {
        if (RefuseFailure()) return *this;
        m_State = PromiseState::Failed;
        return *this;
    }
    Promise& FailWith(T flotsam) {
        if (RefuseFailure()) return *this;
        m_Value = std::move(flotsam);
        m_State = PromiseState::Failed;
        return *this;
    }
    Promise& FailWith(const std::exception_ptr& ex) {
        if (RefuseFailure()) {
            Qonsole::NFE(Exceptions::Silenced(ex));
            return *this;
        }
        m_State = PromiseState::Failed;
        Record(ex);
        return *this;
    }

    // Runs on the global runner, without a key or under a generated one
    // (empty when refused).
    void AwaitRoutine() { ActiveScene::Routines().Run(this->shared_from_this()); }
    void AwaitRoutine(std::string& key) {
        if (!ActiveScene::Routines().RunWithGuid(this->shared_from_this(), key)) key.clear();
    }

    // "Promise<string>(Succeeded): \"text\""
    std::string ToString() const {
        return TypeMembers::NiceName(typeid(Promise)) + "(" + StateName(m_State) + "): \"" + ValueText() + "\"";
    }

    // Delivers the callbacks of a completed promise once; true while pending.
    bool MoveNext() override {
        const PromiseState state = m_State;
        if (state == PromiseState::Pending) return true;
        if (state == PromiseState::Failed) {
            if (FailureAction failed = std::exchange(m_OnFailed, nullptr)) failed(m_Exception);
        } else if (state == PromiseState::Succeeded) {
            auto succeeded = std::exchange(m_OnSucceeded, {});
            try {
                for (auto& [token, action] : succeeded) action(m_Value);
            } catch (...) {
                m_State = PromiseState::Failed;
                Record(std::current_exception());
                if (FailureAction failed = std::exchange(m_OnFailed, nullptr)) failed(m_Exception);
            }
        }
        auto completed = std::exchange(m_OnCompleted, {});
        m_Exception = nullptr;
        m_OnSucceeded.clear();
        m_OnFailed = nullptr;
        for (auto& [token, action] : completed) action();
        return false;
    }
    const engine::WaitInstruction& Current() const override {
        static const engine::WaitInstruction none;
        return none;
    }
    // Back to pending with the default failure callback, whatever the squelch.
    void Reset() override {
        m_Value = T{};
        m_Exception = nullptr;
        m_State = PromiseState::Pending;
        m_OnSucceeded.clear();
        m_OnCompleted.clear();
        m_OnFailed = DefaultFailAction();
    }
    void Dispose() {
        MoveNext();
        Reset();
    }

    static const char* StateName(PromiseState state) {
        switch (state) {
            case PromiseState::Failed: return "Failed";
            case PromiseState::Forgotten: return "Forgotten";
            case PromiseState::Succeeded: return "Succeeded";
            default: return "Pending";
        }
    }

private:
    template <class A>
    using Listed = std::vector<std::pair<Token, A>>;

    static FailureAction DefaultFailAction() {
        return [](const std::exception_ptr& ex) { Qonsole::NFE(ex); };
    }
    template <class A>
    static void Remove(Listed<A>& list, Token token) {
        std::erase_if(list, [token](const auto& entry) { return entry.first == token; });
    }
    bool RefuseFailure() const {
        if (m_State != PromiseState::Succeeded) return false;
        Qonsole::Warn(typeid(Promise), "Cannot fail a Promise once it's already completed!");
        return true;
    }
    void Record(const std::exception_ptr& ex) {
        if (!ex || ex == m_Exception) return;
        m_Exception = m_Exception ? MultiException::Create(m_Exception, ex) : ex;
    }
    std::string ValueText() const {
        if constexpr (std::is_convertible_v<const T&, std::string>) {
            return std::string(m_Value);
        } else if constexpr (requires { std::to_string(m_Value); }) {
            return std::to_string(m_Value);
        } else {
            return {};
        }
    }

    T m_Value{};
    PromiseState m_State = PromiseState::Pending;
    std::exception_ptr m_Exception;
    Listed<SuccessAction> m_OnSucceeded;
    FailureAction m_OnFailed;
    Listed<CompletionAction> m_OnCompleted;
    Token m_NextToken = 0;
};

}  // namespace Quellix::Ostrel
