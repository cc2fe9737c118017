/*
 * Turns static logging calls into engine log entries, shaped by the settings of the Qonsole asset
 * that is current. A channel call fetches that asset, tests the text against its ignore filters,
 * settles the context object and passes the result to WriteEntry; caught exceptions go to the
 * engine's exception log instead. Two guarded process-wide values link the calls: the current
 * asset, set by OnEnable and cleared by OnDisable, and the hashes behind the once-only forms.
 * Compiled filters and cached texts are copies of the settings, so a direct change to those fields
 * takes effect there only after OnValidate.
 */
#include "core/log/Qonsole.h"

#include <cstdlib>
#include <unordered_set>

#include "base/Guarded.h"
#include "core/collections/HashMapDiagnostics.h"
#include "core/collections/Hashing.h"
#include "core/diagnostics/AssertionException.h"
#include "core/diagnostics/Exceptions.h"
#include "core/text/Strings.h"
#include "engine/log/Debug.h"
#include "engine/log/LogService.h"
#include "engine/log/StackTrace.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace Quellix::Ostrel {

namespace {

// The entry's option decides whether it carries the caller's stack, not the
// engine's per-type capture switches (which leave warnings bare by default).
// The trace starts past this function and the channel that called it.
void WriteEntry(engine::LogType type, engine::LogOption option, std::string_view text, const engine::Object* context) {
    engine::Engine* const running = engine::Engine::TryCurrent();
    if (running == nullptr || option != engine::LogOption::None) {
        engine::Debug::Write(type, option, text, context);
        return;
    }
    running->log().WriteWithStackTrace(type, text, engine::CaptureStackTrace(2), context);
}

// The current asset, shared by every thread.
base::Guarded<engine::Ref<Qonsole>>& TheCurrent() {
    // Being local to the function, it is constructed on first use, so calls made during static
    // initialization, such as a hash map report, find it ready.
    static base::Guarded<engine::Ref<Qonsole>> current;
    return current;
}

// s_LoggedOnceHashes: one process-wide set, outliving every asset.
base::Guarded<std::unordered_set<int32_t>>& TheLoggedOnce() {
    static base::Guarded<std::unordered_set<int32_t>> once;
    return once;
}

// The hash map's reports are once-only errors here.
[[maybe_unused]] const bool kHashMapReportsHere =
    (SetHashMapReportSink([](std::string_view message) { Qonsole::ErrorOnce(message); }), true);

std::string ScenePath(const engine::GameObject& object) {
    // Names only the scene and the object itself, not its parents: an object "Gate" in scene
    // "Main" gives (scene path: "Main/Gate").
    const std::string& name = object.name();
    return "(scene path: \"" + object.scene().name() + "/" + (name.empty() ? "<no name>" : name) + "\")";
}

}  // namespace

// Starts with an empty filter set, not a null pointer, because ShouldIgnore dereferences it
// without a check, even before Awake.
Qonsole::Qonsole() : m_RtIgnoreFilters(std::make_shared<const std::vector<QonsoleFilter>>()) {}

Qonsole::~Qonsole() { OnDisable(); }

void Qonsole::Awake() {
    // The tags have to go before ReachedMessage or AssertMessage is first called, as both cache
    // text built from these fields.
    m_QonsolePrefix = Strings::RemoveHypertextTags(m_QonsolePrefix);
    m_ReachedFormat.BaseMessage = Strings::RemoveHypertextTags(m_ReachedFormat.BaseMessage);
    m_AssertionFailedFormat.BaseMessage = Strings::RemoveHypertextTags(m_AssertionFailedFormat.BaseMessage);
    RecompileFilters();
}

void Qonsole::OnEnable() { TheCurrent().Set(engine::Ref<Qonsole>(this)); }

