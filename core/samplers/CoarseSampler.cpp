/*
 * Steps a profiler recorder through batches and folds one value per batch into running statistics.
 * Setup comes first: it starts the recorder and gives the extremes values other than zero, which
 * is what IsReady tests. After that MoveNext alternates between recording and rest, and hands each
 * full batch to ProcessSamples. Dispose zeroes the extremes, so the next step ends the routine
 * until Setup is called again.
 */
#include "core/samplers/CoarseSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/Exceptions.h"
#include "engine/application/Application.h"
#include "engine/log/Debug.h"

namespace Quellix::Ostrel {

std::shared_ptr<CoarseSampler> CoarseSampler::SystemRAM() {
    return std::make_shared<CoarseSampler>("Memory", std::string(engine::ProfilerRecorder::kSystemUsedMemory));
}

std::shared_ptr<CoarseSampler> CoarseSampler::ManagedRAM() {
    return std::make_shared<CoarseSampler>("Memory", std::string(engine::ProfilerRecorder::kGcReservedMemory));
}

CoarseSampler::CoarseSampler(std::string category, std::string stat)
    : Category(std::move(category)), Stat(std::move(stat)) {}

bool CoarseSampler::ShouldSkip(EnableLevel level) {
    // In the editor any level but Disabled runs. Elsewhere the level must reach the build kind:
    // DebugBuild (2) is skipped in a release build because 2 < 3, and Editor (1) in both.
    if (engine::Application::isEditor()) return level == EnableLevel::Disabled;
    return level < (engine::Debug::isDebugBuild() ? EnableLevel::DebugBuild : EnableLevel::ReleaseBuild);
}

bool CoarseSampler::Setup() {
    if (!IsValid() || ShouldSkip(EnabledIn)) return false;
    m_Recorder.Dispose();
    m_Recorder = engine::ProfilerRecorder::StartNew(Stat, BatchSize,
                                                    engine::ProfilerRecorderOptions::StartImmediately |
                                                        engine::ProfilerRecorderOptions::WrapAroundWhenCapacityReached);
    m_Count = 0;
    m_Last = m_Deviations = m_Sum = 0.0;
    m_Max = std::numeric_limits<double>::lowest();
    m_Min = std::numeric_limits<double>::max();
    m_WaitForRest = RestInterval.Ticks >= 2 ? std::make_shared<RestWait>(RestInterval) : nullptr;
    m_Current = m_WaitForRest ? engine::WaitInstruction(m_WaitForRest) : engine::WaitInstruction();
    return MoveNext();
}

bool CoarseSampler::MoveNext() {
    if (!IsReady()) return false;
    if (m_Recorder.IsRunning()) {
        if (m_Recorder.Count() >= BatchSize) {
            // The batch is folded before Reset drops its samples, and the rest is counted from
            // here. The next step finds the recorder stopped and starts it.
            m_Recorder.Stop();
            ProcessSamples();
            m_Recorder.Reset();
            if (m_WaitForRest) m_WaitForRest->Restart();
        }
        return true;
    }
    m_Recorder.Start();
    return true;
}

void CoarseSampler::ProcessSamples() {
    double x = 0.0;
    if (BatchSize == 1) {
        x = std::max(m_Recorder.LastValue(), m_Recorder.CurrentValue());
    } else {
        m_Last = 0.0;
        const int held = m_Recorder.Count();
        if (held == 0) return;
        int64_t counts = 0;
        for (int i = held - 1; i >= 0; --i) {
            const engine::ProfilerRecorderSample sample = m_Recorder.GetSample(i);
            m_Last += static_cast<double>(sample.Value);
            counts += sample.Count;
        }
        if (counts == 0) return;
        // The sum of the values is divided by the sum of their counts: 30, 60 and 90 with counts
        // 1, 1 and 2 give 180 / 4 = 45.
        x = m_Last / static_cast<double>(counts);
    }
    m_Last = x;
    if (x < m_Min) m_Min = x;
    if (x > m_Max) m_Max = x;
    // The distance is taken from the mean before x joins it, so batches of 10 and 20 add 0 and
    // then 100.
    const double d = m_Count > 0 ? m_Sum / static_cast<double>(m_Count) - x : 0.0;
    m_Sum += x;
    ++m_Count;
    m_Deviations += d * d;
}

void CoarseSampler::Report(double& max, double& min, double& mean, double& stdev, double div) const {
    if (m_Count > 0) {
        mean = m_Sum / static_cast<double>(m_Count) / div;
        stdev = std::sqrt(m_Deviations / static_cast<double>(m_Count)) / div;
    } else {
        mean = stdev = 0.0;
    }
    // Between Setup and the first batch m_Max is the lowest double, which must not reach the
    // caller.
    if (m_Max > 0.0) {
        max = m_Max / div;
        min = m_Min / div;
    } else {
        max = min = mean;
    }
}

void CoarseSampler::Dispose() {
    m_Recorder.Dispose();
    m_Sum = m_Last = m_Deviations = m_Max = m_Min = 0.0;
    m_Count = 0;
}

const engine::WaitInstruction& CoarseSampler::Current() const { return m_Current; }

void CoarseSampler::Reset() { throw base::NotSupportedException(); }

}  // namespace Quellix::Ostrel
