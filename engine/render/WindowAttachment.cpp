/*
 * Moves the window's device into the render system on construction and replaces it with none on
 * destruction, returning nothing to the window.
 */
#include "engine/render/WindowAttachment.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

WindowAttachment::WindowAttachment(Window& window, RenderSystem& render) : render_(render) {
    render_.SetDevice(window.TakeDevice());
}

WindowAttachment::~WindowAttachment() { render_.SetDevice(nullptr); }

}  // namespace engine