void Qonsole::OnDisable() {
    TheCurrent().Update([this](engine::Ref<Qonsole>& current) {
        // Resets only if this asset is still the current one: when B was enabled after A,
        // disabling or destroying A must leave B in place.
        if (current.identity() == this) current.Reset();
    });
}

void Qonsole::OnValidate() {
    {
        // The inner scope releases the lock before RecompileFilters, which takes the same
        // non-recursive mutex and would otherwise deadlock.
        const std::lock_guard guard(m_CacheLock);
        m_FormattedReachedMessage.clear();
        m_FormattedAssertMessage.clear();
    }
    RecompileFilters();
}

engine::Ref<Qonsole> Qonsole::Current() { return TheCurrent().Get(); }

// Messages -------------------------------------------------------------------

std::string Qonsole::Typed(const std::type_info& type, std::string_view msg) {
    std::string text = "[";
    TypeMembers::AppendNiceName(text, &type);
    text += "] ";
    text += msg;
    return text;
}

std::string Qonsole::ReachedMessage() {
    const std::lock_guard guard(m_CacheLock);
    if (m_FormattedReachedMessage.empty()) {
        // Reads the field directly, since Prefix() would lock m_CacheLock a second time when this
        // asset is current.
        m_FormattedReachedMessage = m_QonsolePrefix + " " + m_ReachedFormat.BaseMessage;
    }
    return m_FormattedReachedMessage;
}

std::string Qonsole::AssertMessage() {
    const std::lock_guard guard(m_CacheLock);
    if (m_FormattedAssertMessage.empty()) {
        m_FormattedAssertMessage = m_QonsolePrefix + " " + m_AssertionFailedFormat.BaseMessage;
    }
    return m_FormattedAssertMessage;
}

std::string Qonsole::AppendContext(std::string_view msg, const engine::Object& ctx) {
    std::string text = "[";
    // typeid on a reference to a polymorphic object yields its dynamic type, so the derived class
    // is named, not Object.
    TypeMembers::AppendNiceName(text, &typeid(ctx));
    text += "] ";
    text += msg;
    text += '\n';
    if (const auto* object = dynamic_cast<const engine::GameObject*>(&ctx)) {
        text += ScenePath(*object);
    } else if (const auto* component = dynamic_cast<const engine::Component*>(&ctx)) {
        text += ScenePath(component->gameObject());
    } else {
        const std::string& name = ctx.name();
        text += "(asset name: \"" + (name.empty() ? std::string("<no name>") : name) + "\")";
    }
    return text;
}

std::pair<std::string, LogContext> Qonsole::FixupMessageContext(std::string_view msg, const LogContext& ctx) const {
    const engine::Object* context = ctx.get();
    // Without a context the asset itself is attached to the entry, but the text stays as it was:
    // only a context the caller gave is described.
    if (context == nullptr) return {std::string(msg), LogContext(this)};
    if (m_IncludeContextInMessages) return {AppendContext(msg, *context), ctx};
    return {std::string(msg), ctx};
}

// Filters --------------------------------------------------------------------

void Qonsole::RecompileFilters() {
    auto filters = std::make_shared<std::vector<QonsoleFilter>>();
    if (!m_IgnoreFilters.empty()) {
        int32_t mask = 0;
        // Walks backwards because ShouldIgnore does too. Expression filters A, B are stored as B,
        // A, followed by the folded type filter; matching then tries the cheap type filter first,
        // then A, then B.
        for (auto it = m_IgnoreFilters.rbegin(); it != m_IgnoreFilters.rend(); ++it) {
            QonsoleFilter copy = *it;
            copy.RecompileRegex();  // an invalid expression throws; the old set stays
            if (copy.m_Regex != nullptr) {
                filters->push_back(std::move(copy));
            } else {
                // One match is enough to ignore a message, so filters without an expression can be
                // merged by OR: Warning (4) and Log (8) become 12. Inversion has to be applied
                // before merging, as it belongs to the single filter.
                mask |= static_cast<int32_t>(copy.Invert ? ~copy.Types : copy.Types);
            }
        }
        if (mask != 0) filters->push_back(QonsoleFilter{false, static_cast<LogTypeFlags>(mask), {}, nullptr});
    }
    const std::lock_guard guard(m_CacheLock);
    // Only the pointer is replaced. A thread still matching against the previous set keeps it
    // alive through its own shared_ptr.
    m_RtIgnoreFilters = std::move(filters);
}

