/*
 * Logs the exception now being handled, so it belongs inside a catch block; if logging throws too,
 * a fixed line goes to stderr.
 */
#include "engine/object/HookCall.h"

#include "engine/log/LogService.h"

#include <cstdio>
#include <exception>

namespace engine {

void ReportHookFailure(LogService& log, const Object& context) noexcept {
    try {
        log.WriteException(std::current_exception(), &context);
    } catch (...) {
        std::fputs("A hook failed, and so did logging it.\n", stderr);
    }
}

}  // namespace engine
