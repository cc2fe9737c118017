// A program of the analytics kill test: a start of the analytics hub on a
// data folder, a session of <seconds> of simulated time, then the
// application paused; it reports "paused" on its standard output and waits
// to be killed. Usage: analytics_runner <folder> <seconds>

#include "tests/support/AnalyticsHub.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    engine::testing::HeadlessEngine h(Vornak::testing::GameServices::Options(argv[1]));
    Vornak::testing::AnalyticsHub hub(h);
    hub.Start();
    h.clock().AdvanceSeconds(std::strtod(argv[2], nullptr));
    h.engine().NotifyPause(true);
    const std::string line = "paused\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
    for (;;) ::pause();
}
