#pragma once
// std::make_unique_for_overwrite<T[]> for a C++ library that lacks it (the
// browser build's): an owned array left uninitialised, for buffers that are
// written before they are read.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace base {

template <class T>
requires std::is_unbounded_array_v<T> std::unique_ptr<T> MakeUniqueForOverwrite(std::size_t size) {
    return std::unique_ptr<T>(new std::remove_extent_t<T>[size]);
}

}  // namespace base
