/*
 * A value lands in the slot that Slot picks: the root, a fresh array element, or the member under
 * the last key.
 */
#include "engine/json/NodeWriter.h"

#include "engine/json/JsonTextWriter.h"

namespace engine::json {

Node& NodeWriter::Slot() {
    if (open_.empty()) return root_;
    Node& container = *open_.back();
    if (container.is_array()) {
        container.push_back(nullptr);
        return container.back();
    }
    return container[key_];
}

void NodeWriter::Open(Node&& empty) {
    // Checked before Slot runs, so a refused container adds nothing to the tree.
    if (static_cast<int>(open_.size()) >= maxDepth_) ThrowWriterDepthExceeded(maxDepth_);
    Node& slot = Slot();
    slot = std::move(empty);
    open_.push_back(&slot);
}

}  // namespace engine::json
