/*
 * Keeps a bounded history of a process memory figure read from /proc. StartNew builds a shared
 * state and registers it with the running engine's system service, which samples it through a weak
 * pointer. The recorder and its copies own that state, so sampling ends when the last of them lets
 * go.
 */
#include "engine/system/ProfilerRecorder.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "base/Exceptions.h"
#include "engine/runtime/Engine.h"
#include "engine/system/SystemService.h"

namespace engine {

std::int64_t ProfilerRecorder::Read(int counter) {
    if (counter == 0) {
        std::ifstream statm("/proc/self/statm");
        long long size = 0;
        long long resident = 0;
        // The second field counts resident pages, so 1000 pages of 4096 bytes give 4096000. An
        // unreadable file leaves 0.
        statm >> size >> resident;
        return static_cast<std::int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
    }
    // The process's data memory (heap and anonymous mappings): what any
    // allocator, a sanitizer's included, has reserved.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel writes this line in kB: "VmData: 2048 kB" gives 2097152, as stoll skips
        // leading blanks and stops at the unit.
        if (line.starts_with("VmData:")) return std::stoll(line.substr(7)) * 1024;
    }
    return 0;
}

void ProfilerRecorder::State::Sample() {
    if (!running) return;
    // With capacity 2 and samples 5, 6, a new 7 leaves 6, 7 when wrapping and 5, 6 when not.
    if (static_cast<int>(samples.size()) >= capacity) {
        if (!wrap) return;
        samples.pop_front();
    }
    samples.push_back({Read(counter), 1});
}

ProfilerRecorder ProfilerRecorder::StartNew(std::string_view statName, int capacity, ProfilerRecorderOptions options) {
    auto state = std::make_shared<State>();
    // An unknown name gets -1, which keeps the recorder stopped even with StartImmediately, and
    // Start() then does nothing.
    state->counter = statName == kSystemUsedMemory ? 0 : statName == kGcReservedMemory ? 1 : -1;
    state->capacity = capacity < 1 ? 1 : capacity;
    const auto bits = static_cast<std::uint32_t>(options);
    state->wrap = (bits & static_cast<std::uint32_t>(ProfilerRecorderOptions::WrapAroundWhenCapacityReached)) != 0;
    state->running =
        state->counter >= 0 && (bits & static_cast<std::uint32_t>(ProfilerRecorderOptions::StartImmediately)) != 0;
    Engine::Current().system().Register(state);
    return ProfilerRecorder(std::move(state));
}

void ProfilerRecorder::Start() {
    if (Valid()) state_->running = true;
}

void ProfilerRecorder::Stop() {
    if (Valid()) state_->running = false;
}

void ProfilerRecorder::Reset() {
    if (Valid()) state_->samples.clear();
}

void ProfilerRecorder::Dispose() { state_.reset(); }

ProfilerRecorderSample ProfilerRecorder::GetSample(int index) const {
    if (index < 0 || index >= Count()) throw base::ArgumentOutOfRangeException("index");
    return state_->samples[static_cast<std::size_t>(index)];
}

double ProfilerRecorder::LastValue() const {
    return Count() == 0 ? 0.0 : static_cast<double>(state_->samples.back().Value);
}

double ProfilerRecorder::CurrentValue() const { return Valid() ? static_cast<double>(Read(state_->counter)) : 0.0; }

}  // namespace engine
