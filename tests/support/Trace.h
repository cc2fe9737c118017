#pragma once
// A recorded trace of engine events for order tests: components and
// listeners append short texts ("a.Update", "sceneLoaded Game Single").

#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

class Trace {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    // The entries recorded since the last Take.
    std::vector<std::string> Take() { return std::exchange(entries_, {}); }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

}  // namespace engine::testing
