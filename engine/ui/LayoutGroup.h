#pragma once
// Places the children of its object in a row (horizontal) or a column
// (vertical) within its rectangle less the padding, `spacing` apart.
//
// Along the row each child takes its preferred size when the group
// controls its size, else keeps its own; room left over goes to the
// flexible children (every child is flexible under force expand), who grow
// when the group controls their size or get wider slots otherwise; too
// little room shrinks controlled children from preferred towards minimum.
// Across the row a controlled child takes the full inner size under force
// expand, else its preferred size (at most the inner size); each child sits
// in its slot by the child alignment. Children are placed through their
// anchors (top-left), pivot kept. Inactive children and those whose layout
// element ignores layout are skipped.
//
// Preferred sizes: a layout element's, else a nested group's (its padding,
// spacing and children), else the child graphic's (an image's sprite, a
// text's lines), else 0; minimum sizes alike (0 unless a layout element says).
//
// The UI system lays a group out only when it needs it: when it was marked
// (LayoutRebuilder::MarkLayoutForRebuild: its children were added, removed,
// reordered, turned active or inactive, or one of them changed its
// rectangle, its layout element or its preferred size), or when its own
// rectangle's size or its settings changed since it last ran.

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/render/TextAnchor.h"

#include <vector>

namespace engine {

class RectTransform;
class UiSystem;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // Places the children now.
    void SetLayout();
    // Whether the next UI layout places the children.
    bool NeedsLayout() const;
    void MarkDirty() { dirty_ = true; }
    // How often it placed its children.
    int layoutRuns() const { return layoutRuns_; }
    // The group's own wants, from its children.
    Vector2 PreferredSize() const;

    // Min, preferred and flexible size of a child on one axis (0: x, 1: y).
    struct Sizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    static Sizes SizesOf(const RectTransform& child, int axis);

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

    void BindServices(Engine& engine) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Settings {
        RectOffset padding;
        float spacing = 0.0f;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        bool control[2] = {};
        bool expand[2] = {};

        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const;
    std::vector<RectTransform*> Children() const;

    UiSystem* ui_ = nullptr;
    bool vertical_;
    bool dirty_ = true;
    int layoutRuns_ = 0;
    Vector2 laidOutSize_;
    Settings laidOut_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

class GameObject;

class LayoutRebuilder {
public:
    // Immediate layout of a rectangle with its layout groups and those below, marked or not.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Marks the layout groups of `object` and those above it whose layout
    // depends on it (its parent's, and on up while the parent is a group too).
    static void MarkLayoutForRebuild(const GameObject& object);
};

}  // namespace engine
