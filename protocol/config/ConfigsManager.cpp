/*
 * Stores and looks up type-erased configuration records, keyed by their C++ type. AddConfigContent
 * parses and then calls StoreConfig; GetConfig calls FindConfig and casts the pointer back to the
 * type used as key. Both paths here take the same lock.
 */
#include "protocol/config/ConfigsManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "base/Exceptions.h"

namespace Vornak::Common::Config {

namespace {

// "Vornak::Common::Config::CommonWorldData" for the error texts.
std::string ReadableName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                &std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace

std::shared_ptr<const void> ConfigsManager::FindConfig(std::type_index type, const char* typeName) const {
    {
        const std::lock_guard guard(_lockObject);
        if (const auto* record = _configs.Find(type)) return *record;
    }
    throw base::KeyNotFoundException("The given key '" + ReadableName(typeName) +
                                     "' was not present in the dictionary.");
}

void ConfigsManager::StoreConfig(std::type_index type, const char* typeName, std::shared_ptr<const void> record) {
    const std::lock_guard guard(_lockObject);
    // Check and insertion share one lock, so two threads adding the same type cannot both pass.
    if (_configs.ContainsKey(type)) throw base::DuplicateKeyException(ReadableName(typeName));
    _configs.Add(type, std::move(record));
}

}  // namespace Vornak::Common::Config
