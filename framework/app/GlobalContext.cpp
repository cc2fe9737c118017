/*
 * Keeps the one context pointer that Get and Set share, null until set and not owned.
 */
#include "framework/app/IContext.h"

namespace Quellix {
namespace {

IContext*& Context() {
    static IContext* context = nullptr;
    return context;
}

}  // namespace

IContext* GlobalContext::Get() { return Context(); }
void GlobalContext::Set(IContext* context) { Context() = context; }

}  // namespace Quellix
