/*
 * Supplies the defaults: Reset throws, and custom waits share one static empty instruction as
 * their Current.
 */
#include "engine/routine/IEnumerator.h"

#include "base/Exceptions.h"

namespace engine {

void IEnumerator::Reset() { throw base::NotSupportedException(); }

const WaitInstruction& CustomYieldInstruction::Current() const {
    static const WaitInstruction none;
    return none;
}

}  // namespace engine
