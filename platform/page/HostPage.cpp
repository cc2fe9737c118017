#include "platform/page/HostPage.h"

namespace platform {

void HostPage::SetReceiver(const std::string& name, Receiver receiver) {
    receivers_[name] = std::move(receiver);
    std::deque<PageCall> still;
    std::deque<PageCall> waited = std::exchange(waiting_, {});
    for (PageCall& call : waited) {
        if (call.name == name) {
            Call(std::move(call));
        } else {
            still.push_back(std::move(call));
        }
    }
    // Calls made by the receivers above queue behind those that waited longer.
    for (PageCall& call : waiting_) still.push_back(std::move(call));
    waiting_ = std::move(still);
}

void HostPage::RemoveReceiver(const std::string& name) { receivers_.erase(name); }

void HostPage::CallBack(std::string_view name) {
    callbacks_.emplace_back(name);
    log_.Write(engine::LogType::Log, engine::LogOption::NoStacktrace, "Page callback: " + std::string(name));
}

void HostPage::Call(PageCall call) {
    const auto found = receivers_.find(call.name);
    if (found == receivers_.end()) {
        waiting_.push_back(std::move(call));
        return;
    }
    // A copy: the receiver may replace or remove itself.
    const Receiver receiver = found->second;
    receiver(call.argument);
}

}  // namespace platform
