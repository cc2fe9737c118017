/*
 * Implements the two debug logs, which are gated differently: the tagged one by the engine's
 * debug-build flag, the Ambit one by a switch that can change at run time. Tagged lines pass
 * through WriteTagged, which applies the gate and the colour markup.
 */
#include "framework/ambit/Log.h"

#include "engine/log/Debug.h"

#include <atomic>

namespace Quellix {
namespace {

// The placeholders are out of order: the arguments are tag, text, colour, and the colour is used
// first.
constexpr std::string_view kColorFormat = "<color={2}><b>{0}:</b> {1}</color>";

void WriteTagged(engine::LogType type, std::string_view tag, std::string_view log, std::string_view color) {
    // Tested before formatting, so other builds do not pay for building the line.
    if (!Log::ShouldShowLog()) return;
    engine::Debug::Write(type, engine::LogOption::None,
                         base::Format(kColorFormat, std::string(tag), std::string(log), std::string(color)));
}

// Process-wide switch of the plain log; any thread may read it.
std::atomic<bool>& AmbitLogEnabled() {
    // A function-local static is initialised on first use, so logging during static initialisation
    // already finds the switch on.
    static std::atomic<bool> enabled{true};
    return enabled;
}

}  // namespace

void Log::Verbose(std::string_view tag, std::string_view log, std::string_view color) {
    WriteTagged(engine::LogType::Log, tag, log, color);
}
void Log::Warning(std::string_view tag, std::string_view log, std::string_view color) {
    WriteTagged(engine::LogType::Warning, tag, log, color);
}
void Log::Error(std::string_view tag, std::string_view log, std::string_view color) {
    WriteTagged(engine::LogType::Log, tag, log, color);
}
std::string_view Log::GetFormatForColor(std::string_view) { return kColorFormat; }
bool Log::ShouldShowLog() { return engine::Debug::isDebugBuild(); }

namespace Ambit {

void Log::Exception(const std::exception& error) {
    if (IsLogEnabled()) engine::Debug::LogException(error);
}
void Log::SetLogEnabled(bool enabled) { AmbitLogEnabled() = enabled; }
bool Log::IsLogEnabled() { return AmbitLogEnabled(); }
// Does not test the switch itself; Verbose does so before formatting.
void Log::Write(const std::string& message) { engine::Debug::Log(message); }

}  // namespace Ambit
}  // namespace Quellix
