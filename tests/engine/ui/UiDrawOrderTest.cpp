// The UI keeps its draw order and walks it for hit tests; this file keeps
// the straightforward walk (collect the graphics of the root canvases, ask
// each graphic whether the point hits it) as the reference, and checks that
// the kept order follows every kind of change and that hit tests answer as
// the reference does, on hand-made changes and on random trees.

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace reference {

// Depth-first, parent before children, siblings by index: a later entry is drawn over an earlier
// one. An inactive object drops its whole subtree, while a disabled graphic drops only itself and
// the walk still goes on to the children. A nested canvas gets no special treatment, so its
// graphics stay at their place in the tree.
void Collect(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled()) out.push_back(g);
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i).gameObject(), out);
}

// Only root canvases start a walk. The graphics of a nested canvas are reached through its root,
// so starting from it as well would list them twice.
std::vector<Graphic*> DrawOrder(const UiSystem& ui) {
    std::vector<Canvas*> roots;
    for (Canvas* c : ui.canvases()) {
        if (c->isRootCanvas()) roots.push_back(c);
    }
    // World-space canvases come first whatever their sorting order: one in the world with order 1
    // is still behind one on the screen with order -1. Within each kind the lower order comes
    // first, and the stable sort leaves ties in the order of ui.canvases().
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
        return a->sortingOrder() < b->sortingOrder();
    });
    std::vector<Graphic*> graphics;
    for (const Canvas* c : roots) Collect(c->gameObject(), graphics);
    return graphics;
}

// Walks the order backwards, since the graphic drawn last is on top, and returns the first that
// accepts the point, or null if none does. A graphic whose group does not block raycasts is passed
// over and does not end the search, so one beneath it can still be hit. The list is collected anew
// in each call, so no earlier state can affect the answer.
Graphic* Raycast(const UiSystem& ui, Vector2 point) {
    const std::vector<Graphic*> graphics = DrawOrder(ui);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget() || !g->HitsScreenPoint(point, ui.screenSize())) continue;
        if (CanvasGroup::Of(g->gameObject()).blocksRaycasts) return g;
    }
    return nullptr;
}

}  // namespace reference

// Takes hits only left of a line.
class LeftOf : public Component, public ICanvasRaycastFilter {
public:
    float x = 200.0f;
    // The comparison is strict: with x = 200 a point at 199.9 passes and one at 200 does not. The
    // camera plays no part.
    bool IsRaycastLocationValid(Vector2 p, const Camera*) const override { return p.x < x; }
};

// A miss gets a name too, so a failure message can print either side without a null check.
std::string NameOf(const Graphic* g) { return g != nullptr ? g->gameObject().name() : "none"; }

std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
    std::vector<std::string> names;
    for (const Graphic* g : graphics) names.push_back(NameOf(g));
    return names;
}

// Compares the UI with the reference walk. Orders are compared by name, which makes a failed list
// readable; hits are compared by pointer, which tells apart two graphics of the same name.
class UiDrawOrderTest : public testing::UiFixture {
protected:
    // Both orders and the hits on a grid over the screen (and past its edges) agree.
    void ExpectAgreesWithReference(const std::string& context) {
        EXPECT_EQ(Names(ui_.DrawOrder()), Names(reference::DrawOrder(ui_))) << context;
        // The grid has 61 columns (-10 to 410 in steps of 7) and 32 rows (-10 to 207), 1952 points
        // in all. The steps are whole numbers, so the float counters gather no rounding error.
        for (float y = -10.0f; y <= 210.0f; y += 7.0f) {
            for (float x = -10.0f; x <= 410.0f; x += 7.0f) {
                const Graphic* kept = ui_.Raycast({x, y});
                const Graphic* plain = reference::Raycast(ui_, {x, y});
                if (kept != plain) {
                    ADD_FAILURE() << context << ": at (" << x << ", " << y << ") " << NameOf(kept) << " instead of "
                                  << NameOf(plain);
                    // The first differing point ends the check, or one wrong order could report a
                    // failure for each of the many points it affects.
                    return;
                }
            }
        }
    }
};

