#pragma once
// The number of the VB error an action raises, for tests of routines that
// raise to their caller.

#include "platform/vb/error.h"

#include <utility>

// 0 when the action raised nothing.
template <typename F>
long NumeroLanzado(F&& accion)
{
    try {
        std::forward<F>(accion)();
    } catch (const vb::ErrorVB& e) {
        return e.Number;
    }
    return 0;
}
