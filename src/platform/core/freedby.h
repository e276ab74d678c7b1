#pragma once

#include <memory>

// A C library's object freed by the library's own function when its owner goes.
template <auto Free>
struct FreedBy
{
    template <typename T>
    void operator()(T *p) const
    {
        Free(p);
    }
};

template <typename T, auto Free>
using Owned = std::unique_ptr<T, FreedBy<Free>>;
