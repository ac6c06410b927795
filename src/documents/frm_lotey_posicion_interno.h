#pragma once
// The grid columns the files of FrmLoteyPosicion share.

namespace lote_posicion {

enum : long { ColPosicion = 0, ColLote = 1, ColUnidad = 2, ColDisponible = 3, ColCantidad = 4 };

} // namespace lote_posicion
