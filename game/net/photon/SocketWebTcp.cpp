/*
 * Carries the library's bytes over the game's web socket and turns its failures into queued debug
 * texts and statuses. Send works only in the Connected state; Disconnect and Dispose both drop the
 * socket and end in Disconnected. Exceptions derived from std::exception that the socket throws
 * while sending or closing are caught here and do not reach the library.
 */
#include "game/net/photon/SocketWebTcp.h"

#include "engine/object/Object.h"

#include <exception>
#include <string>
#include <vector>

namespace Vornak::PhotonAdapter {

using Library::DebugLevel;
using Library::StatusCode;

bool SocketWebTcp::Connect() { return false; }

SocketWebTcp::SendResults SocketWebTcp::Send(const std::uint8_t* data, std::int32_t length) {
    if (SocketState() != State::Connected) return SendResults::Skipped;
    if (ReportsAt(DebugLevel::All))
        EnqueueDebugReturn(DebugLevel::All, "Sending: " + std::to_string(length) + " bytes");
    // A missing socket, a send that returns false and a thrown exception all leave their reason
    // here and share the one report below.
    std::string failure;
    try {
        if (sock && sock->Send(std::vector<std::uint8_t>(data, data + length))) return SendResults::Ok;
        failure = sock ? sock->Error().value_or("the send failed") : "the socket is not open";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    EnqueueDebugReturn(DebugLevel::Error, "Cannot send to: " + ServerAddress() + ". " + failure);
    // Queued after the text, so the listener gets the reason before the status. The socket is now
    // Disconnected, and further sends are skipped.
    HandleException(StatusCode::Exception);
    return SendResults::Exception;
}

bool SocketWebTcp::Disconnect() {
    if (ReportsAt(DebugLevel::Info)) EnqueueDebugReturn(DebugLevel::Info, "SocketTcp.Disconnect()");
    SetSocketState(State::Disconnecting);
    {
        const std::lock_guard lock(syncer);
        if (sock) {
            try {
                sock->Close();
            } catch (const std::exception& error) {
                EnqueueDebugReturn(DebugLevel::Error, std::string("Exception in Disconnect(): ") + error.what());
            }
            sock.reset();
        }
    }
    if (engine::GameObject* host = websocketConnectionObject.get()) engine::Object::Destroy(host);
    SetSocketState(State::Disconnected);
    return true;
}

void SocketWebTcp::Dispose() {
    SetSocketState(State::Disconnecting);
    // Unlike Disconnect, this closes only a connected socket and leaves the connection object
    // alone.
    if (sock && sock->IsConnected()) {
        try {
            sock->Close();
        } catch (const std::exception& error) {
            EnqueueDebugReturn(DebugLevel::Info, std::string("Exception in Dispose(): ") + error.what());
        }
    }
    sock.reset();
    SetSocketState(State::Disconnected);
}

}  // namespace Vornak::PhotonAdapter
