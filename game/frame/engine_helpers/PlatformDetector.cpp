/*
 * Translates the engine's runtime platform into the game's own enum and adds the editor flag,
 * which is read separately and does not change the platform.
 */
#include "game/frame/engine_helpers/PlatformDetector.h"

#include "engine/application/Application.h"

namespace DravEngine::Helpers {

PlatformDetector::PlatformData PlatformDetector::Get() {
    Platform platform = Platform::Unknown;
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android: platform = Platform::Android; break;
        case engine::RuntimePlatform::IPhonePlayer: platform = Platform::IOS; break;
        case engine::RuntimePlatform::WebGLPlayer: platform = Platform::WebGL; break;
        // Platforms without a case keep the Unknown set above.
        default: break;
    }
    return {platform, engine::Application::isEditor()};
}

}  // namespace DravEngine::Helpers
