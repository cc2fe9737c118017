#pragma once
// Read access to the configuration registry: one parsed record per record type.

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Vornak::Common::Config {

class IConfigsManager {
public:
    virtual ~IConfigsManager() = default;

    // A copy of the record stored under T; a type never added fails with
    // base::KeyNotFoundException, never with a default record.
    template <class T>
    T GetConfig() const {
        const std::shared_ptr<const void> record = FindConfig(typeid(T), TypeName<T>());
        return *static_cast<const T*>(record.get());
    }

protected:
    // The stored record of a type (never null), or the missing-key error
    // naming typeName.
    virtual std::shared_ptr<const void> FindConfig(std::type_index type, const char* typeName) const = 0;

    template <class T>
    static const char* TypeName() {
        return typeid(T).name();
    }
};

}  // namespace Vornak::Common::Config
