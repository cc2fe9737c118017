#include "engine/application/ScreenState.h"

#include <algorithm>

namespace engine {

void ScreenState::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace engine
