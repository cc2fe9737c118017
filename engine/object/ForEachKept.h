#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Visits a list of owned objects while the visit may remove any of them (or
// append): after each visit it moves on only if the visited one is still in
// its place, so removals never make it skip one.
template <class T, class Visit>
void ForEachKept(const std::vector<std::unique_ptr<T>>& list, Visit&& visit) {
    for (std::size_t i = 0; i < list.size();) {
        T* const item = list[i].get();
        visit(*item);
        if (i < list.size() && list[i].get() == item) ++i;
    }
}

}  // namespace engine