TEST_F(UiDrawOrderTest, TheKeptOrderFollowsEveryKindOfChange) {
    // The parts of the current case's tree that a change may need. The pointers hold for one case
    // only, as the next one destroys the objects.
    struct Tree {
        Image* back;
        Image* front;
        Image* inner;
        Canvas* over;
        GameObject* overlay;
    };
    // The roots each case made, destroyed before the next.
    std::vector<GameObject*> roots;
    // One change and the order written out by hand that must follow it. The hand-written order
    // stands apart from the reference, so a mistake made alike by both walks would still show.
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        // The draw order after it, by name.
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Tree&) {}, {"back", "inner", "front", "overlay"}},
        {"graphic added",
         [this](Tree& t) {
             // The new box is a child of inner, so it belongs right after inner and before front,
             // although it was created last.
             ImageBox("added", {0, 0, 400, 200}, &t.inner->transform());
         },
         {"back", "inner", "added", "front", "overlay"}},
        {"graphic disabled", [](Tree& t) { t.front->SetEnabled(false); }, {"back", "inner", "overlay"}},
        {"graphic disabled and enabled again",
         [](Tree& t) {
             // Both switches happen with no layout between them, so the order must come out as if
             // nothing had changed.
             t.front->SetEnabled(false);
             t.front->SetEnabled(true);
         },
         {"back", "inner", "front", "overlay"}},
        {"graphic destroyed", [](Tree& t) { Object::DestroyImmediate(t.inner); }, {"back", "front", "overlay"}},
        {"object destroyed at the frame's end",
         [this](Tree& t) {
             // Destroy waits for the end of the frame, so a step has to run before the order is
             // compared. The child inner goes with its parent, which is why two names vanish from
             // the list.
             Object::Destroy(&t.back->gameObject());
             h_.Step(1);
         },
         {"front", "overlay"}},
        {"object deactivated", [](Tree& t) { t.back->gameObject().SetActive(false); }, {"front", "overlay"}},
        {"object reactivated",
         [](Tree& t) {
             // Deactivating back hides inner as well, and reactivating it must bring both back to
             // their old places ahead of front.
             t.back->gameObject().SetActive(false);
             t.back->gameObject().SetActive(true);
         },
         {"back", "inner", "front", "overlay"}},
        {"reparented",
         [](Tree& t) { t.inner->transform().SetParent(&t.front->transform()); },
         {"back", "front", "inner", "overlay"}},
        {"reparented to another canvas",
         [](Tree& t) { t.front->transform().SetParent(&t.overlay->transform()); },
         {"back", "inner", "overlay", "front"}},
        {"sibling order",
         [](Tree& t) { t.front->transform().SetAsFirstSibling(); },
         {"front", "back", "inner", "overlay"}},
        {"canvas sorting order", [](Tree& t) { t.over->SetSortingOrder(-1); }, {"overlay", "back", "inner", "front"}},
        {"canvas to world space",
         [](Tree& t) { t.over->SetRenderMode(RenderMode::WorldSpace); },
         {"overlay", "back", "inner", "front"}},
        {"canvas disabled", [](Tree& t) { t.over->SetEnabled(false); }, {"back", "inner", "front"}},
        {"canvas added",
         [this, &roots](Tree&) {
             // This canvas is a root object of its own, so clearing the children of the fixture's
             // canvas would not remove it. Entering it in roots lets the next case destroy it. Its
             // order 5 puts it above the overlay's 1.
             GameObject& top = GameObject::Create<RectTransform>("top");
             roots.push_back(&top);
             top.AddComponent<Canvas>().SetSortingOrder(5);
             ImageBox("on top", {0, 0, 400, 200}, &top.transform());
         },
         {"back", "inner", "front", "overlay", "on top"}},
        {"canvas nested",
         [this](Tree& t) { t.over->transform().SetParent(&canvas_->transform()); },
         {"back", "inner", "front", "overlay"}},
    };
    for (const Case& c : cases) {
        // A fresh tree per case, its order kept (and hit-tested) before the change.
        for (GameObject* old : std::exchange(roots, {})) Object::DestroyImmediate(old);
        // The fixture's canvas serves all the cases, so only its children are destroyed. Each pass
        // removes child 0 at once, which lowers the count until the loop ends.
        while (canvas_->transform().childCount() > 0) {
            Object::DestroyImmediate(&canvas_->transform().GetChild(0).gameObject());
        }
        Tree t{};
        // The boxes overlap on purpose, so a wrong order also shows as a wrong hit: inner covers x
        // 20..120, y 20..120 and front x 100..300, y 50..150, so at (110, 100) the one drawn later
        // must win.
        t.back = &ImageBox("back", {0, 0, 300, 200});
        t.inner = &ImageBox("inner", {20, 20, 100, 100}, &t.back->transform());
        t.front = &ImageBox("front", {100, 50, 200, 100});
        t.overlay = &GameObject::Create<RectTransform>("overlay canvas");
        roots.push_back(t.overlay);
        t.over = &t.overlay->AddComponent<Canvas>();
        t.over->SetSortingOrder(1);
        ImageBox("overlay", {250, 100, 100, 60}, &t.overlay->transform());
        ui_.Layout();
        static_cast<void>(ui_.Raycast({10, 10}));

        c.apply(t);
        ui_.Layout();
        // Checked before the comparison with the reference, so a failure here tells which list is
        // wrong and not just that the two differ.
        EXPECT_EQ(Names(ui_.DrawOrder()), c.order) << c.change;
        ExpectAgreesWithReference(c.change);
    }
}

