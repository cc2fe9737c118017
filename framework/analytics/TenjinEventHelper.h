#pragma once
// Decides which event names go to the install-attribution service; the base
// lets every name through (the game's subclass filters).

#include "engine/object/Component.h"

#include <string>

namespace Quellix::Analytics {

class TenjinEventHelper : public engine::Component {
public:
    virtual bool CanLogEvent(const std::string& eventName) const {
        static_cast<void>(eventName);
        return true;
    }
};

}  // namespace Quellix::Analytics
