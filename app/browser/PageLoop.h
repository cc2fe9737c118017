#pragma once
// The browser build's frame loop: the page calls a frame at each of its
// animation frames. The page's title counts the frames ("vornak frame N");
// a failure is written to the page's console and stops the loop, the title
// then saying "vornak failed"; a quit (the game's, or the page's through
// Module._vornak_quit(), which also runs when the page is hidden for good)
// shuts the engine down and leaves "vornak stopped".

#include <memory>

#include "app/browser/PageCanvas.h"
#include "app/browser/PageScene.h"
#include "engine/runtime/Engine.h"

namespace vornak::app {

// Takes over the engine, not yet launched, and what the page shows (none
// when it cannot draw), and returns at once; the page keeps them. The engine
// launches once its persistent folder has loaded from the browser's storage.
void RunPageLoop(std::unique_ptr<engine::Engine> engine, std::unique_ptr<PageScene> scene);

}  // namespace vornak::app
