#include "game/net/messages/MessageManager.h"

namespace Vornak::Network {

// The registry, the state buffer and the call queue fill these in.
void MessageManager::OnConnect(std::shared_ptr<Common::IClientPeer> /*peer*/) {}
void MessageManager::OnDisconnect() {}
void MessageManager::OnEvent(const Common::OperationResponse& /*eventData*/) {}
void MessageManager::OnOperationResponse(const Common::OperationResponse& /*operationResponse*/,
                                         std::shared_ptr<Common::IClientPeer> /*peer*/) {}

}  // namespace Vornak::Network
