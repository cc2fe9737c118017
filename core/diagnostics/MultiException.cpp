/*
 * Joins several errors into one by nesting pairs, each pair's message being built from the
 * messages of its two halves.
 */
#include "core/diagnostics/MultiException.h"

#include "core/diagnostics/Exceptions.h"

namespace Quellix::Ostrel {

namespace {

// Its own message for a MultiException, else "TypeName: message".
std::string PartOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const MultiException& multi) {
        // A nested pair gives its whole message without a type name, so a chain reads as a flat
        // list of lines.
        return multi.Message();
    } catch (const std::exception& e) {
        return Exceptions::TypeNameOf(e) + ": " + e.what();
    } catch (...) {
        return "Exception: ";
    }
}

}  // namespace

std::string MultiException::MakeMessage(const std::exception_ptr& inner, const std::exception_ptr& outer) {
    return PartOf(inner) + "\n" + PartOf(outer);
}

std::exception_ptr MultiException::Create(const std::exception_ptr& top, const std::exception_ptr& next,
                                          const std::vector<std::exception_ptr>& theRest) {
    std::exception_ptr chained = next;
    if (!theRest.empty()) {
        // Built from the back, so the earliest error ends up outermost. For theRest {a, b, c} the
        // chain starts as c, then pairs with b, then with a; next and top follow, and the message
        // reads top, next, a, b, c. With one entry the loop does not run.
        std::exception_ptr chain = theRest.back();
        for (size_t i = theRest.size() - 1; i-- > 0;) {
            chain = std::make_exception_ptr(MultiException(chain, theRest[i]));
        }
        chained = std::make_exception_ptr(MultiException(chain, next));
    }
    return std::make_exception_ptr(MultiException(chained, top));
}

}  // namespace Quellix::Ostrel
