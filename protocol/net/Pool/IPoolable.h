/*
 * The contract GeneralPool relies on to tell free elements from leased ones.
 */
#pragma once

namespace Vornak::Common::Pool {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual bool IsInUse() = 0;
};

}  // namespace Vornak::Common::Pool
