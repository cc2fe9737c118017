#pragma once
// Base classes of the framework's components and data assets.

#include "engine/object/Component.h"

namespace Quellix::Ambit {

class QuellixBehaviour : public engine::Component {};

class QuellixAsset {
public:
    bool IsEnabled() const { return _IsEnabled; }
    void SetIsEnabled(bool enabled) { _IsEnabled = enabled; }

private:
    bool _IsEnabled = true;
};

}  // namespace Quellix::Ambit
