#pragma once
// The desktop program's window: the game drawn in it (world, UI), its
// events pumped into the frame loop, until the game quits, the window is
// closed, a quit signal arrives or `frames` frames ran (-1: no limit).
// The engine is launched first: the window's devices join the engine's
// presentation systems, which the first scene already registered with.

namespace engine {
class Engine;
}

namespace vornak::app {

// False when no window could be opened (logged).
bool RunWindowed(engine::Engine& engine, long frames);

}  // namespace vornak::app
