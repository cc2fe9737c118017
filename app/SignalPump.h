#pragma once
// The window pump of the desktop build until its window exists: it reports
// a quit when SIGINT or SIGTERM arrived, and nothing else.

#include "engine/loop/WindowPump.h"

namespace vornak::app {

class SignalPump final : public engine::WindowPump {
public:
    engine::WindowEvents Pump() override;
};

}  // namespace vornak::app
