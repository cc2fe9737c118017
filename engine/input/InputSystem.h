#pragma once
// The input state of the frame, made once at its start from the events of
// a source: touches with their phases (the mouse's left button is touch 0,
// as a phone's finger would be), keys that went down, are held or went up
// this frame, the text typed, the scroll wheel.
//
// A touch that ends is reported with phase Ended in that frame and gone in
// the next; one that does not move is Stationary. A key that goes down and
// up in the same frame reads down and up in that frame.
//
// The engine owns it (Engine::input()), at first without a source; the
// Input facade reads the running engine's. It reads its source at the start
// of each frame, in the frame loop's early slot.

#include "base/Event.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <bitset>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class InputSystem {
public:
    // Without a source nothing happens (a scripted source can be set later).
    explicit InputSystem(Engine& engine);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }

    // An event a window pump took from the platform's queue; it counts in
    // the next frame, before what the source reports then.
    void Forward(InputEvent event) { forwarded_.push_back(std::move(event)); }

    // Reads the source and makes this frame's state (the frame's early slot calls it).
    void BeginFrame();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws base::ArgumentOutOfRangeException outside 0..touchCount-1.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKeyDown() const { return downThisFrame_.any(); }
    // The text typed this frame ('\b' for each backspace, '\n' for return).
    const std::string& inputString() const { return inputString_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    // Where the mouse (pointer 0) last was.
    Vector2 mousePosition() const { return mousePosition_; }

    // The window or the script asked to close.
    base::Event<>& quitRequested() { return quitRequested_; }

private:
    void Apply(const InputEvent& event);
    Touch* Find(int fingerId);

    Engine& engine_;
    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> forwarded_;
    std::vector<Touch> touches_;
    std::bitset<kKeyCodeLimit> held_;
    std::bitset<kKeyCodeLimit> downThisFrame_;
    std::bitset<kKeyCodeLimit> upThisFrame_;
    std::string inputString_;
    Vector2 scroll_;
    Vector2 mousePosition_;
    base::Event<> quitRequested_;
    base::EventToken slotToken_;
};

}  // namespace engine
