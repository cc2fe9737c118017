/*
 * A ping and its responder share one state, so the responder can still finish it after the Ping is
 * destroyed.
 */
#include "engine/system/Ping.h"

#include "engine/runtime/Engine.h"
#include "engine/system/SystemService.h"

namespace engine {

void Ping::State::Finish(int milliseconds) {
    if (done_) return;
    done_ = true;
    time_ = milliseconds < 0 ? -1 : milliseconds;
}

Ping::Ping(std::string address) : state_(std::make_shared<State>(std::move(address))) {
    Engine::Current().system().Answer(state_);
}

}  // namespace engine
