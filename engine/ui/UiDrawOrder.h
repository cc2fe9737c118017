#pragma once
// The UI's kept order: the root canvases in drawing order, and below each,
// in hierarchy order, its objects, active graphics, active layout groups and
// the masks above each object. Rebuilt only when marked: a graphic, canvas,
// mask or layout group comes or goes, objects are added, removed, reordered,
// reparented or turn active or inactive, a canvas's sorting changes.
//
// Hit tests walk it front to back and carry what every graphic would ask of
// its ancestors down the tree once per test: the point in each object's
// space, each rectangle, and each mask's verdict; drawing carries the clip
// down once per mask. The answers are those of Graphic::HitsScreenPoint and
// RectMask2D::ClipOf over the same order.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class Transform;

class UiDrawOrder {
public:
    struct Root {
        Canvas* canvas = nullptr;
        int firstNode = 0;
        int firstGraphic = 0;
        int endGraphic = 0;
        int firstGroup = 0;
        int endGroup = 0;
    };

    void MarkDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // Rebuilds from the enabled canvases (in the order they were enabled) when marked.
    void Refresh(const std::vector<Canvas*>& canvases);

    // World-space canvases first, then by sorting order; ties keep the order of enabling.
    const std::vector<Root>& roots() const { return roots_; }
    std::span<Graphic* const> graphics(const Root& root) const;
    std::span<LayoutGroup* const> groups(const Root& root) const;

    // The top-most graphic under the point that takes pointers; none over nothing.
    Graphic* Raycast(Vector2 screenPoint, Vector2 screenSize);
    // `visit(graphic, clip)` for each graphic of `root` with its screen clip
    // (none: unclipped), for one drawing: `toScreen` maps the canvas's world
    // points to the screen.
    template <class F>
    void ForEachClip(const Root& root, const std::function<Vector2(Vector3)>& toScreen, F visit) {
        const std::optional<Rect> outer = BeginClips(root, toScreen);
        for (int i = root.firstGraphic; i < root.endGraphic; ++i) {
            visit(*graphics_[static_cast<std::size_t>(i)], ClipOfGraphic(i, outer, toScreen));
        }
    }

private:
    struct Node {
        Transform* transform = nullptr;
        // None on an object with a plain transform.
        RectTransform* rect = nullptr;
        // The nearest canvas at or above it.
        const Canvas* canvas = nullptr;
        // Its own active mask, if any.
        const RectMask2D* mask = nullptr;
        // Nodes: the parent (-1 for a root canvas's object) and the nearest with a mask above it.
        int parent = -1;
        int maskAbove = -1;
    };
    // What one hit test (or one drawing) has worked out of a node; valid while its stamp is the test's.
    struct Scratch {
        std::uint32_t localStamp[2] = {0, 0};
        Vector3 local[2];
        std::uint32_t rectStamp = 0;
        Rect rect;
        std::uint32_t maskStamp = 0;
        bool admits = true;
        std::optional<Rect> clip;
    };

    void Rebuild(const std::vector<Canvas*>& canvases);
    void Add(Transform& transform, int parent);
    void NextStamp();
    // The point in the node's space, for screen-space (0) or world-space (1) canvases.
    Vector3 LocalPoint(int node, int space);
    Rect RectOf(int node);
    bool Contains(int node, const RectTransform& rect);
    bool MasksAdmit(int mask);
    // The clip of the masks above the root (outside its tree), for a new drawing.
    std::optional<Rect> BeginClips(const Root& root, const std::function<Vector2(Vector3)>& toScreen);
    std::optional<Rect> ClipOfGraphic(int graphic, std::optional<Rect> outer,
                                      const std::function<Vector2(Vector3)>& toScreen);
    std::optional<Rect> ClipAt(int mask, std::optional<Rect> outer, const std::function<Vector2(Vector3)>& toScreen);
    void EnsureWorldPoint(int space, const Canvas& canvas);

    bool dirty_ = true;
    std::vector<Root> roots_;
    std::vector<Node> nodes_;
    std::vector<Scratch> scratch_;
    std::vector<Graphic*> graphics_;
    // The node of each graphic.
    std::vector<int> graphicNodes_;
    std::vector<LayoutGroup*> groups_;
    std::uint32_t stamp_ = 0;
    // The test's point, screen and world points (computed when first needed).
    Vector2 screenPoint_;
    Vector2 screenSize_;
    Vector3 world_[2];
    std::uint32_t worldStamp_[2] = {0, 0};
};

}  // namespace engine
