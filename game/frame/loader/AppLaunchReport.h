#pragma once
// The report of the application's launch, made once a process (once per
// engine) when the first scene switch has finished: the loader asks for it
// as it goes, and the analytics hub, when it starts, gives the report to make.
// Main thread.

#include <functional>

namespace DravEngine::Loader {

class AppLaunchReport {
public:
    AppLaunchReport() = delete;

    // The report to make; none until the analytics hub gives one.
    static void SetHandler(std::function<void()> handler);
    static bool DidLaunchApp();
    // Makes the report unless it was made (a missing handler still counts as made).
    static void ReportOnce();
};

}  // namespace DravEngine::Loader
