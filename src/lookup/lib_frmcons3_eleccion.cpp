// The list lookup window's choice: accept, cancel, tick all, the list's
// keys, quantities, the stock-shortage report and the new entry.

#include "lookup/lib_frmcons3.h"

#include "lookup/modelo_consulta.h"

#include <QEvent>

void Lib_FrmCons3::CmdAceptar_Click() {}
void Lib_FrmCons3::CmdCancelar_Click() { hide(); }
void Lib_FrmCons3::CmdTodos_Click() {}
void Lib_FrmCons3::CmdNuevo_Click() {}
void Lib_FrmCons3::ListView1_KeyDown(int, int, const QString&) {}
bool Lib_FrmCons3::Form_KeyDown(int, int) { return false; }
QString Lib_FrmCons3::TextoEnColumna(long, const QString&) const { return {}; }
double Lib_FrmCons3::CantidadEnCelda(long, int) const { return 0; }
void Lib_FrmCons3::CantidadTecleada(long) {}
void Lib_FrmCons3::CantidadMasUno(long, double) {}
void Lib_FrmCons3::InformaFaltante() {}
bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* event) { return QDialog::eventFilter(objeto, event); }
void Lib_FrmCons3::reject() { CmdCancelar_Click(); }
