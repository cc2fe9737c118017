#pragma once
// The desktop build's pump: it reports a quit when SIGINT or SIGTERM
// arrived, beside what the window's pump reports.

#include "engine/loop/WindowPump.h"

namespace vornak::app {

class SignalPump final : public engine::WindowPump {
public:
    explicit SignalPump(engine::WindowPump& window) : window_(window) {}

    engine::WindowEvents Pump() override;
    void Wait(std::chrono::nanoseconds duration) override { window_.Wait(duration); }

private:
    engine::WindowPump& window_;
};

}  // namespace vornak::app
