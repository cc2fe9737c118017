#pragma once
// Draws the server's collider shapes of one networked object, as the server
// sends them in its physics-debug calls (code 250), when the engine's editor
// draws its debug shapes; nothing of it is drawn in the shipped game. Bound
// in the scene to the view's OnRPC.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "protocol/net/OperationCodes.h"
#include "protocol/records/PhysicsColliderInfo.h"
#include "protocol/serialization/ParameterTable.h"

#include <functional>
#include <vector>

namespace DravEngine::Network {

class PhysicsDebugVisualizer : public engine::Component {
public:
    using LineSink = std::function<void(engine::Vector3 start, engine::Vector3 end, engine::Color color)>;

    engine::Color circleColliderColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color polygonColliderColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color raycastColor{1.0f, 0.0f, 1.0f, 1.0f};
    bool isMineOnly = false;

    // A view's call: code 250 replaces the shapes with parameter 3's.
    void OnRPC(Vornak::Common::Codes::OperationCodes code, const DWebSockets::Serialization::ParameterTable& opParams,
               bool isMine);
    const std::vector<Vornak::Common::Debug::PhysicsColliderInfo>& Shapes() const { return _colliderInfo; }

    // The editor's debug drawing: every shape as lines into `sink`.
    void DrawShapes(const LineSink& sink) const;

protected:
    void BindServices(engine::Engine& engine) override;
    void Update() override;
    void OnDisable() override { _colliderInfo.clear(); }

private:
    std::vector<Vornak::Common::Debug::PhysicsColliderInfo> _colliderInfo;
    engine::Engine* _engine = nullptr;
};

}  // namespace DravEngine::Network