std::shared_ptr<const std::vector<QonsoleFilter>> Qonsole::RuntimeFilters() const {
    const std::lock_guard guard(m_CacheLock);
    return m_RtIgnoreFilters;
}

bool Qonsole::ShouldIgnore(engine::LogType type, std::string_view msg) const {
    // Takes a snapshot, so the expressions run without holding m_CacheLock.
    const auto filters = RuntimeFilters();
    for (auto it = filters->rbegin(); it != filters->rend(); ++it) {
        if (it->IsMatch(type, msg)) return true;
    }
    return false;
}

// Channels -------------------------------------------------------------------

void Qonsole::WriteChannel(engine::LogType type, engine::LogOption option, std::string_view msg,
                           const LogContext& ctx) {
    // Filters see the caller's bare message here, without prefix or context description.
    if (ShouldIgnore(type, msg)) return;
    const auto [fixed, context] = FixupMessageContext(msg, ctx);
    WriteEntry(type, option, Prefix() + " " + fixed, context.get());
}

void Qonsole::Log(std::string_view msg, const LogContext& ctx) {
    // This channel's stack policy is configurable; Warn and Error pass None, which makes
    // WriteEntry capture a trace.
    if (auto asset = Current()) asset->WriteChannel(engine::LogType::Log, asset->m_LogStackTracePolicy, msg, ctx);
}

void Qonsole::Warn(std::string_view msg, const LogContext& ctx) {
    if (auto asset = Current()) asset->WriteChannel(engine::LogType::Warning, engine::LogOption::None, msg, ctx);
}

void Qonsole::Error(std::string_view msg, const LogContext& ctx) {
    if (auto asset = Current()) asset->WriteChannel(engine::LogType::Error, engine::LogOption::None, msg, ctx);
}

void Qonsole::Reached(std::string_view msg, const LogContext& ctx) {
    const auto asset = Current();
    if (!asset) return;
    std::string text = asset->ReachedMessage();
    text += ' ';
    text += msg;
    // Unlike in WriteChannel, the filters see the prefix and the base message too, so an
    // expression anchored at the start must allow for them.
    if (asset->ShouldIgnore(asset->m_ReachedFormat.LogType, text)) return;
    const auto [fixed, context] = asset->FixupMessageContext(text, ctx);
    WriteEntry(asset->m_ReachedFormat.LogType, asset->m_ReachedFormat.LogOption, fixed, context.get());
}

void Qonsole::WriteAssertion(std::string_view msg, const LogContext& ctx, bool mayThrow) {
    // Comes before the throw, so an ignored assertion neither raises nor logs.
    if (ShouldIgnore(m_AssertionFailedFormat.LogType, msg)) return;
    const auto [fixed, context] = FixupMessageContext(msg, ctx);
    // The exception takes the place of the log entry; nothing is written on this path.
    if (mayThrow && m_AssertionsRaiseExceptions) throw AssertionException(AssertMessage(), fixed);
    WriteEntry(m_AssertionFailedFormat.LogType, m_AssertionFailedFormat.LogOption, AssertMessage() + " " + fixed,
               context.get());
}

void Qonsole::FailAssertion(std::string_view msg, const LogContext& ctx) {
    if (auto asset = Current()) asset->WriteAssertion(msg, ctx, true);
}

void Qonsole::FailAssertionNoThrow(std::string_view msg, const LogContext& ctx) {
    if (auto asset = Current()) asset->WriteAssertion(msg, ctx, false);
}

