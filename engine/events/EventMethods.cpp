/*
 * Keeps a process-wide table from method name to registered overloads, filled by Add and searched
 * by Find for the target's type and parameter list.
 */
#include "engine/events/EventMethods.h"

#include <map>
#include <vector>

namespace engine {
namespace {

struct Method {
    bool (*matches)(const Object&);
    std::type_index parameters;
    EventMethods::Call call;
};

std::map<std::string, std::vector<Method>, std::less<>>& Methods() {
    // Made on first use, so registrations run by static initialisers in other source files find it
    // ready, whatever their order.
    static std::map<std::string, std::vector<Method>, std::less<>> methods;
    return methods;
}

}  // namespace

void EventMethods::Add(std::string name, bool (*matches)(const Object&), std::type_index parameters, Call call) {
    Methods()[std::move(name)].push_back(Method{matches, parameters, std::move(call)});
}

const EventMethods::Call* EventMethods::Find(const Object& target, std::string_view name, std::type_index parameters) {
    const auto& methods = Methods();
    const auto it = methods.find(name);
    if (it == methods.end()) return nullptr;
    // The most recently registered match: a derived type registered after its base wins.
    for (auto m = it->second.rbegin(); m != it->second.rend(); ++m) {
        // The pointer goes into the vector, so a later Add under the same name can invalidate it.
        if (m->parameters == parameters && m->matches(target)) return &m->call;
    }
    return nullptr;
}

}  // namespace engine
