#pragma once
// Sends log entries to a service one entry per request and spools those
// that could not be sent, to send them again later. Every request carries
// its entry, so each completion settles its own entry: a fresh entry that
// went out is dropped, one that failed (an HTTP error, a refusal line, or a
// request the service refused to start) is spooled; a spooled entry that
// went out leaves the spool, one that failed stays first. Each success
// resends the oldest spooled entry, one resend in flight at a time, so the
// spool empties in order and never in a burst. Construction resends the
// oldest spooled entry. With reports off nothing is sent or spooled.
// Main thread only.
//
// A derived sender sets its fixed form fields in its constructor and then
// calls Start().

#include "engine/object/Ref.h"
#include "framework/logs/CachedLogs.h"
#include "framework/networking/ServerError.h"
#include "framework/networking/Service.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quellix {

template <class T>
class SimpleLogSender {
public:
    virtual ~SimpleLogSender() = default;
    SimpleLogSender(const SimpleLogSender&) = delete;
    SimpleLogSender& operator=(const SimpleLogSender&) = delete;

    const std::string& DirectoryName() const { return _DirectoryName; }
    const std::string& Name() const { return _Name; }
    bool SendReports() const { return _SendReports; }
    engine::Ref<Quellix::Service> Service() const { return _Service; }
    CachedLogs<std::int64_t, T>& Logs() { return _Logs; }

    // Sends a fresh entry (the request identifier is the entry's key whatever is given).
    void LogObject(T entry, std::int64_t requestID = -1) {
        static_cast<void>(requestID);
        SubmitLog(std::move(entry), std::nullopt);
    }
    // Resends the oldest spooled entry unless a resend is under way.
    void SubmitAllLogs() { SubmitNextLog(); }
    void SubmitNextLog() {
        if (_ResendInFlight || !_SendReports) return;
        std::optional<T> entry = _Logs.Peek();
        if (!entry) return;
        _ResendInFlight = true;
        SubmitLog(std::move(*entry), _Logs.FrontPath());
    }
    bool IsResending() const { return _ResendInFlight; }

protected:
    SimpleLogSender(engine::Ref<Quellix::Service> service, bool sendReports, std::string name,
                    std::string directoryName)
        : _Service(std::move(service)),
          _Name(std::move(name)),
          _DirectoryName(std::move(directoryName)),
          _Logs(_Name, _DirectoryName),
          _SendReports(sendReports) {}

    // The last step of a derived sender's construction.
    void Start() { SubmitNextLog(); }

    // Sets the service's form fields from one entry, just before its request.
    virtual void UpdateServiceQuery(const T& entry) = 0;

private:
    struct Ticket {
        T entry;
        // The spooled entry's file; none for a fresh entry.
        std::optional<std::string> spoolPath;
    };

    void SubmitLog(T entry, std::optional<std::string> spoolPath) {
        if (!_SendReports) return;
        Ticket ticket{std::move(entry), std::move(spoolPath)};
        std::int32_t requestId = -1;
        if (_Service) {
            UpdateServiceQuery(ticket.entry);
            const std::weak_ptr<SimpleLogSender*> alive = _Alive;
            requestId = _Service->Execute(
                [alive](const ServiceRequestInfo& info) {
                    if (const auto self = alive.lock()) (*self)->HandleRequestCompleteHandler(info);
                },
                ticket);
        }
        if (requestId == -1) Settle(ticket, false);
    }

    void HandleRequestCompleteHandler(const ServiceRequestInfo& requestInfo) {
        const auto* ticket = std::any_cast<Ticket>(&requestInfo.UserInfo);
        if (ticket == nullptr) return;
        const bool sent = !requestInfo.Error && !ServerError::Create(requestInfo.ResponseString);
        Settle(*ticket, sent);
        if (sent) SubmitNextLog();
    }

    void Settle(const Ticket& ticket, bool sent) {
        if (ticket.spoolPath) {
            _ResendInFlight = false;
            if (sent) _Logs.Remove(*ticket.spoolPath);
        } else if (!sent) {
            _Logs.Enqueue(ticket.entry);
        }
    }

    engine::Ref<Quellix::Service> _Service;
    const std::string _Name;
    const std::string _DirectoryName;
    CachedLogs<std::int64_t, T> _Logs;
    const bool _SendReports;
    bool _ResendInFlight = false;
    // Completions that arrive after the sender is gone find nothing.
    std::shared_ptr<SimpleLogSender*> _Alive = std::make_shared<SimpleLogSender*>(this);
};

}  // namespace Quellix
