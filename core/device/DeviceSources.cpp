/*
 * Reads the raw device figures straight from the engine, the profiler, the samplers and the file
 * system, keeping nothing between calls, so any caching is left to the caller.
 */
#include "core/device/DeviceSources.h"

#include <filesystem>
#include <system_error>

#include "core/samplers/RuntimeSamplers.h"
#include "engine/application/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/system/ProfilerRecorder.h"
#include "engine/system/SystemService.h"

namespace Quellix::Ostrel {

engine::SystemFacts DeviceSources::System() const { return engine::Engine::Current().system().facts(); }

int DeviceSources::ScreenWidth() const { return engine::Screen::width(); }

int DeviceSources::ScreenHeight() const { return engine::Screen::height(); }

float DeviceSources::ScreenDpi() const { return engine::Screen::dpi(); }

int DeviceSources::ScreenRefreshRate() const { return engine::Screen::currentRefreshRate(); }

int64_t DeviceSources::TotalReservedMemory() const {
    // Counter 1 of the profiler: the data memory the process has reserved.
    return engine::ProfilerRecorder::Read(1);
}

std::optional<int64_t> DeviceSources::SampleSystemRAM() const {
    int64_t bytes = 0;
    // A failed sample becomes none, not 0, so the caller can tell it from a real reading and fall
    // back.
    if (!RuntimeSamplers::SampleSystemRAM(bytes)) return std::nullopt;
    return bytes;
}

bool DeviceSources::DirectoryExists(const std::string& path) const {
    // With an error code passed in, is_directory answers false for a missing or unreadable path
    // instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

base::TimeSpan DeviceSources::LocalUtcOffset(const base::DateTime& utc) const { return utc.ToLocalTime().UtcOffset(); }

}  // namespace Quellix::Ostrel
