#pragma once
// Named stopwatch timers (usable with or without the asset) and the coarse
// samplers of the configuration asset, stepped late in each frame through
// the scene hub. While the asset is enabled it notes the time away from
// focus for the timers. The timer map, the sampler map and the list of
// running samplers are process-wide.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/FieldTable.h"
#include "core/collections/HashMap.h"
#include "core/components/AssetSingleton.h"
#include "core/samplers/CoarseSampler.h"
#include "core/samplers/DurationPolicy.h"
#include "core/samplers/MTTimer.h"
#include "core/time/TimeInterval.h"

namespace Quellix::Ostrel {

class RuntimeSamplers : public AssetSingleton<RuntimeSamplers> {
public:
    // Timers. Unknown names give Zero, false or nothing.
    static void CreateTimer(const std::string& identifier);
    static void StartTimer(const std::string& identifier);
    static TimeInterval GetDuration(const std::string& identifier);
    static TimeInterval GetDuration(const std::string& identifier, DurationPolicy policy);
    static TimeInterval StopTimer(const std::string& identifier);
    static TimeInterval StopTimer(const std::string& identifier, DurationPolicy policy);
    static void ResumeTimer(const std::string& identifier);
    static bool IsTimerRunning(const std::string& identifier);
    static void DeleteTimer(const std::string& identifier);
    static void ClearAllTimers();
    // The loaded asset's policy, else IgnoreMultitask; setting without an asset does nothing.
    static DurationPolicy DefaultDurationPolicy();
    static void SetDefaultDurationPolicy(DurationPolicy policy);

    // Sample reads: true once the sampler folded a batch.
    static bool SampleSystemRAM(float& mebibytes);
    static bool SampleSystemRAM(int64_t& bytes);
    static bool SampleManagedRAM(float& mebibytes);
    static bool SampleManagedRAM(int64_t& bytes);
    static bool SampleOther(const std::string& stat, double& sample);

    static bool IsSamplerValid(const CoarseSampler* sampler);
    // The valid samplers: system memory, managed memory, then the additional ones.
    std::vector<std::shared_ptr<CoarseSampler>> AllSamplers() const;
    bool SetupSamplers();
    static void UpdateSamplers();
    static void OnTaskInOut(bool taskedIn);

    // One text line per ready sampler, from the bottom of the screen up.
    void DebugDrawOnGUI() const;
    static int32_t DoGUILine(const CoarseSampler& sampler, int32_t line);

    DurationPolicy m_DefaultDurationPolicy = DurationPolicy::IgnoreMultitask;
    std::shared_ptr<CoarseSampler> m_RAMSampler = CoarseSampler::SystemRAM();
    std::shared_ptr<CoarseSampler> m_ManagedRAMSampler = CoarseSampler::ManagedRAM();
    std::vector<std::shared_ptr<CoarseSampler>> m_AdditionalSamplers;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Timers = HashMap<std::string, std::shared_ptr<MTTimer>>;
    using Samplers = HashMap<std::string, std::shared_ptr<CoarseSampler>>;
    using Running = std::vector<std::pair<std::shared_ptr<RestWait>, std::shared_ptr<CoarseSampler>>>;
    static Timers& s_Timers();
    static Samplers& s_Samplers();
    static Running& s_RunningSamplers();
    static MTTimer* FindTimer(const std::string& identifier);
    // The sampler's last value when the asset is loaded: bytes, whole bytes or MiB.
    using Which = const std::shared_ptr<CoarseSampler> RuntimeSamplers::*;
    static bool SampleOf(Which which, double& sample);
    static bool SampleOf(Which which, int64_t& bytes);
    static bool SampleOf(Which which, float& mebibytes);
};

VORNAK_FIELD_TABLE(RuntimeSamplers, VORNAK_BASE(AssetSingleton<RuntimeSamplers>),
                   VORNAK_FIELD(m_DefaultDurationPolicy).FormerName("m_TimerDurationPolicy"),
                   VORNAK_FIELD(m_RAMSampler), VORNAK_FIELD(m_ManagedRAMSampler), VORNAK_FIELD(m_AdditionalSamplers))

}  // namespace Quellix::Ostrel
