#pragma once
// Where input comes from: the window's event queue, or a script in tests
// and the headless runner.

#include "engine/input/InputEvent.h"

#include <deque>
#include <vector>

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last poll.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

// Events in frames: each poll takes the next frame's events.
//
//   script.Add(InputEvent::Pointer(InputEvent::Kind::PointerDown, 0, {10, 10}));
//   script.EndFrame();   // what follows comes a frame later
class ScriptedInputSource final : public InputSource {
public:
    void Add(InputEvent event) {
        if (frames_.empty()) frames_.emplace_back();
        frames_.back().push_back(std::move(event));
    }
    void EndFrame() {
        if (frames_.empty()) frames_.emplace_back();
        frames_.emplace_back();
    }
    bool empty() const { return frames_.empty(); }

    void Poll(std::vector<InputEvent>& events) override {
        if (frames_.empty()) return;
        for (InputEvent& e : frames_.front()) events.push_back(std::move(e));
        frames_.pop_front();
    }

private:
    std::deque<std::vector<InputEvent>> frames_;
};

}  // namespace engine
