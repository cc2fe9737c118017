/*
 * Values are assigned straight into a caller-owned root, while a stack of open containers decides
 * where the next one goes. In an object, Key must come before each value; every Begin call needs
 * its End, since the End calls pop without checking for an empty stack.
 */
#pragma once
// Builds a node tree through the same calls as JsonTextWriter, so that one
// serializer writes text or a tree.

#include "engine/json/Node.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

class NodeWriter {
public:
    explicit NodeWriter(Node& root, int maxDepth = 256) : root_(root), maxDepth_(maxDepth) {}

    void BeginObject() { Open(Node::object()); }
    void EndObject() { open_.pop_back(); }
    void BeginArray() { Open(Node::array()); }
    void EndArray() { open_.pop_back(); }
    void Key(std::string_view name) { key_.assign(name); }

    void Null() { Slot() = nullptr; }
    void Bool(bool value) { Slot() = value; }
    void Int(std::int64_t value) { Slot() = value; }
    void UInt(std::uint64_t value) { Slot() = value; }
    void Double(double value) { Slot() = value; }
    void Float(float value) { Slot() = static_cast<double>(value); }
    void String(std::string_view value) { Slot() = std::string(value); }
    void WriteNode(const Node& node) { Slot() = node; }

    int Depth() const { return static_cast<int>(open_.size()); }

private:
    void Open(Node&& empty);
    Node& Slot();

    Node& root_;
    int maxDepth_;
    // These addresses stay good because only the innermost container grows; a parent gains
    // elements, which may move its children, only after the child is popped.
    std::vector<Node*> open_;
    std::string key_;
};

}  // namespace engine::json
