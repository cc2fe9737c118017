// Rows and columns of children under the layout groups.

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <functional>
#include <utility>

namespace engine {
namespace {

class LayoutGroupTest : public testing::UiFixture {
protected:
    // The children's rectangles in the parent's space, from its bottom-left corner.
    static std::vector<Rect> Placed(const RectTransform& parent) {
        std::vector<Rect> out;
        const Rect p = parent.rect();
        for (int i = 0; i < parent.transform().childCount(); ++i) {
            const auto* rt = dynamic_cast<const RectTransform*>(&parent.GetChild(i));
            const Vector3 at = rt->transform().localPosition();
            const Rect r = rt->rect();
            out.push_back({at.x + r.x - p.x, at.y + r.y - p.y, r.width, r.height});
        }
        return out;
    }
    RectTransform& Child(RectTransform& parent, float preferredWidth, float preferredHeight, float flexible = -1.0f) {
        RectTransform& rt = Box("child", {0, 0, 10, 10}, &parent.transform());
        auto& e = rt.gameObject().AddComponent<LayoutElement>();
        e.SetPreferredWidth(preferredWidth);
        e.SetPreferredHeight(preferredHeight);
        e.SetFlexibleWidth(flexible);
        return rt;
    }
};

TEST_F(LayoutGroupTest, HorizontalRowUnderEachControlAndExpandSetting) {
    struct Case {
        bool control;
        bool expand;
        std::vector<Rect> expected;  // two children, preferred 40x20 and 60x30, row 200x50, padding 10, spacing 5
    };
    const Case cases[] = {
        // Controlled and expanded: leftover 200-20-5-100 = 75 split evenly; full inner height.
        {true, true, {{10, 10, 77.5f, 30}, {92.5f, 10, 97.5f, 30}}},
        // Controlled, not expanded: preferred sizes from the left, heights preferred, top aligned.
        {true, false, {{10, 20, 40, 20}, {55, 10, 60, 30}}},
        // Not controlled: children keep 10x10; expanded slots spread them out.
        {false, true, {{10, 30, 10, 10}, {102.5f, 30, 10, 10}}},
        // Neither: packed from the left.
        {false, false, {{10, 30, 10, 10}, {25, 30, 10, 10}}},
    };
    for (const Case& c : cases) {
        RectTransform& row = Box("row", {0, 0, 200, 50});
        auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
        group.padding = {10, 10, 10, 10};
        group.spacing = 5;
        group.childControlWidth = group.childControlHeight = c.control;
        group.childForceExpandWidth = group.childForceExpandHeight = c.expand;
        Child(row, 40, 20);
        Child(row, 60, 30);
        LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        EXPECT_EQ(Placed(row), c.expected) << "control " << c.control << " expand " << c.expand;
        Object::DestroyImmediate(&row.gameObject());
    }
}

TEST_F(LayoutGroupTest, VerticalColumnSharesFlexibleRoomAndShrinksWhenShort) {
    RectTransform& column = Box("column", {0, 0, 100, 200});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    group.spacing = 10;
    RectTransform& fixed = Child(column, 100, 50);
    RectTransform& flexible = Child(column, 100, 30);
    flexible.gameObject().GetComponent<LayoutElement>()->SetFlexibleHeight(1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // From the top: 50, a gap of 10, then the flexible one takes the other 140.
    EXPECT_EQ(Placed(column), (std::vector<Rect>{{0, 150, 100, 50}, {0, 0, 100, 140}}));

    // Too short for the preferred sizes: from preferred towards minimum.
    column.SetSizeDelta({100, 50});
    fixed.gameObject().GetComponent<LayoutElement>()->SetMinHeight(20);
    flexible.gameObject().GetComponent<LayoutElement>()->SetMinHeight(0);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // Available 40; min 20, preferred 80: a third of the way from min to preferred.
    const std::vector<Rect> placed = Placed(column);
    EXPECT_FLOAT_EQ(placed[0].height, 30);
    EXPECT_FLOAT_EQ(placed[1].height, 10);
}

TEST_F(LayoutGroupTest, AlignmentIgnoredAndInactiveChildrenAndNesting) {
    RectTransform& row = Box("row", {0, 0, 200, 40});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    group.childForceExpandHeight = false;
    group.childAlignment = TextAnchor::MiddleRight;
    Child(row, 30, 20);
    RectTransform& hidden = Child(row, 30, 20);
    hidden.gameObject().SetActive(false);
    RectTransform& ignored = Child(row, 30, 20);
    ignored.gameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    // A nested column asks for its children's size plus its padding.
    RectTransform& nested = Box("nested", {0, 0, 1, 1}, &row.transform());
    auto& inner = nested.gameObject().AddComponent<VerticalLayoutGroup>();
    inner.padding = {2, 2, 2, 2};
    Child(nested, 16, 8);
    Child(nested, 10, 8);
    EXPECT_EQ(inner.PreferredSize(), Vector2(20, 20));
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    const std::vector<Rect> placed = Placed(row);
    // The visible children pack to the right, vertically centred.
    EXPECT_EQ(placed[0], Rect(150, 10, 30, 20));
    EXPECT_EQ(placed[3], Rect(180, 10, 20, 20));
    EXPECT_EQ(placed[2], Rect(0, 0, 10, 10));  // left where it was
    // The nested group laid its own children out after being sized.
    const std::vector<Rect> innerPlaced = Placed(nested);
    EXPECT_EQ(innerPlaced[0], Rect(2, 10, 16, 8));
}

// A row of three with a nested column in the middle, laid out by the UI
// system: it runs only on a change, and each change runs it once.
class LayoutDirtyTest : public LayoutGroupTest {
protected:
    LayoutDirtyTest()
        : row(Box("row", {0, 0, 300, 60})),
          group(row.gameObject().AddComponent<HorizontalLayoutGroup>()),
          first(Child(row, 50, 20)),
          nested(Box("nested", {0, 0, 1, 1}, &row.transform())),
          inner(nested.gameObject().AddComponent<VerticalLayoutGroup>()),
          leaf(Child(nested, 30, 10)),
          last(Child(row, 50, 20)) {
        group.childForceExpandWidth = false;
        ui_.Layout();
    }

    // How often each group ran.
    std::pair<int, int> Runs() const { return {group.layoutRuns(), inner.layoutRuns()}; }

    RectTransform& row;
    HorizontalLayoutGroup& group;
    RectTransform& first;
    RectTransform& nested;
    VerticalLayoutGroup& inner;
    RectTransform& leaf;
    RectTransform& last;
};

TEST_F(LayoutDirtyTest, SteadyFramesDoNoLayoutWork) {
    const std::pair<int, int> once = Runs();
    EXPECT_EQ(once, std::make_pair(1, 1));
    for (int i = 0; i < 3; ++i) ui_.Layout();
    EXPECT_EQ(Runs(), once);
    // A colour, or a rectangle moved by hand outside any group, is no layout change.
    Image& image = first.gameObject().AddComponent<Image>();
    RectTransform& elsewhere = Box("elsewhere", {200, 100, 10, 10});
    ui_.Layout();
    const std::pair<int, int> after = Runs();
    image.SetColor(Color::red);
    elsewhere.SetAnchoredPosition({210, 100});
    ui_.Layout();
    EXPECT_EQ(Runs(), after);
}

TEST_F(LayoutDirtyTest, EachKindOfChangeLaysOutAgainOnce) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool innerRuns;  // the nested column lays out too
    };
    const Case cases[] = {
        {"a child added", [this] { Child(row, 20, 20); }, false},
        {"a child removed", [this] { Object::DestroyImmediate(&row.GetChild(row.childCount() - 1).gameObject()); },
         false},
        {"children reordered", [this] { last.SetAsFirstSibling(); }, false},
        {"a child turned inactive", [this] { first.gameObject().SetActive(false); }, false},
        {"and active again", [this] { first.gameObject().SetActive(true); }, false},
        {"a child's layout element",
         [this] { first.gameObject().GetComponent<LayoutElement>()->SetPreferredWidth(70); }, false},
        {"a child's layout element turned off",
         [this] { first.gameObject().GetComponent<LayoutElement>()->SetEnabled(false); }, false},
        {"a child's own size set by hand",
         [this] {
             first.SetSizeDelta({5, 5});
         },
         false},
        {"a layout setting of the group", [this] { group.spacing = 4; }, false},
        {"the group's rectangle",
         [this] {
             row.SetSizeDelta({320, 60});
         },
         false},
        {"a stretched group's parent (the screen)",
         [this] {
             ui_.SetScreenSize({500, 200});
         },
         false},
        {"a leaf deep down (the nested column asks for more)",
         [this] { leaf.gameObject().GetComponent<LayoutElement>()->SetPreferredWidth(45); }, true},
        {"the nested column's rectangle, which its row sets", [this] { group.childForceExpandHeight = false; }, true},
    };
    // The row stretches over the canvas's width for the screen case.
    row.SetAnchorMax({1, 0});
    row.SetSizeDelta({-100, 60});
    ui_.Layout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::pair<int, int> before = Runs();
        c.change();
        ui_.Layout();
        EXPECT_EQ(Runs().first, before.first + 1);
        if (c.innerRuns) {
            EXPECT_EQ(Runs().second, before.second + 1);
        }
        ui_.Layout();
        EXPECT_EQ(Runs().first, before.first + 1) << "once per change";
    }
}

TEST_F(LayoutDirtyTest, ThePlacementFollowsTheChange) {
    first.gameObject().GetComponent<LayoutElement>()->SetPreferredWidth(70);
    group.spacing = 4;
    ui_.Layout();
    const std::vector<Rect> placed = Placed(row);
    // Widths 70, the nested column's 30, 50; packed from the left, 4 apart.
    EXPECT_EQ(placed[0].x, 0.0f);
    EXPECT_EQ(placed[0].width, 70.0f);
    EXPECT_EQ(placed[1].x, 74.0f);
    EXPECT_EQ(placed[2].x, 108.0f);
}

}  // namespace
}  // namespace engine
