/*
 * Builds the hash map's two diagnostic texts; the resize text is also delivered, through a
 * replaceable process-wide function pointer, while the collision text is only returned.
 */
#include "core/collections/HashMapDiagnostics.h"

#include "engine/log/Debug.h"

#include <atomic>

namespace Quellix::Ostrel {
namespace {

std::atomic<HashMapReportSink> sink{nullptr};

}  // namespace

void SetHashMapReportSink(HashMapReportSink newSink) { sink.store(newSink); }

void ReportFixedResize(int32_t oldSize, int32_t newSize) {
    const std::string message =
        "Oh no! A fixed HashMap is trying to change its size! oldSize=" + std::to_string(oldSize) +
        ",newSize=" + std::to_string(newSize);
    // A single load serves both test and call, so a concurrent SetHashMapReportSink(nullptr)
    // cannot slip a null pointer in between.
    if (const HashMapReportSink report = sink.load()) {
        report(message);
    } else {
        engine::Debug::LogError(message);
    }
}

std::string CollisionMessage(int32_t hash31, int32_t jumps, const std::string& keyText) {
    return "HashMap.TryInsert: Too many consecutive collisions! hash31=" + std::to_string(hash31) +
           ", jumps=" + std::to_string(jumps) + ", key=" + keyText;
}

}  // namespace Quellix::Ostrel
