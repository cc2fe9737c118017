#pragma once
// Small list and queue checks.

#include <algorithm>
#include <queue>
#include <vector>

namespace Quellix::Ambit {

struct ListExtension {
    // Adds the item unless the list holds it; true when added.
    template <class T>
    static bool AddOnce(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) != list.end()) return false;
        list.push_back(item);
        return true;
    }
    // None or no element.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }
};

struct QueueExtenstion {
    template <class T>
    static bool IsEmpty(const std::queue<T>& queue) {
        return queue.empty();
    }
};

}  // namespace Quellix::Ambit
