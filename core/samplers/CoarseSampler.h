#pragma once
// A sampler of one profiler counter: it records a batch of BatchSize
// samples, folds their mean into running statistics (last, min, max, mean,
// deviation), then rests RestInterval with recording stopped. As a routine
// step it answers false once it is not ready (disposed, or a batch value
// of exactly 0 became its minimum or maximum); its current wait is the rest.

#include <cstdint>
#include <memory>
#include <string>

#include "base/FieldTable.h"
#include "core/samplers/RestWait.h"
#include "core/time/TimeInterval.h"
#include "core/time/TimeIntervalField.h"
#include "engine/routine/IEnumerator.h"
#include "engine/system/ProfilerRecorder.h"

namespace Quellix::Ostrel {

class CoarseSampler final : public engine::IEnumerator {
public:
    // The least build kind a sampler runs in.
    enum class EnableLevel : int32_t { Disabled = 0, Editor = 1, DebugBuild = 2, ReleaseBuild = 3 };

    static constexpr int32_t DEFAULT_BATCH_SIZE = 3;
    static constexpr double DEFAULT_REST_SECONDS = 5.0;
    static constexpr EnableLevel DEFAULT_ENABLE_LVL = EnableLevel::DebugBuild;

    // New stock samplers of the system memory in use and the managed memory reserved.
    static std::shared_ptr<CoarseSampler> SystemRAM();
    static std::shared_ptr<CoarseSampler> ManagedRAM();

    CoarseSampler(std::string category, std::string stat);

    bool IsReady() const { return m_Min != 0.0 && m_Max != 0.0; }
    bool HasSamples() const { return m_Count > 0; }
    // Names a category and a stat, and folds batches of at least one.
    bool IsValid() const { return !Category.empty() && !Stat.empty() && BatchSize > 0; }
    double LastSample() const { return m_Last; }

    // Starts recording; false when the settings or the build kind exclude it.
    bool Setup();
    void ProcessSamples();
    // In units of `div`; max and min are the mean before any positive maximum.
    void Report(double& max, double& min, double& mean, double& stdev, double div) const;
    void Dispose();
    static bool ShouldSkip(EnableLevel level);

    bool MoveNext() override;
    const engine::WaitInstruction& Current() const override;
    void Reset() override;
    // The rest the stepping caller honours between steps; none without one.
    const std::shared_ptr<RestWait>& CurrentWait() const { return m_WaitForRest; }

    std::string Category;
    std::string Stat;  // also the sampler's key
    int32_t BatchSize = DEFAULT_BATCH_SIZE;
    TimeInterval RestInterval = TimeInterval::OfSeconds(DEFAULT_REST_SECONDS);
    EnableLevel EnabledIn = DEFAULT_ENABLE_LVL;

private:
    // For an asset's list of samplers: the settings are read into it.
    CoarseSampler() = default;
    VORNAK_FRIEND_FIELD_TABLE(CoarseSampler, VORNAK_FIELD(Category), VORNAK_FIELD(Stat), VORNAK_FIELD(BatchSize),
                              VORNAK_FIELD(RestInterval), VORNAK_FIELD(EnabledIn))

    engine::ProfilerRecorder m_Recorder;
    double m_Sum = 0.0;
    double m_Last = 0.0;
    double m_Deviations = 0.0;
    double m_Max = 0.0;
    double m_Min = 0.0;
    int64_t m_Count = 0;
    std::shared_ptr<RestWait> m_WaitForRest;
    engine::WaitInstruction m_Current;  // the rest, for an engine host
};

}  // namespace Quellix::Ostrel
