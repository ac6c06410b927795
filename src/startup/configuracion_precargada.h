#pragma once
// The frequently used settings, read once at start-up into module variables,
// the fiscal identity of a business unit and the check of a VAT rate.

#include "platform/vb/moneda.h"
#include "platform/vb/numero_ajuste.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

extern bool gMostrarStockEnConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern bool gExigeClaveConsultaLike;
extern bool gUsaConsultaLike;
extern QString gCantidadDecimales;
// The decimals an amount can be shown with: a whole number up to the 28 a
// decimal number carries. Any other "CantidadDecimales" (or
// "CantidadDecimalesVentas") is no number of decimals, as 0 is: the
// locale's currency digits.
inline constexpr vb::RangoAjuste kRangoCantidadDecimales{0, 28, 0};
extern bool gUsaMultilesMonedas;
extern bool gUsaFacturaProforma;
extern bool gUsaCCosto;
extern bool gUsaStockUDKG;
extern QString gUnidadM3;
extern QString gUnidadBL;
extern QString gUnidadKG;
extern qint16 gPeriodo;
extern bool gRazonSocialPorUneg;
extern bool gValidaCodigoBarra;
extern bool gModuloOrdenDeTrabajo;
extern bool gVModificaCPrecio;
extern bool gCModificaCPrecio;
extern bool gMaderera;
extern QString gMadTiras;
extern QString gMadP2;
extern QString gMadML;
extern QString gMadM2;
extern QString gMadHojas;
extern QString gMadMLP2;
extern QString gMadM2P2;
extern QString gMadMLM2;
extern QString gCuentaCtroDist;
extern vb::Moneda gMaxDto;
extern vb::Moneda gMaxDtoProforma;
extern bool gPideClaveStockNeg;
extern bool gPideClaveMarkUpBase;
extern bool gPideClaveLimiteCredito;
extern bool gBloqueoActivo;
extern bool gUtilizarFechaDia;
extern bool gAsignacionAutomaticaDeLoteING;
extern bool gAsignacionAutomaticaDeLoteINGOP;
extern qint16 gCondIvaEmpresa;
extern QString gTopDefault;

extern QString gArchivoTareas;
extern bool gConfiguracionCargada;
// The signed-in user's business unit ("   1" when the user has none).
extern QString gUnidadNegocio;
extern QString gClasePUsa;
// The VAT condition of the business unit last read by DatosFiscalesUnidadNegocio.
extern QString gCondicionIvaUN;

// The executable names (without extension, any case) of the suite's
// sales-side programs, which take their decimals from CantidadDecimalesVentas.
// This program is not among them.
QStringList& ProgramasDeVentas();
QStringList ProgramasDeVentasPorDefecto();

// Reads the frequently used settings and the signed-in user's business unit
// and options. `CarpetaPrograma` ends in a separator. Reports nothing: a
// step that fails leaves its variable as it was.
void CfgMasUsadas(const QString& CarpetaPrograma);

// The fiscal identity of a business unit (code as stored, "   1"), falling
// back to the company's settings for what the unit does not define. Sets
// gCondicionIvaUN and gCondIvaEmpresa; raises when the VAT condition is not a
// whole number (gCondicionIvaUN already set).
void DatosFiscalesUnidadNegocio(const QString& UNegocio, QString& RazonSocial, QString& Cuit,
                                QString& InicioActividades, QString& IngresosBrutos,
                                QString& CondicionIva, QString& PDV, QString& Domicilio);

// Whether the rate (a percentage) is one of the company's VAT rates.
bool EsAlicuotaIVAValida(float Alicuota);

// Puts the module variables back to their values at program start (tests).
void RestableceConfiguracionPrecargada();
