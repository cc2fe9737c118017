#pragma once
// Waits on a scene object of its own for the return from the app's store
// page: the first resume after a pause raises OnGameStoreClose and destroys
// the object; the pause itself does nothing.

#include "base/Event.h"
#include "engine/object/Component.h"

namespace DravEngine::Helpers {

class GameStoreCloseChecker : public engine::Component {
public:
    base::Event<> OnGameStoreClose;

protected:
    void OnApplicationPause(bool paused) override;

private:
    bool _isClosed = false;
};

}  // namespace DravEngine::Helpers
