#pragma once
// A type that writes its own complete JSON text; writers insert the text
// unchanged (an empty text inserts nothing).

#include <string>

namespace Quellix::Ostrel {

class IWriteJson {
public:
    virtual ~IWriteJson() = default;
    virtual std::string WriteJson(bool pretty) const = 0;
};

}  // namespace Quellix::Ostrel
