#include "core/collections/HashMapDiagnostics.h"

#include "core/log/Qonsole.h"

namespace Quellix::Ostrel {

void ReportFixedResize(int32_t oldSize, int32_t newSize) {
    Qonsole::ErrorOnce("Oh no! A fixed HashMap is trying to change its size! oldSize=" +
                       std::to_string(oldSize) + ",newSize=" + std::to_string(newSize));
}

std::string CollisionMessage(int32_t hash31, int32_t jumps, const std::string& keyText) {
    return "HashMap.TryInsert: Too many consecutive collisions! hash31=" + std::to_string(hash31) +
           ", jumps=" + std::to_string(jumps) + ", key=" + keyText;
}

}  // namespace Quellix::Ostrel
