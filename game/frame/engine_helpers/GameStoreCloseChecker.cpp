#include "game/frame/engine_helpers/GameStoreCloseChecker.h"

#include "engine/object/GameObject.h"

namespace DravEngine::Helpers {

void GameStoreCloseChecker::OnApplicationPause(bool paused) {
    // Destruction waits for the frame's end: a second resume before it is not a second return.
    if (paused || _isClosed) return;
    _isClosed = true;
    OnGameStoreClose.Invoke();
    engine::Object::Destroy(&gameObject());
}

}  // namespace DravEngine::Helpers
