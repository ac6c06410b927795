#pragma once
// Payment-method accounts allowed to the logged-in operator: an account of
// MA_CUENTAS whose MedioDePago is filled, restricted by the operator's rows
// of MA_CUENTAS_USUARIOS (GrupoUser = user name); an operator without rows
// may use every payment account.

#include "platform/vb/variant.h"

#include <QString>
#include <functional>

// The lookup list that shows `sql` and gives back column `CampoDevuelto` of
// the row the operator chooses (empty when cancelled). The lookup service
// lives above this library: the program sets the hook at start-up.
using ConsultaEnLista = std::function<vb::Variant(const QString& sql, const QString& CampoDevuelto)>;
// Sets the hook and returns the one set before.
ConsultaEnLista EstableceConsultaEnLista(ConsultaEnLista consulta);

// Shows the payment accounts the operator may use and returns the chosen
// one's optional code (CodigoOpcional); empty when the operator cancels.
QString EligeCuentaMedioPago();

// Whether the account whose optional code is `Codigo` is allowed to the
// operator. `Codigo` is trimmed in place, then replaced by the account's
// code (empty when no account has that optional code); a blank code gives
// False at once.
bool CuentaMedioPagoHabilitada(QString& Codigo);
