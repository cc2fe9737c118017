#pragma once
// The web page that hosts the browser build. The page calls into the game by
// operation name with one text argument (from the command line of the
// desktop build, `vornak --page-call Name=Value`, and from tests); the game
// calls the page back by name, and those calls are written to the log
// ("Page callback: <name>") and recorded.
//
// A call whose operation has no receiver yet waits, in order, until the game
// registers one (the page's calls of the command line come before the level
// that takes them exists). Main thread only.

#include "engine/log/LogService.h"
#include "platform/page/PageCall.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class HostPage {
public:
    using Receiver = std::function<void(const std::string& argument)>;

    explicit HostPage(engine::LogService& log) : log_(log) {}

    // The game's side. Registering delivers the calls that waited for the name.
    void SetReceiver(const std::string& name, Receiver receiver);
    void RemoveReceiver(const std::string& name);
    // "OnLoadingCompleted", "OnGameStart", "OnGameOver" and the like.
    void CallBack(std::string_view name);

    // The page's side.
    void Call(PageCall call);

    std::vector<std::string> callbacks() const { return callbacks_; }
    std::size_t waiting() const { return waiting_.size(); }

private:
    engine::LogService& log_;
    std::map<std::string, Receiver, std::less<>> receivers_;
    std::deque<PageCall> waiting_;
    std::vector<std::string> callbacks_;
};

}  // namespace platform
