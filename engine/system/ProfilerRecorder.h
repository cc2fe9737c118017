#pragma once
// A recorder of one profiler counter: while it runs, the system service
// takes one sample per frame (in the Render slot) into a ring of
// `capacity` samples. Counters: "System Used Memory" (resident memory of
// the process, bytes) and "GC Reserved Memory" (the data memory the process
// has reserved, bytes; the engine has no collector). A recorder of any other name
// is not valid and records nothing.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct ProfilerRecorderSample {
    std::int64_t Value = 0;
    std::int64_t Count = 0;
};

enum class ProfilerRecorderOptions : std::uint32_t {
    None = 0,
    StartImmediately = 1,
    WrapAroundWhenCapacityReached = 8,
};
constexpr ProfilerRecorderOptions operator|(ProfilerRecorderOptions a, ProfilerRecorderOptions b) {
    return static_cast<ProfilerRecorderOptions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

class ProfilerRecorder {
public:
    static constexpr std::string_view kSystemUsedMemory = "System Used Memory";
    static constexpr std::string_view kGcReservedMemory = "GC Reserved Memory";

    ProfilerRecorder() = default;  // not valid
    // Registers with the running engine's system service.
    static ProfilerRecorder StartNew(
        std::string_view statName, int capacity = 1,
        ProfilerRecorderOptions options = ProfilerRecorderOptions::StartImmediately |
                                          ProfilerRecorderOptions::WrapAroundWhenCapacityReached);

    bool Valid() const { return state_ != nullptr && state_->counter >= 0; }
    bool IsRunning() const { return Valid() && state_->running; }
    void Start();
    void Stop();
    // Drops the samples held.
    void Reset();
    void Dispose();

    int Count() const { return Valid() ? static_cast<int>(state_->samples.size()) : 0; }
    int Capacity() const { return Valid() ? state_->capacity : 0; }
    ProfilerRecorderSample GetSample(int index) const;
    // The newest sample's value (0 without one), and the counter read now.
    double LastValue() const;
    double CurrentValue() const;

    // The service's side: one sample of the counter now.
    struct State {
        int counter = -1;  // 0 system used, 1 reserved
        int capacity = 1;
        bool wrap = true;
        bool running = false;
        std::deque<ProfilerRecorderSample> samples;
        void Sample();
    };
    static std::int64_t Read(int counter);

private:
    friend class SystemService;
    explicit ProfilerRecorder(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
