#pragma once
// What a renderer draws with: the shader's name, a colour, the main texture
// with its scale and offset, and the render queue. A value: copying one
// makes an independent material. Renderers hold materials through shared
// pointers; those that hold the same one draw alike and can be batched
// together, and a change to it reaches each of them.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <utility>

namespace engine {

class Material {
public:
    static constexpr int kTransparentQueue = 3000;

    explicit Material(std::string shaderName, int renderQueue = kTransparentQueue)
        : shaderName_(std::move(shaderName)), renderQueue_(renderQueue) {}

    const std::string& shaderName() const { return shaderName_; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Texture2D* mainTexture() const { return mainTexture_.get(); }
    void SetMainTexture(Texture2D* texture) { mainTexture_ = texture; }
    Vector2 mainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(Vector2 scale) { mainTextureScale_ = scale; }
    Vector2 mainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vector2 offset) { mainTextureOffset_ = offset; }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

private:
    std::string shaderName_;
    Color color_ = Color::white;
    Ref<Texture2D> mainTexture_;
    Vector2 mainTextureScale_{1.0f, 1.0f};
    Vector2 mainTextureOffset_{0.0f, 0.0f};
    int renderQueue_;
};

}  // namespace engine
