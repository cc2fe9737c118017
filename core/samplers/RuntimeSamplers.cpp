/*
 * Holds named timers and steps the asset's samplers, with the maps and the running list as
 * function-local statics. OnEnable hooks focus changes and, when SetupSamplers gets at least one
 * sampler going, the late update. UpdateSamplers then advances the running list, and the sample
 * reads fetch the last value folded. Unless the scene is quitting, OnDisable unhooks both and
 * disposes the samplers, while the timers stay in their map.
 */
#include "core/samplers/RuntimeSamplers.h"

#include <cmath>

#include "base/DateTime.h"
#include "core/diagnostics/QAssert.h"
#include "core/scene/ActiveScene.h"
#include "engine/application/Application.h"

namespace Quellix::Ostrel {

namespace {

constexpr double kMebibyte = 1048576.0;

// A sampler's latest sample and whether it has one; none gives 0.
bool ReadSampler(const CoarseSampler* sampler, double& sample) {
    sample = sampler != nullptr ? sampler->LastSample() : 0.0;
    return sampler != nullptr && sampler->HasSamples();
}

int64_t Now() { return base::DateTime::UtcNow().Ticks(); }

}  // namespace

RuntimeSamplers::Timers& RuntimeSamplers::s_Timers() {
    static Timers timers;
    return timers;
}

RuntimeSamplers::Samplers& RuntimeSamplers::s_Samplers() {
    static Samplers samplers;
    return samplers;
}

RuntimeSamplers::Running& RuntimeSamplers::s_RunningSamplers() {
    static Running running;
    return running;
}

// The pointer is borrowed from the map and must not be kept past a call that may delete the entry.
MTTimer* RuntimeSamplers::FindTimer(const std::string& identifier) {
    const std::shared_ptr<MTTimer>* timer = s_Timers().FindPtr(identifier);
    return timer != nullptr ? timer->get() : nullptr;
}

void RuntimeSamplers::CreateTimer(const std::string& identifier) {
    // An existing timer is left as it is, even a stopped one; StartTimer is the call that restarts
    // it.
    if (FindTimer(identifier) != nullptr) return;
    auto timer = std::make_shared<MTTimer>();
    timer->Start(Now());
    s_Timers().Set(identifier, std::move(timer));
}

void RuntimeSamplers::StartTimer(const std::string& identifier) {
    if (MTTimer* timer = FindTimer(identifier)) {
        timer->Start(Now());
    } else {
        CreateTimer(identifier);
    }
}

TimeInterval RuntimeSamplers::GetDuration(const std::string& identifier) {
    return GetDuration(identifier, DefaultDurationPolicy());
}

TimeInterval RuntimeSamplers::GetDuration(const std::string& identifier, DurationPolicy policy) {
    const MTTimer* timer = FindTimer(identifier);
    // Time away is subtracted only once focus has returned, as FocusGained does the adding. A
    // start at 100, a reading at 200 and 30 ticks away give 70 under IgnoreMultitask and 100
    // otherwise.
    return timer != nullptr ? TimeInterval::OfTicks(timer->Elapsed(policy, Now())) : TimeInterval::Zero;
}

TimeInterval RuntimeSamplers::StopTimer(const std::string& identifier) {
    return StopTimer(identifier, DefaultDurationPolicy());
}

TimeInterval RuntimeSamplers::StopTimer(const std::string& identifier, DurationPolicy policy) {
    MTTimer* timer = FindTimer(identifier);
    if (timer == nullptr) return TimeInterval::Zero;
    const int64_t now = Now();
    timer->Stop(now);
    return TimeInterval::OfTicks(timer->Elapsed(policy, now));
}

void RuntimeSamplers::ResumeTimer(const std::string& identifier) {
    // Resuming shifts the start by the time stopped: started at 100, stopped at 200 and resumed at
    // 250, the timer counts from 150 and still shows 100.
    if (MTTimer* timer = FindTimer(identifier)) timer->Resume(Now());
}

bool RuntimeSamplers::IsTimerRunning(const std::string& identifier) {
    const MTTimer* timer = FindTimer(identifier);
    return timer != nullptr && timer->IsRunning();
}

void RuntimeSamplers::DeleteTimer(const std::string& identifier) { s_Timers().Unmap(identifier); }

void RuntimeSamplers::ClearAllTimers() { s_Timers().Clear(); }

DurationPolicy RuntimeSamplers::DefaultDurationPolicy() {
    const engine::Ref<RuntimeSamplers> asset = Current();
    return asset ? asset->m_DefaultDurationPolicy : DurationPolicy::IgnoreMultitask;
}

void RuntimeSamplers::SetDefaultDurationPolicy(DurationPolicy policy) {
    if (const engine::Ref<RuntimeSamplers> asset = Current()) asset->m_DefaultDurationPolicy = policy;
}

void RuntimeSamplers::OnTaskInOut(bool taskedIn) {
    if (s_Timers().Count() == 0) return;
    // One reading serves all timers, so a focus change has the same instant for each.
    const int64_t now = Now();
    for (const std::shared_ptr<MTTimer>& timer : s_Timers().Values()) {
        if (taskedIn) {
            timer->FocusGained(now);
        } else {
            timer->FocusLost(now);
        }
    }
}

bool RuntimeSamplers::SampleOf(Which which, double& sample) {
    const engine::Ref<RuntimeSamplers> asset = Current();
    // Without an asset a null sampler is passed on, which reads as 0 and false.
    return ReadSampler(asset ? ((*asset).*which).get() : nullptr, sample);
}

bool RuntimeSamplers::SampleOf(Which which, float& mebibytes) {
    double bytes = 0.0;
    // The double argument selects the overload that reads raw bytes, not this one; 3145728 bytes
    // become 3 MiB.
    const bool has = SampleOf(which, bytes);
    mebibytes = static_cast<float>(bytes / kMebibyte);
    return has;
}

bool RuntimeSamplers::SampleOf(Which which, int64_t& bytes) {
    double sample = 0.0;
    const bool has = SampleOf(which, sample);
    bytes = std::llround(sample);  // half away from zero
    return has;
}

bool RuntimeSamplers::SampleSystemRAM(float& mebibytes) { return SampleOf(&RuntimeSamplers::m_RAMSampler, mebibytes); }
bool RuntimeSamplers::SampleSystemRAM(int64_t& bytes) { return SampleOf(&RuntimeSamplers::m_RAMSampler, bytes); }
bool RuntimeSamplers::SampleManagedRAM(float& mebibytes) {
    return SampleOf(&RuntimeSamplers::m_ManagedRAMSampler, mebibytes);
}
bool RuntimeSamplers::SampleManagedRAM(int64_t& bytes) {
    return SampleOf(&RuntimeSamplers::m_ManagedRAMSampler, bytes);
}

bool RuntimeSamplers::SampleOther(const std::string& stat, double& sample) {
    const std::shared_ptr<CoarseSampler>* sampler = s_Samplers().FindPtr(stat);
    return ReadSampler(sampler != nullptr ? sampler->get() : nullptr, sample);
}

bool RuntimeSamplers::IsSamplerValid(const CoarseSampler* sampler) { return sampler != nullptr && sampler->IsValid(); }

std::vector<std::shared_ptr<CoarseSampler>> RuntimeSamplers::AllSamplers() const {
    std::vector<std::shared_ptr<CoarseSampler>> all;
    // The order decides who keeps a Stat that is used twice, as SetupSamplers takes the first.
    if (IsSamplerValid(m_RAMSampler.get())) all.push_back(m_RAMSampler);
    if (IsSamplerValid(m_ManagedRAMSampler.get())) all.push_back(m_ManagedRAMSampler);
    for (const std::shared_ptr<CoarseSampler>& sampler : m_AdditionalSamplers) {
        if (IsSamplerValid(sampler.get())) all.push_back(sampler);
    }
    return all;
}

bool RuntimeSamplers::SetupSamplers() {
    s_Samplers().Clear();
    s_RunningSamplers().clear();
    for (const std::shared_ptr<CoarseSampler>& sampler : AllSamplers()) {
        if (!s_Samplers().Map(sampler->Stat, sampler)) continue;  // the first of a name wins
        // Setup has to run before CurrentWait is read, because it creates the wait. A sampler it
        // refuses stays in the map but is not stepped.
        if (sampler->Setup()) s_RunningSamplers().emplace_back(sampler->CurrentWait(), sampler);
    }
    return !s_RunningSamplers().empty();
}

void RuntimeSamplers::UpdateSamplers() {
    Running& running = s_RunningSamplers();
    // Going backwards, an erase shifts only entries already visited.
    for (size_t i = running.size(); i-- > 0;) {
        auto& [wait, sampler] = running[i];
        // A sampler is stepped just on frames where its wait reports done, or each frame if it has
        // none.
        if (wait && wait->MoveNext()) continue;
        if (sampler->MoveNext()) {
            wait = sampler->CurrentWait();
        } else {
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void RuntimeSamplers::OnEnable() {
    QAssert::Fails(TryInitialize(this), "bad singleton init");
    // Removing before adding keeps a single subscription when OnEnable runs twice. This comes
    // before the early return below because timers need focus changes even when no sampler runs.
    engine::Application::focusChanged().Remove(&RuntimeSamplers::OnTaskInOut);
    engine::Application::focusChanged().Add(&RuntimeSamplers::OnTaskInOut);
    if (!SetupSamplers()) return;
    ActiveScene::OnLateUpdate().Remove(&RuntimeSamplers::UpdateSamplers);
    ActiveScene::OnLateUpdate().Add(&RuntimeSamplers::UpdateSamplers);
}

void RuntimeSamplers::OnDisable() {
    AssetSingleton<RuntimeSamplers>::OnDisable();
    if (ActiveScene::IsQuitting()) return;
    engine::Application::focusChanged().Remove(&RuntimeSamplers::OnTaskInOut);
    ActiveScene::OnLateUpdate().Remove(&RuntimeSamplers::UpdateSamplers);
    // A disposed sampler is no longer ready; its entry in the running list stays until the next
    // SetupSamplers or UpdateSamplers drops it.
    for (const std::shared_ptr<CoarseSampler>& sampler : AllSamplers()) sampler->Dispose();
}

}  // namespace Quellix::Ostrel
