#pragma once
// The one place that includes the coroutine header. The browser build's C++
// library has only <experimental/coroutine>; everything else uses these names.

#if __has_include(<coroutine>)
#include <coroutine>
namespace base::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace base::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace base::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace base::coro
#else
#error "no coroutine support in this C++ library"
#endif
