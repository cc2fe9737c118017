/*
 * Keeps the latest set of collider shapes received for a view and turns it into line segments.
 * OnRPC swaps the held set when a physics-debug call comes in, and Update passes it through
 * DrawShapes to the renderer while the editor runs. The set is kept between calls, so shapes go on
 * being drawn until another call replaces them or the component is disabled.
 */
#include "game/net/messages/PhysicsDebugVisualizer.h"

#include "engine/application/Application.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "protocol/net/ParameterKeys.h"
#include "protocol/serialization/TypedValue.h"

#include <cmath>

namespace DravEngine::Network {

namespace {

using Vornak::Common::Debug::ColliderType;
using Vornak::Common::Debug::PhysicsColliderInfo;

constexpr int kCircleSegments = 32;

engine::Vector3 At(engine::Vector2 point) { return {point.x, point.y, 0.0f}; }

}  // namespace

void PhysicsDebugVisualizer::BindServices(engine::Engine& engine) { _engine = &engine; }

void PhysicsDebugVisualizer::OnRPC(Vornak::Common::Codes::OperationCodes code,
                                   const DWebSockets::Serialization::ParameterTable& opParams, bool isMine) {
    if (code != Vornak::Common::Codes::OperationCodes::physicsDebug) return;
    if (isMineOnly && !isMine) return;
    const auto* shapes = opParams.Find(Vornak::Common::Codes::ParameterKeys::payload);
    const auto* array = shapes != nullptr ? shapes->TryGet<DWebSockets::Serialization::TypedArray>() : nullptr;
    // A call without a typed array returns before the clear, so the shapes already held stay. An
    // array with no elements does clear them.
    if (array == nullptr) return;
    _colliderInfo.clear();
    for (const auto& element : array->Elements()) {
        // An element of another type is skipped by itself; the shapes around it are still taken.
        if (const auto* shape = element.TryGet<PhysicsColliderInfo>()) _colliderInfo.push_back(*shape);
    }
}

void PhysicsDebugVisualizer::DrawShapes(const LineSink& sink) const {
    for (const PhysicsColliderInfo& shape : _colliderInfo) {
        switch (shape.type) {
            case ColliderType::Raycast:
                if (shape.vertices.size() >= 2) sink(At(shape.vertices[0]), At(shape.vertices[1]), raycastColor);
                break;
            case ColliderType::Circle:
                for (int i = 0; i < kCircleSegments; ++i) {
                    // Neighbouring angles lie 2π/32, about 0.196 radians, apart. At i = 31, b is
                    // the full 2π, so the last segment ends where the first began.
                    const float a = engine::Mathf::PI * 2.0f * static_cast<float>(i) / kCircleSegments;
                    const float b = engine::Mathf::PI * 2.0f * static_cast<float>(i + 1) / kCircleSegments;
                    sink(At(shape.center + engine::Vector2(std::cos(a), std::sin(a)) * shape.radius),
                         At(shape.center + engine::Vector2(std::cos(b), std::sin(b)) * shape.radius),
                         circleColliderColor);
                }
                break;
            case ColliderType::OBB:
                for (std::size_t i = 0; i < shape.vertices.size(); ++i) {
                    // The modulo closes the outline: with 4 vertices, i = 3 pairs with (3 + 1) % 4
                    // = 0. An empty list never enters the loop, so there is no modulo by zero.
                    sink(At(shape.vertices[i]), At(shape.vertices[(i + 1) % shape.vertices.size()]),
                         polygonColliderColor);
                }
                break;
            case ColliderType::Undefined: break;
        }
    }
}

void PhysicsDebugVisualizer::Update() {
    // The editor's debug drawing only.
    if (!engine::Application::isEditor() || _engine == nullptr) return;
    engine::RenderSystem& render = _engine->render();
    DrawShapes([&render](engine::Vector3 start, engine::Vector3 end, engine::Color color) {
        render.DrawLine(start, end, color);
    });
}

}  // namespace DravEngine::Network
