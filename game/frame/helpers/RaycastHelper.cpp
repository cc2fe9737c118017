/*
 * Runs circle and box overlap queries into one static array and narrows the hits down to those a
 * caller wants. The query methods return a count with a view of that array, and FilterCollider2D
 * copies the chosen references into the caller's own list, which a later query does not overwrite.
 */
#include "game/frame/helpers/RaycastHelper.h"

#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Vornak::Helpers {

std::span<engine::Ref<engine::Collider2D>> RaycastHelper::Results() {
    static std::array<engine::Ref<engine::Collider2D>, kResultsSize> results;
    return results;
}

RaycastResult RaycastHelper::OverlapCircle(engine::Vector2 position, float radius, int layer) {
    const int count = engine::Physics2D::OverlapCircleNonAlloc(position, radius, Results(), layer);
    return {count, Results()};
}

RaycastResult RaycastHelper::OverlapBox(engine::Vector2 point, engine::Vector2 size, float angle, int layerMask) {
    const int count = engine::Physics2D::OverlapBoxNonAlloc(point, size, angle, Results(), layerMask);
    return {count, Results()};
}

int RaycastHelper::FilterCollider2D(int count, std::span<const engine::Ref<engine::Collider2D>> haystack,
                                    const engine::Collider2D& needle,
                                    std::vector<engine::Ref<engine::Collider2D>>* result,
                                    std::span<const std::string> filterOutTag) {
    // This return comes before the clear, so `result` may still hold an earlier call's colliders;
    // go by the returned 0, not by the list.
    if (count <= 0 || haystack.empty()) return 0;
    if (result == nullptr) {
        engine::Debug::LogError("#RaycastHelper# Passed result cannot be null.");
        return 0;
    }
    result->clear();
    // Keeps the loop inside the view and off slots left from an earlier query: a count of 3 over
    // 10 slots looks at 3, a count of 12 at 10.
    const std::size_t considered = std::min(static_cast<std::size_t>(count), haystack.size());
    for (std::size_t i = 0; i < considered; ++i) {
        engine::Collider2D* const hit = haystack[i].get();
        if (hit == nullptr) continue;
        const engine::GameObject& object = hit->gameObject();
        if (std::find(filterOutTag.begin(), filterOutTag.end(), object.tag()) != filterOutTag.end()) continue;
        if (hit->transform().IsChildOf(needle.transform())) continue;
        if (&object == &needle.gameObject()) continue;
        result->push_back(haystack[i]);
    }
    return static_cast<int>(result->size());
}

}  // namespace Vornak::Helpers
