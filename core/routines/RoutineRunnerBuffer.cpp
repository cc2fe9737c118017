/*
 * Keeps routines and their keys as pairs in one vector, where running a routine means appending it
 * and halting it means erasing each pair whose key matches. The Run overloads differ only in how
 * they build the key, and Adopt moves the pairs of another buffer in behind those already here.
 */
#include "core/routines/RoutineRunnerBuffer.h"

#include <algorithm>

#include "core/text/Strings.h"

namespace Quellix::Ostrel {

bool RoutineRunnerBuffer::IsRunning(const RoutineKey& key) const {
    if (key.IsNone()) return false;
    return std::any_of(m_Queue.rbegin(), m_Queue.rend(), [&](const Request& request) { return request.second == key; });
}

bool RoutineRunnerBuffer::Run(engine::EnumeratorPtr routine) {
    m_Queue.emplace_back(std::move(routine), OwnKey());
    return true;
}

bool RoutineRunnerBuffer::Run(engine::EnumeratorPtr routine, engine::Ref<engine::Object> key) {
    m_Queue.emplace_back(std::move(routine), RoutineKey(std::move(key)));
    return true;
}

bool RoutineRunnerBuffer::Run(engine::EnumeratorPtr routine, const std::string& key) {
    m_Queue.emplace_back(std::move(routine), RoutineKey(key));
    return true;
}

bool RoutineRunnerBuffer::RunWithGuid(engine::EnumeratorPtr routine, std::string& guidKey) {
    guidKey = Strings::MakeGUID();
    return Run(std::move(routine), guidKey);
}

bool RoutineRunnerBuffer::Halt(const RoutineKey& key) {
    if (key.IsNone()) return false;
    const auto before = m_Queue.size();
    // Keys may repeat, as each keyless request has the buffer's own, so this removes each match
    // and not just the first.
    std::erase_if(m_Queue, [&](const Request& request) { return request.second == key; });
    return m_Queue.size() != before;
}

void RoutineRunnerBuffer::Adopt(RoutineRunnerBuffer& other) {
    // Adopting itself would append to the vector the loop walks and then clear it, losing the
    // requests.
    if (&other == this) return;
    m_Queue.reserve(m_Queue.size() + other.m_Queue.size() + 3);
    for (Request& request : other.m_Queue) {
        // Keyless requests stay keyless: they carry their new buffer.
        if (request.second == other.OwnKey()) request.second = OwnKey();
        m_Queue.push_back(std::move(request));
    }
    other.m_Queue.clear();
}

}  // namespace Quellix::Ostrel
