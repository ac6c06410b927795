#pragma once
// The working values of one run of ClsCmnCptes::AsignarDatosComprobante,
// handed to its row loops and steps: the caller's arguments, the settings
// read at entry, the destination's line limit, the four source recordsets
// and the counters of the rows.

#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"

#include <QHash>
#include <QString>
#include <optional>

class GrillaTexto;

struct CargaComprobante {
    // The caller's arguments.
    QString TC;
    QString SucNroLetra;
    QString IdComplemento;
    GrillaTexto* GrillaTareas = nullptr;
    GrillaTexto* GrillaArticulos = nullptr;
    GrillaTexto* GrillaOtrosConceptos = nullptr;
    bool Compras = false;
    QString Proveedor;
    bool ConvertirMoneda = false;
    QString WhrTareas;
    QString CpteDestino;
    QString LetraDestino;
    bool esModificacion = false;
    QString WhrInsumos;

    // Settings read at entry ("SI" flags unless told otherwise).
    bool PidePrecioAPP = false;
    bool PideBultosAPP = false;
    bool NoConvertirBLaKG = false;
    bool FacturaNPPreparadas = false;
    bool PreciosFinales = false;
    bool DescargaStockRemitos = false;
    bool EntregaParcialRemito = true;  // yes/no text, true by default
    bool PideNroReparto = true;        // yes/no text, true by default
    // The loaded item quantities are negated (IdRepartoRM -98).
    bool Negar = false;
    // The destination's lines per page; 9999 when it has no print row.
    long LineasDestino = 9999;
    // The source type's system is purchases.
    bool SistemaCompras = false;
    QString Prefijo = QStringLiteral("V_");
    // The source's WHERE text and the row order.
    QString Clave;
    QString Orden = QStringLiteral(" ORDER BY ID ");

    // The source: header, item, task and other-concept lines.
    ado::Recordset rsCpte;
    ado::Recordset rsInsumos;
    ado::Recordset rsTareas;
    ado::Recordset rsObserv;

    // Row loops: the first source row fills the grid's empty row.
    bool PrimeraFila = true;
    // Items that passed the filters, against LineasDestino.
    long ContadorItems = 0;
    // The previous item was of another business unit and was dropped.
    bool OtraUnidad = false;
    // One article line's quantities.
    double CantAplicada = 0;
    double CantPendiente = 0;
    // What is still to deliver of each article on the source, shared out
    // over its lines in source order (key: the trimmed code in upper case).
    QHash<QString, double> PendienteArticulo;
    // The master row of the line's article, open from the master-data step
    // until the row ends; ArticuloEncontrado tells whether it holds one.
    ado::Recordset rsArticulo;
    bool ArticuloEncontrado = false;
    // The business-unit check found the line's article and left its row in
    // rsArticulo: the master-data step takes it instead of reading it again.
    bool ArticuloLeido = false;
    // The row the line's closing steps address: the row just filled, or the
    // earlier row a timber line was merged into (FilaFusionada true).
    long FilaDestino = 0;
    bool FilaFusionada = false;

    // Every step of the load and of its loops runs here: its errors go to
    // the program-wide error dialog as "AsignarDatosPresupuesto".
    std::optional<errores::Rutina> rutina;
    // An error was passed over (answer 5): the grids may lack part of the
    // document.
    bool ErrorPasado = false;

    // Runs one step; false once the load has been left.
    bool paso(const std::function<void()>& sentencias) { return rutina->paso(sentencias); }
    bool activa() const { return rutina->activa(); }
};