TEST_F(UiDrawOrderTest, LayoutGroupsAddedOrRemovedLaterAreLaidOutOrLeft) {
    RectTransform& row = Box("row", {0, 0, 300, 40});
    RectTransform& a = Box("a", {0, 0, 50, 40}, &row);
    RectTransform& b = Box("b", {0, 0, 50, 40}, &row);
    // Lays the tree out while the row has no group, so the group below joins a tree that has been
    // through a layout already.
    ui_.Layout();
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    // With neither control nor expansion of widths the children keep their 50 units, which makes
    // the expected distance simply the width of a.
    group.childControlWidth = false;
    group.childForceExpandWidth = false;
    ui_.Layout();
    EXPECT_EQ(group.layoutRuns(), 1);
    // Both boxes were created at x = 0, so the distance of 50 can only come from the group.
    EXPECT_FLOAT_EQ(b.localPosition().x - a.localPosition().x, 50.0f);

    // A disabled group must leave its children alone: the run count stays at 1 and b keeps the 200
    // set by hand, while a remains at 0.
    group.SetEnabled(false);
    b.SetAnchoredPosition({200, 0});
    ui_.Layout();
    EXPECT_EQ(group.layoutRuns(), 1);
    EXPECT_FLOAT_EQ(b.localPosition().x - a.localPosition().x, 200.0f);
}

TEST_F(UiDrawOrderTest, MasksFiltersGroupsAndNestedCanvasesAnswerAsTheReference) {
    // On the screen clip covers x 50..250, y 20..120. The inner clip starts 100 further right and
    // covers x 150..350, y 20..220, so the two share x 150..250, y 20..120. Both images reach
    // beyond their masks, which gives each mask something to cut.
    RectTransform& clip = Box("clip", {50, 20, 200, 100});
    clip.gameObject().AddComponent<RectMask2D>();
    ImageBox("clipped", {0, 0, 400, 200}, &clip);
    RectTransform& inner = Box("inner clip", {100, 0, 200, 200}, &clip);
    RectMask2D& innerMask = inner.gameObject().AddComponent<RectMask2D>();
    ImageBox("twice clipped", {-100, -50, 400, 300}, &inner);
    Image& filtered = ImageBox("filtered", {0, 100, 400, 100});
    // The image spans the full width, but right of x = 120 the filter refuses the point and the
    // search has to go on beneath it.
    filtered.gameObject().AddComponent<LeftOf>().x = 120.0f;
    RectTransform& passing = Box("passing", {0, 0, 100, 200});
    CanvasGroup& group = passing.gameObject().AddComponent<CanvasGroup>();
    // The image in this group is drawn over the left 100 units of the screen, yet it must let hits
    // through to whatever lies below.
    group.SetBlocksRaycasts(false);
    ImageBox("behind the group", {0, 0, 100, 200}, &passing);
    RectTransform& nested = Box("nested", {300, 0, 100, 200});
    nested.gameObject().AddComponent<Canvas>();
    Image& turned = ImageBox("turned", {10, 10, 60, 120}, &nested);
    // Rotation with uneven scale rules out a plain comparison with an upright rectangle: the point
    // has to be carried into the graphic's own space.
    turned.transform().SetLocalRotationZ(30.0f);
    turned.transform().SetLocalScale({1.5f, 0.5f, 1.0f});
    ui_.Layout();
    ExpectAgreesWithReference("as built");

    // No layout runs from here to the end of the test, so each change has to show in the hit tests
    // by itself.
    innerMask.SetEnabled(false);
    ExpectAgreesWithReference("inner mask disabled");
    clip.SetSizeDelta({120, 60});  // the rectangles change without a mark: carried anew in each test
    ExpectAgreesWithReference("mask resized");
    group.SetBlocksRaycasts(true);
    filtered.SetRaycastTarget(false);
    ExpectAgreesWithReference("group blocks, filtered graphic no target");
    // With an x scale of 0 the image has no area and its transform has no inverse. Both walks must
    // still give the same answer.
    turned.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
    ExpectAgreesWithReference("flattened");
}

