#pragma once
// The purchase-request page: a request of SOLICITUDPNL with its article
// lines, written in place of a document page when the detail window is asked
// for one (EsSPNL).

#include "pages/detail/secciones_detalle.h"

#include <QString>

class clsConsCptesVtas;

// Writes the request iSucursal + iNumero + iLetra into the file Ruta
// (replaced). The type only titles the page; EsVenta plays no part. Errors
// of its steps go to the error dialog as "Generar".
void GenerarSolicitud(const clsConsCptesVtas& kit, const QString& Ruta, const QString& iTc, const QString& iSucursal,
                      const QString& iNumero, const QString& iLetra, bool EsVenta);

// Fills the detail window's request slot.
void InstalaSolicitudPNL(SeccionesDetalle& s);
