#pragma once
// clsControles: the outside library's helpers for a window's input fields.
// Shared instance gControles; its members come with the windows that use them.

#include "platform/vexanor/compartida.h"

class clsControles {
};

extern vexanor::Compartida<clsControles> gControles;