TEST_F(UiDrawOrderTest, SteadyHitTestsAllocateNothing) {
    RectTransform& panel = Box("panel", {0, 0, 400, 200});
    panel.gameObject().AddComponent<VerticalLayoutGroup>();
    panel.gameObject().AddComponent<RectMask2D>();
    // Each cell carries a filter with the default line at x = 200, so the measured hit tests pass
    // through masks, filters and laid-out children together.
    for (int i = 0; i < 10; ++i) ImageBox("cell", {0, 0, 40, 20}, &panel).gameObject().AddComponent<LeftOf>();
    ui_.Layout();
    // One layout and one hit test run before the counter exists, so whatever is allocated on first
    // use stays out of the count.
    static_cast<void>(ui_.Raycast({10, 10}));
    const testing::AllocationCounter count;
    int hits = 0;
    for (int frame = 0; frame < 3; ++frame) {
        ui_.Layout();
        // Spreads ten different points over the screen without a random generator: k = 5 gives
        // (185, 115) and k = 9 gives (333, 7). Points 0 to 5 lie left of the filters' line and 6
        // to 9 right of it.
        for (int k = 0; k < 10; ++k) hits += ui_.Raycast({float(k * 37 % 400), float(k * 23 % 200)}) ? 1 : 0;
    }
    EXPECT_EQ(count.allocations(), 0);
    // Without a single hit, the zero above would say nothing about the path that finds a graphic.
    EXPECT_GT(hits, 0);
}

// Random trees over three canvases (two on the screen, one in the world),
// changed at random between rounds; every hit test agrees with the reference.
class RandomTree {
public:
    // The order of roots_ matters: index 0 is the fixture's canvas, 1 the second screen canvas and
    // 2 the world canvas, and Change() picks 1 or 2 by number. Roots never enter nodes_, so no
    // change can destroy or deactivate them.
    RandomTree(Canvas& screen, std::uint32_t seed) : random_(seed) {
        roots_.push_back(&screen.rectTransform());
        GameObject& second = GameObject::Create<RectTransform>("second canvas");
        second.AddComponent<Canvas>().SetSortingOrder(Int(-1, 1));
        roots_.push_back(&RectTransformOf(second.transform()));
        GameObject& world = GameObject::Create<RectTransform>("world canvas");
        world.AddComponent<Canvas>().SetRenderMode(RenderMode::WorldSpace);
        auto& worldRect = RectTransformOf(world.transform());
        worldRect.SetSizeDelta({Float(50, 400), Float(50, 200)});
        world.transform().SetPosition({Float(-5, 5), Float(-3, 3), 0.0f});
        // Brings the canvas from screen-like units to world size: a width of 400 becomes 8 world
        // units.
        world.transform().SetLocalScale({0.02f, 0.02f, 1.0f});
        roots_.push_back(&worldRect);
        for (int i = 0; i < 60; ++i) AddNode();
    }

