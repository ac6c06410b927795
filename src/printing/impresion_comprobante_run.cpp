/*
 * Defines ImprimirComprobante with a body that does nothing: it prints nothing and leaves the
 * caller's in/out variables as they were. The Q_UNUSED lines only keep the compiler from warning
 * about parameters that are not read.
 */
#include "printing/impresion_comprobante.h"

void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& ClaveReporte, QStringList& Orden, QString& Formula,
                         const QStringList& Formulas, int& Destino, bool SinNumero, const QString& Fecha,
                         const QString& Formulario, bool& EsAsiento, bool UnaCopia)
{
    Q_UNUSED(TC);
    Q_UNUSED(IdComprobante);
    Q_UNUSED(IdComplemento);
    Q_UNUSED(ClaveReporte);
    Q_UNUSED(Orden);
    Q_UNUSED(Formula);
    Q_UNUSED(Formulas);
    Q_UNUSED(Destino);
    Q_UNUSED(SinNumero);
    Q_UNUSED(Fecha);
    Q_UNUSED(Formulario);
    Q_UNUSED(EsAsiento);
    Q_UNUSED(UnaCopia);
}
