/*
 * Arranges children in a row or column and tracks which groups have to do so again. Measuring runs
 * upwards: PreferredSize asks SizesOf for each controlled child, which asks a nested group for its
 * own PreferredSize. Placing runs downwards: SetLayout sizes the children, so a parent goes before
 * the groups inside it. Changes reach a group as a dirty mark from LayoutRebuilder, and
 * NeedsLayout also compares the rectangle's size and the settings with those recorded at the last
 * layout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// A disabled element counts as none, so its sizes and its wish to be left out lapse together.
const LayoutElement* ElementOf(const RectTransform& rt) {
    const LayoutElement* e = rt.gameObject().GetComponent<LayoutElement>();
    return e != nullptr && e->isActiveAndEnabled() ? e : nullptr;
}

}  // namespace

// An active group on the child answers in place of its graphics; without one the largest active
// graphic counts. A LayoutElement then overrides each value it sets, and zero counts as set.
LayoutGroup::Sizes LayoutGroup::SizesOf(const RectTransform& child, int axis) {
    Sizes sizes;
    if (const LayoutGroup* group = child.gameObject().GetComponent<LayoutGroup>();
        group != nullptr && group->isActiveAndEnabled()) {
        sizes.preferred = Axis(group->PreferredSize(), axis);
    } else {
        for (const Graphic* g : child.gameObject().GetComponents<Graphic>()) {
            if (g->isActiveAndEnabled()) sizes.preferred = std::max(sizes.preferred, Axis(g->preferredSize(), axis));
        }
    }
    if (const LayoutElement* e = ElementOf(child)) {
        const float min = axis == 0 ? e->minWidth() : e->minHeight();
        const float preferred = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        const float flexible = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        if (min >= 0.0f) sizes.min = min;
        if (preferred >= 0.0f) sizes.preferred = preferred;
        if (flexible >= 0.0f) sizes.flexible = flexible;
    }
    // Minimum 50 with preferred 30 becomes 50 for both. SetLayout relies on preferred never being
    // below the minimum when it shares out the room.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> children;
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& go = t.GetChild(i).gameObject();
        auto* rt = dynamic_cast<RectTransform*>(&go.transform());
        // Tests the child's own active flag, not its parents', so a group can be measured while an
        // object above it is inactive.
        if (rt == nullptr || !go.activeSelf()) continue;
        if (const LayoutElement* e = ElementOf(*rt); e != nullptr && e->ignoreLayout()) continue;
        children.push_back(rt);
    }
    return children;
}

// Adds sizes along the main axis and takes the largest across it. In a row, children of 40x20 and
// 60x30 with spacing 10 and padding 5 on every side ask for 120x40.
Vector2 LayoutGroup::PreferredSize() const {
    const std::vector<RectTransform*> children = Children();
    const int main = vertical_ ? 1 : 0;
    float along = 0.0f;
    float across = 0.0f;
    for (const RectTransform* child : children) {
        const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
        const bool controlCross = main == 0 ? childControlHeight : childControlWidth;
        const Vector2 own = child->rect().size();
        // On an axis the group does not control, the child keeps its current size, so that is what
        // counts.
        along += controlMain ? SizesOf(*child, main).preferred : Axis(own, main);
        across = std::max(across, controlCross ? SizesOf(*child, 1 - main).preferred : Axis(own, 1 - main));
    }
    // The count is unsigned, so one less than zero would wrap round to a huge number of gaps.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    const float padX = static_cast<float>(padding.left + padding.right);
    const float padY = static_cast<float>(padding.top + padding.bottom);
    return vertical_ ? Vector2(across + padX, along + padY) : Vector2(along + padX, across + padY);
}

LayoutGroup::Settings LayoutGroup::CurrentSettings() const {
    return {padding,
            spacing,
            childAlignment,
            {childControlWidth, childControlHeight},
            {childForceExpandWidth, childForceExpandHeight}};
}

bool LayoutGroup::NeedsLayout() const {
    if (dirty_) return true;
    const auto* self = dynamic_cast<const RectTransform*>(&transform());
    // Catches a resized rectangle or changed settings that nobody marked.
    return self != nullptr && (self->rect().size() != laidOutSize_ || !(CurrentSettings() == laidOut_));
}

void LayoutGroup::BindServices(Engine& engine) { ui_ = &engine.ui(); }

// A group that comes or goes changes what the groups above it ask of their
// children, and the UI's list of groups to lay out.
void LayoutGroup::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(gameObject());
    ui_->MarkOrderDirty();
}
void LayoutGroup::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(gameObject());
    ui_->MarkOrderDirty();
}

void LayoutGroup::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(&transform());
    if (self == nullptr) return;
    ++layoutRuns_;
    // The mark, size and settings are recorded before the early return for no children, so an
    // empty group does not keep asking for layout.
    dirty_ = false;
    laidOutSize_ = self->rect().size();
    laidOut_ = CurrentSettings();
    const std::vector<RectTransform*> children = Children();
    if (children.empty()) return;
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const Vector2 rectSize = self->rect().size();
    const Vector2 inner(rectSize.x - float(padding.left + padding.right),
                        rectSize.y - float(padding.top + padding.bottom));
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

    struct Slot {
        Sizes sizes;
        float size = 0.0f;
        float flexible = 0.0f;
    };
    std::vector<Slot> slots;
    float totalMin = 0.0f;
    float totalPreferred = 0.0f;
    float totalFlexible = 0.0f;
    for (const RectTransform* child : children) {
        Slot slot;
        slot.sizes = SizesOf(*child, main);
        // A child of fixed size neither shrinks nor grows, but its slot may still take a share of
        // the spare room.
        if (!controlMain) slot.sizes.min = slot.sizes.preferred = Axis(child->rect().size(), main);
        // Force-expand gives each child a share of at least 1, so those without a flexible size
        // split the spare room equally.
        slot.flexible = expandMain ? std::max(slot.sizes.flexible, 1.0f) : slot.sizes.flexible;
        totalMin += slot.sizes.min;
        totalPreferred += slot.sizes.preferred;
        totalFlexible += slot.flexible;
        slots.push_back(slot);
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    const float available = Axis(inner, main) - gaps;
    float used = 0.0f;
    for (Slot& slot : slots) {
        if (available >= totalPreferred) {
            const float extra = available - totalPreferred;
            // With 200 available, preferred sizes 50 and 100 and equal shares, the spare 50 splits
            // into 25 each: 75 and 125. With no shares at all the room stays over for the
            // alignment.
            slot.size = slot.sizes.preferred + (totalFlexible > 0.0f ? extra * slot.flexible / totalFlexible : 0.0f);
        } else {
            // With 100 available, minimums totalling 40 and preferred sizes totalling 140, t is
            // 0.6, so a child between 20 and 70 gets 50. Below the total minimum t stays 0 and the
            // row overflows; equal totals would divide by zero, hence the test.
            const float t = totalPreferred > totalMin
                                ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
                                : 0.0f;
            slot.size = slot.sizes.min + (slot.sizes.preferred - slot.sizes.min) * t;
        }
        used += slot.size;
    }
    // Room nobody took: the alignment places the row.
    const Vector2 align = AnchorPoint(childAlignment);
    const float alignMain = main == 0 ? align.x : 1.0f - align.y;  // fractions from the start edge
    const float alignCross = cross == 0 ? align.x : 1.0f - align.y;
    // When the children overflow, the offset is held at zero, so the row starts at the padding
    // whatever the alignment.
    float at = (main == 0 ? float(padding.left) : float(padding.top)) + std::max(0.0f, available - used) * alignMain;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const Slot& slot = slots[i];
        const float own = Axis(child.rect().size(), main);
        const float size = controlMain ? slot.size : own;
        // An uncontrolled child is aligned within its slot: 40 wide in a slot of 100, centred, it
        // starts 30 in.
        const float inSlot = at + (slot.size - size) * alignMain;
        const float innerCross = Axis(inner, cross);
        float crossSize = Axis(child.rect().size(), cross);
        if (controlCross) {
            const Sizes s = SizesOf(child, cross);
            // The upper bound is raised to the minimum when the group is too small, because
            // std::clamp needs its bounds in order; the child then sticks out rather than going
            // below its minimum.
            crossSize = expandCross ? innerCross : std::clamp(s.preferred, s.min, std::max(innerCross, s.min));
        }
        const float crossAt =
            (cross == 0 ? float(padding.left) : float(padding.top)) + (innerCross - crossSize) * alignCross;
        // From the top-left corner of the parent: x right, y down.
        const float x = main == 0 ? inSlot : crossAt;
        const float y = main == 0 ? crossAt : inSlot;
        const float w = main == 0 ? size : crossSize;
        const float h = main == 0 ? crossSize : size;
        const Vector2 pivot = child.pivot();
        // Both anchors sit at the parent's top-left corner and the position is that of the pivot,
        // with y turned to point up: x 10, y 20, size 100x40 and a centred pivot give (60, -40).
        child.SetLayoutValues({0.0f, 1.0f}, {0.0f, 1.0f}, {x + pivot.x * w, -(y + (1.0f - pivot.y) * h)}, {w, h});
        // Advances by the slot, not by the child's own size, so a child smaller than its slot
        // leaves the following ones in place.
        at += slot.size + spacing;
    }
}

// Marks the object's own groups, then climbs through parents that carry a group and stops at the
// first without one. Disabled groups are marked too and do not stop the climb.
void LayoutRebuilder::MarkLayoutForRebuild(const GameObject& object) {
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>()) group->MarkDirty();
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        const std::vector<LayoutGroup*> groups = t->gameObject().GetComponents<LayoutGroup>();
        if (groups.empty()) return;
        for (LayoutGroup* group : groups) group->MarkDirty();
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // Runs before the children are visited, because their groups read the rectangles that this
    // sets.
    for (LayoutGroup* group : root.gameObject().GetComponents<LayoutGroup>()) {
        if (group->isActiveAndEnabled()) group->SetLayout();
    }
    const Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        // A child without a RectTransform is passed over together with everything below it.
        if (auto* child = dynamic_cast<RectTransform*>(&t.GetChild(i))) ForceRebuildLayoutImmediate(*child);
    }
    root.Apply();
}

}  // namespace engine