void Qonsole::NFE(const std::exception_ptr& ex, const LogContext& ctx) {
    const auto asset = Current();
    if (!asset || !ex) return;
    // Filters are matched against the exception's message under the Exception type.
    if (asset->ShouldIgnore(engine::LogType::Exception, Exceptions::MessageOf(ex))) return;
    if (FauxException::IsFaux(ex)) return;
    engine::Debug::LogException(ex, ctx.get());
}

void Qonsole::Panic(std::string_view msg, const LogContext& ctx) {
    std::string text = "PANIC! ";
    text += msg;
    Error(text, ctx);
    // Reached even if a filter swallowed the error text above.
    std::abort();
}

// Passing the asset explicitly gets it described in the text if context is included, which a null
// context would not.
void Qonsole::Panic(std::string_view msg) { Panic(msg, LogContext(Current())); }

void Qonsole::Panic(const std::type_info& type) {
    std::string text = "[";
    TypeMembers::AppendNiceName(text, &type);
    text += "]";
    Panic(text, nullptr);
}

// Once-only ------------------------------------------------------------------

bool Qonsole::AlreadyLogged(std::string_view msg, const LogContext& ctx) {
    int32_t memory = DEFAULT_LOGONCE_MEMORY_SIZE;
    if (const auto asset = Current()) {
        memory = asset->m_LogOnceMemorySize;
        // A size of zero or less turns the memory off, so the once-only forms report each time.
        if (memory <= 0) return false;
    }
    const int32_t key = Hashing::MakeHash(std::string(msg), ctx);
    return TheLoggedOnce().Update([&](std::unordered_set<int32_t>& hashes) {
        // A full set is emptied whole, before the lookup. With a size of 2, once A and B are
        // recorded the next call clears both and is reported as new, even if it repeats B.
        if (static_cast<int64_t>(hashes.size()) >= memory) hashes.clear();
        return !hashes.insert(key).second;
    });
}

void Qonsole::LogOnce(std::string_view msg, const LogContext& ctx) {
    // The key holds no channel, so a pair already reported by WarnOnce also silences LogOnce and
    // ErrorOnce.
    if (!AlreadyLogged(msg, ctx)) Log(msg, ctx);
}
void Qonsole::WarnOnce(std::string_view msg, const LogContext& ctx) {
    if (!AlreadyLogged(msg, ctx)) Warn(msg, ctx);
}
void Qonsole::ErrorOnce(std::string_view msg, const LogContext& ctx) {
    if (!AlreadyLogged(msg, ctx)) Error(msg, ctx);
}
void Qonsole::ReachedOnce(const LogContext& ctx) {
    // The fixed text leaves the context as the only distinction: one report per context object.
    if (!AlreadyLogged("ReachedOnce", ctx)) Reached(ctx);
}

// Properties -----------------------------------------------------------------

std::string Qonsole::Prefix() {
    const auto asset = Current();
    if (!asset) return std::string(DEFAULT_QONSOLE_PREFIX);
    // Callers must not already hold this asset's m_CacheLock. The prefix is returned as a copy, so
    // it stays valid after the lock is released.
    const std::lock_guard guard(asset->m_CacheLock);
    return asset->m_QonsolePrefix;
}

void Qonsole::SetPrefix(std::string prefix) {
    // Without a current asset the new prefix is dropped, not kept for a later one.
    if (auto asset = Current()) {
        const std::lock_guard guard(asset->m_CacheLock);
        asset->m_QonsolePrefix = std::move(prefix);
    }
}

bool Qonsole::RaiseExceptions() {
    const auto asset = Current();
    return !asset || asset->m_AssertionsRaiseExceptions;
}

void Qonsole::SetRaiseExceptions(bool raise) {
    if (auto asset = Current()) asset->m_AssertionsRaiseExceptions = raise;
}

}  // namespace Quellix::Ostrel