    // Makes one of ten equally likely changes to a random node or canvas. A pick that lacks the
    // needed component, or a move that is not allowed, changes nothing.
    void Change() {
        switch (Int(0, 9)) {
            case 0: AddNode(); break;
            case 1: Node().SetSiblingIndex(Int(0, 3)); break;
            case 2: {
                RectTransform& moved = Node();
                RectTransform& to = AnyParent();
                // A node must not go under itself or one of its own descendants, as that would
                // close the tree into a loop.
                if (&to != &moved && !to.IsChildOf(moved)) moved.SetParent(&to, Chance(0.5));
                break;
            }
            case 3: Node().gameObject().SetActive(Chance(0.5)); break;
            case 4:
                if (auto* g = Node().gameObject().GetComponent<Graphic>()) g->SetEnabled(!g->enabled());
                break;
            case 5:
                if (auto* g = Node().gameObject().GetComponent<Graphic>()) g->SetRaycastTarget(!g->raycastTarget());
                break;
            case 6: {
                RectTransform& gone = Node();
                // The whole subtree has to leave nodes_ before the object is destroyed: IsChildOf
                // needs living transforms, and a pointer left behind would dangle at the next
                // pick.
                nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(),
                                            [&gone](RectTransform* n) { return n == &gone || n->IsChildOf(gone); }),
                             nodes_.end());
                Object::DestroyImmediate(&gone.gameObject());
                // Node() needs at least one entry, since with none its range would run from 0 to
                // -1.
                if (nodes_.empty()) AddNode();
                break;
            }
            case 7: {
                auto& canvas = *roots_[static_cast<std::size_t>(Int(1, 2))]->gameObject().GetComponent<Canvas>();
                canvas.SetSortingOrder(Int(-2, 2));
                break;
            }
            case 8:
                if (auto* mask = Node().gameObject().GetComponent<RectMask2D>()) mask->SetEnabled(!mask->enabled());
                break;
            default: Shape(Node()); break;
        }
    }

    Vector2 Point() { return {Float(-10, 410), Float(-10, 210)}; }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    float Float(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    RectTransform& Node() { return *nodes_[static_cast<std::size_t>(Int(0, static_cast<int>(nodes_.size()) - 1))]; }
    // Numbers the roots first and the nodes after them: with three roots, 0..2 pick a root and 5
    // picks nodes_[2].
    RectTransform& AnyParent() {
        const int i = Int(0, static_cast<int>(nodes_.size() + roots_.size()) - 1);
        return i < static_cast<int>(roots_.size()) ? *roots_[static_cast<std::size_t>(i)]
                                                   : *nodes_[static_cast<std::size_t>(i) - roots_.size()];
    }

    void Shape(RectTransform& rt) {
        const Vector2 lo(Float(0, 1), Float(0, 1));
        rt.SetAnchorMin(lo);
        // The upper anchor is drawn from lo upwards, so it never falls below the lower one. In
        // about six of ten cases both coincide; otherwise the rectangle stretches with its parent.
        rt.SetAnchorMax(Chance(0.6) ? lo : Vector2(Float(lo.x, 1), Float(lo.y, 1)));
        rt.SetPivot({Float(0, 1), Float(0, 1)});
        // The ranges reach below zero on purpose, so that rectangles with a negative extent are
        // tested as well.
        rt.SetSizeDelta({Float(-20, 200), Float(-20, 120)});
        rt.SetAnchoredPosition({Float(-100, 100), Float(-60, 60)});
        rt.SetLocalRotationZ(Chance(0.2) ? Float(-90, 90) : 0.0f);
        const float scale = Chance(0.2) ? Float(0.5f, 2.0f) : 1.0f;
        // About 3 in 100 shapes are flattened to a y scale of 0, which leaves their transform
        // without an inverse.
        rt.SetLocalScale({scale, Chance(0.03) ? 0.0f : scale, 1.0f});
    }

    void AddNode() {
        // The counter never goes back, so a name is not reused after its node is destroyed and a
        // failure message points to one node.
        const std::string name = "n" + std::to_string(count_++);
        GameObject& go = GameObject::Create<RectTransform>(name, &AnyParent());
        auto& rt = RectTransformOf(go.transform());
        Shape(rt);
        if (Chance(0.8)) go.AddComponent<Image>().SetRaycastTarget(Chance(0.85));
        if (Chance(0.1)) go.AddComponent<RectMask2D>();
        if (Chance(0.08)) go.AddComponent<CanvasGroup>().SetBlocksRaycasts(Chance(0.5));
        if (Chance(0.05)) go.AddComponent<LeftOf>().x = Float(0, 400);
        if (Chance(0.04)) go.AddComponent<Canvas>();
        if (Chance(0.05)) go.SetActive(false);
        // Entered last, after the parent was chosen, so a node cannot be picked as its own parent.
        nodes_.push_back(&rt);
    }

    std::mt19937 random_;
    std::vector<RectTransform*> roots_;
    std::vector<RectTransform*> nodes_;
    int count_ = 0;
};

TEST_F(UiDrawOrderTest, HitTestsAgreeWithThePlainWalkOnRandomTrees) {
    // The fixed seed repeats the same run of trees and changes with the same standard library, so
    // a failure can be reproduced.
    RandomTree tree(*canvas_, 20261228u);
    for (int round = 0; round < 40; ++round) {
        ui_.Layout();
        EXPECT_EQ(Names(ui_.DrawOrder()), Names(reference::DrawOrder(ui_))) << "round " << round;
        for (int k = 0; k < 200; ++k) {
            const Vector2 p = tree.Point();
            const Graphic* kept = ui_.Raycast(p);
            const Graphic* plain = reference::Raycast(ui_, p);
            // Stops at the first difference, while the tree is still in the state that caused it.
            ASSERT_EQ(kept, plain) << "round " << round << " at (" << p.x << ", " << p.y << "): " << NameOf(kept)
                                   << " instead of " << NameOf(plain);
        }
        // Three changes pile up before the next layout, so the kept order has to cope with mixed
        // changes. Those after the last round are not checked.
        for (int c = 0; c < 3; ++c) tree.Change();
    }
}

}  // namespace
}  // namespace engine
