// The list lookup window's search: search as the operator types, the F5
// re-query, the new search and ordering by a column.

#include "lookup/lib_frmcons3.h"

#include "lookup/modelo_consulta.h"

int Lib_FrmCons3::IndiceColumna(const QString&) const { return 0; }
long Lib_FrmCons3::Busqueda(long, const QString&) { return 0; }
void Lib_FrmCons3::OrdenarPorFecha(const QString&) {}
void Lib_FrmCons3::CmbSearch_Change(int) {}
void Lib_FrmCons3::CmbSearch_GotFocus(int) {}
void Lib_FrmCons3::CmbSearch_LostFocus(int) {}
void Lib_FrmCons3::CmbSearch_KeyDown(int, int, int) {}
void Lib_FrmCons3::CmdNueva_Click() {}
void Lib_FrmCons3::ListView1_ColumnClick(int) {}
