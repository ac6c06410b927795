#pragma once
// Whether the running program is the suite's purchases module. The article
// window works on purchase prices there: no sale price list, list type "C".
// The suite tells its modules apart by their executable names.

#include <optional>

// The purchases module's executable name, without extension.
inline constexpr const char* kProgramaCompras = "COMPRAS";

// True when the executable's name is kProgramaCompras (letter case ignored),
// unless a test has forced the answer.
bool EsModuloCompras();

// Forces the answer (tests); nullopt goes back to the executable's name.
void FuerzaModuloCompras(std::optional<bool> forzado);
