/*
 * Turns events into one frame's input state, in the early slot of the frame loop. BeginFrame first
 * clears what belonged to the last frame, then runs the forwarded events and those polled from the
 * source, in that order, through Apply. Touches, held keys and the mouse position carry over
 * between frames, while the down and up bits, typed text and scroll start empty each time. The
 * queries only read this state.
 */
#include "engine/input/InputSystem.h"

#include "base/Exceptions.h"
#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

#include <algorithm>

namespace engine {
namespace {

// The key's index in the bitsets, or 0 for a value outside 1..kKeyCodeLimit-1. Callers take 0 as
// "no key", so such a code never indexes past the bitsets.
std::size_t Bit(KeyCode key) {
    const int value = static_cast<int>(key);
    return value > 0 && value < kKeyCodeLimit ? static_cast<std::size_t>(value) : 0;
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    slotToken_ = engine_.loop().slot(FrameSlot::Early).Add([this] { BeginFrame(); });
}

// The slot's callback captures this, so it has to go before the object does; the engine's loop
// must still be alive here.
InputSystem::~InputSystem() { engine_.loop().slot(FrameSlot::Early).Remove(slotToken_); }

void InputSystem::BeginFrame() {
    // Must come before the phases are reset below: once Stationary, an ended touch could not be
    // told from a resting one and would stay in the list.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    const float dt = engine_.clock().unscaledDeltaTime();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
        t.deltaTime = dt;
    }
    downThisFrame_.reset();
    upThisFrame_.reset();
    inputString_.clear();
    scroll_ = Vector2::zero;
    events_.clear();
    // events_ was just cleared, so the swap also empties forwarded_. An event forwarded while
    // Apply runs, say from a quit handler, waits there for the next frame instead of changing the
    // list being walked.
    events_.swap(forwarded_);
    if (source_ != nullptr) source_->Poll(events_);
    for (const InputEvent& event : events_) Apply(event);
}

Touch* InputSystem::Find(int fingerId) {
    const auto it =
        std::find_if(touches_.begin(), touches_.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void InputSystem::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    // Set even when no touch exists, so the mouse position follows a mouse that moves with no
    // button down. Other fingers and cancels leave it alone.
    if (event.pointerId == 0 &&
        (event.kind == Kind::PointerDown || event.kind == Kind::PointerMove || event.kind == Kind::PointerUp)) {
        mousePosition_ = event.position;
    }
    switch (event.kind) {
        case Kind::PointerDown: {
            Touch* t = Find(event.pointerId);
            // A second down for an id still in the list restarts that touch in place, which keeps
            // ids unique.
            if (t == nullptr) {
                touches_.push_back({});
                t = &touches_.back();
            }
            *t = Touch{event.pointerId, event.position, event.position, {}, 0.0f, 1, TouchPhase::Began};
            break;
        }
        case Kind::PointerMove:
            if (Touch* t = Find(event.pointerId); t != nullptr && t->phase != TouchPhase::Ended) {
                // Several moves in one frame add up: x going from 10 to 14 and then to 19 gives 4
                // + 5 = 9.
                t->deltaPosition = t->deltaPosition + (event.position - t->position);
                t->position = event.position;
                // A touch that began this frame stays Began.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Kind::PointerUp:
        case Kind::PointerCancel:
            if (Touch* t = Find(event.pointerId)) {
                t->deltaPosition = t->deltaPosition + (event.position - t->position);
                t->position = event.position;
                t->phase = event.kind == Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case Kind::KeyDown:
            // A held key may repeat its KeyDown; the held_ test keeps the repeats from counting as
            // new presses.
            if (const std::size_t bit = Bit(event.key); bit != 0 && !held_[bit]) {
                held_[bit] = true;
                downThisFrame_[bit] = true;
            }
            break;
        case Kind::KeyUp:
            if (const std::size_t bit = Bit(event.key); bit != 0 && held_[bit]) {
                held_[bit] = false;
                upThisFrame_[bit] = true;
            }
            break;
        case Kind::Text: inputString_ += event.text; break;
        case Kind::Scroll: scroll_ = scroll_ + event.scroll; break;
        // Raised at once, so handlers run before the frame's later events have been applied.
        case Kind::Quit: quitRequested_(); break;
    }
    // Backspace and return take part in the typed text, as the engine's text fields expect.
    if (event.kind == Kind::KeyDown && event.key == KeyCode::Backspace) inputString_ += '\b';
    // Like the backspace above, this stands outside the held_ test, so each repeat of a held key
    // adds another character.
    if (event.kind == Kind::KeyDown && event.key == KeyCode::Return) inputString_ += '\n';
}

// The index is a place in the list, not a finger id, and can change from frame to frame as earlier
// touches are erased.
const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) throw base::ArgumentOutOfRangeException("index");
    return touches_[static_cast<std::size_t>(index)];
}

bool InputSystem::GetKey(KeyCode key) const { return Bit(key) != 0 && held_[Bit(key)]; }
bool InputSystem::GetKeyDown(KeyCode key) const { return Bit(key) != 0 && downThisFrame_[Bit(key)]; }
bool InputSystem::GetKeyUp(KeyCode key) const { return Bit(key) != 0 && upThisFrame_[Bit(key)]; }

}  // namespace engine
