#pragma once
// Ticks documents of the pool listed in the load guide's first list, as the
// operator does before a save.

#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <QStringList>

#include <climits>

// Up to `cuantos` whole documents, one every `paso` rows from the first
// (partial deliveries and orders left out: a save hands them otherwise), and
// the counters recounted; how many it ticked.
inline long MarcaDelPozo(frmReparto& v, long cuantos, long paso = 1)
{
    auto filas = v.ListView1->ListItems();
    long marcadas = 0;
    for (long i = 1; i <= filas.Count() && marcadas < cuantos; i += paso) {
        ElementoLista fila = filas(i);
        if (frmReparto::EsFilaParcial(fila, v.ListView1)
            || fila.SubItems(1).trimmed().compare(QLatin1String("NP"), Qt::CaseInsensitive) == 0)
            continue;
        fila.setChecked(true);
        ++marcadas;
    }
    v.ObtenerSeleccionados(v.ListView1);
    return marcadas;
}

// The rows of the pool that `marca` picks ticked, at most `cuantos` from the
// first, and every other row unticked; how many it ticked. Recounting is the
// caller's.
template <class Predicado>
inline long MarcaLasFilas(frmReparto& v, Predicado marca, long cuantos = LONG_MAX)
{
    auto filas = v.ListView1->ListItems();
    long marcadas = 0;
    for (long i = 1; i <= filas.Count(); ++i) {
        ElementoLista fila = filas(i);
        const bool esta = marcadas < cuantos && marca(fila);
        fila.setChecked(esta);
        marcadas += esta ? 1 : 0;
    }
    return marcadas;
}

// NUEVO, the pool loaded with "Cargar Comprobantes", and exactly the rows of
// `documentos` ("TC id" each) ticked, the others unticked; how many it
// ticked.
inline long MarcaEnElPozoNuevo(frmReparto& v, const QStringList& documentos)
{
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    v.CmdCargarCptes->click();
    const long marcadas = MarcaLasFilas(v, [&](const ElementoLista& fila) {
        return documentos.contains(fila.SubItems(1).trimmed() + QLatin1Char(' ') + fila.SubItems(2).trimmed());
    });
    v.ObtenerSeleccionados(v.ListView1);
    return marcadas;
}
