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

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/render/TextAnchor.h"

#include <vector>

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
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

private:
    std::vector<RectTransform*> Children() const;

    bool vertical_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

// Immediate layout of a rectangle with its layout groups and those below.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
