#pragma once
// A ping to an address: done once its answer or its failure is in, the
// round trip in milliseconds (-1 until done and when it failed). Who
// answers is the system service's ping responder: by default every ping
// fails at once (this build sends no echo requests, which need privileges
// the game does not have); tests put in a responder of their own and
// finish the pings when they choose. Main thread.
//
//   engine::Ping ping("10.0.0.2");
//   while (!ping.isDone()) co_await engine::NextFrame{};
//   if (ping.time() > 0) ...

#include <memory>
#include <string>

namespace engine {

class Ping {
public:
    // What a responder answers through.
    class State {
    public:
        explicit State(std::string address) : address_(std::move(address)) {}
        const std::string& address() const { return address_; }
        bool done() const { return done_; }
        int time() const { return time_; }
        // The round trip in ms, or -1 for a failure; only the first answer counts.
        void Finish(int milliseconds);

    private:
        const std::string address_;
        bool done_ = false;
        int time_ = -1;
    };

    // Hands the ping to the running engine's responder.
    explicit Ping(std::string address);

    bool isDone() const { return state_->done(); }
    int time() const { return state_->done() ? state_->time() : -1; }
    const std::string& ip() const { return state_->address(); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
