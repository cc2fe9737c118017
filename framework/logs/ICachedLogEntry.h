#pragma once
// A spooled log entry: its key names its file.

#include <cstdint>

namespace Quellix {

template <class TKey>
class ICachedLogEntry {
public:
    virtual ~ICachedLogEntry() = default;
    virtual TKey Key() const = 0;

protected:
    ICachedLogEntry() = default;
    ICachedLogEntry(const ICachedLogEntry&) = default;
    ICachedLogEntry& operator=(const ICachedLogEntry&) = default;
};

}  // namespace Quellix
