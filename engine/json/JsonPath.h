#pragma once
// The package's paths of members ("a.b[2]", "['odd name'].c"), kept as a
// stack while reading or writing and spelled out only for a message.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

struct PathPart {
    std::string_view name;    // a member name, when index is negative
    std::int64_t index = -1;  // an element index
};

std::string BuildPath(std::span<const PathPart> parts);

// The path stack of one read or write; Scope pushes for one member or element.
class PathStack {
public:
    PathStack() { parts_.reserve(16); }

    class Scope {
    public:
        Scope(PathStack& stack, PathPart part) : stack_(stack) { stack_.parts_.push_back(part); }
        ~Scope() { stack_.parts_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PathStack& stack_;
    };
    Scope Member(std::string_view name) { return Scope(*this, {name, -1}); }
    Scope Element(std::int64_t index) { return Scope(*this, {{}, index}); }

    std::string Text() const { return BuildPath(parts_); }

private:
    std::vector<PathPart> parts_;
};

}  // namespace engine::json
