/*
 * Turns the current record of a picker statement into one list row. ArmaFila picks a column layout
 * from the mode's type, then fills the cells through Paso, each as a separate step of the caller's
 * error routine. Field values come through LectorCampos, which remembers where each field stands
 * after its first use, so a reader must not outlive its result set. Dates go through FormatoFecha,
 * and two layouts also ask gDB for a value that the record does not hold.
 */
#include "lookup/consulta_cptes_filas.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "platform/vb/format.h"
#include "platform/vb/locale.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDate>
#include <cmath>
#include <type_traits>

namespace consulta_cptes {

namespace {

// A date as "dd/mm/yy" or "dd/mm/yyyy hh:mm:ss" with the locale's
// separators, as vb::Format writes it; built directly for Date values, which
// every list row has, since a long list formats one or two per row.
QString FormatoFecha(const vb::Variant& valor, bool conHora)
{
    static const QString corta = FmtFecha();
    static const QString larga = QStringLiteral("dd/mm/yyyy hh:mm:ss");
    // Values that are not dates, and dates before the base day, take the general formatter; the
    // arithmetic below expects a serial of zero or more.
    if (valor.tipo() != vb::Variant::Tipo::Date || valor.toDate() < 0)
        return vb::Format(valor, conHora ? larga : corta);
    const double serie = valor.toDate();
    double dias = std::floor(serie);
    // The time is the fraction of the day: 0.75 gives 64800 seconds, 18:00:00. Rounding can reach
    // a full 86400, as 0.999999 does (86399.91), and the hour would then read 24; the test below
    // turns that into 00:00:00 of the next day.
    qint64 segundos = qRound64((serie - dias) * 86400.0);
    if (segundos >= 86400) {
        dias += 1;
        segundos -= 86400;
    }
    // Serial 0 is 30 December 1899, so 45000 comes out as 15 March 2023.
    const QDate fecha = QDate(1899, 12, 30).addDays(qint64(dias));
    const vb::Locale& l = vb::locale();
    const auto dos = [](QString& s, int n) {
        s.append(QLatin1Char(char('0' + n / 10)));
        s.append(QLatin1Char(char('0' + n % 10)));
    };
    QString texto;
    texto.reserve(19);
    dos(texto, fecha.day());
    texto.append(l.separadorFecha);
    dos(texto, fecha.month());
    texto.append(l.separadorFecha);
    if (conHora) {
        texto.append(QString::number(fecha.year()).rightJustified(4, QLatin1Char('0')));
        texto.append(QLatin1Char(' '));
        dos(texto, int(segundos / 3600));
        texto.append(l.separadorHora);
        dos(texto, int(segundos / 60 % 60));
        texto.append(l.separadorHora);
        dos(texto, int(segundos % 60));
    } else {
        dos(texto, fecha.year() % 100);
    }
    return texto;
}

QString Texto(LectorCampos& c, const char* campo)
{
    return c.Valor(campo).toString();
}

QString FechaCorta(LectorCampos& c, const char* campo)
{
    return FormatoFecha(c.Valor(campo), false);
}

// Runs one cell's step; the cell keeps what the step gave it. The step
// captures one pointer, so that a long list makes no allocation per cell.
template <class F>
void Paso(errores::Rutina& rutina, Fila& fila, int columna, F&& valor)
{
    struct Contexto {
        QString* destino;
        std::remove_reference_t<F>* valor;
    } contexto{&fila.celdas[columna - 1].texto, &valor};
    // The text is assigned only once the value is computed, so a step that raises leaves the cell
    // empty. contexto lives on this stack frame, so the step has to run before paso returns.
    rutina.paso([c = &contexto] { *c->destino = (*c->valor)(); });
}

} // namespace

vb::Variant LectorCampos::Valor(const char* campo)
{
    // The callers name their fields with literals: one slot per literal.
    int slot = 0;
    // Compares pointers, not letters, which is quick but needs names that live as long as the
    // reader. The same word at two addresses just takes two slots with the same index.
    while (slot < kCampos && nombres_[slot] && nombres_[slot] != campo)
        ++slot;
    // With all the slots taken, a further name is looked up by its text on every call.
    if (slot == kCampos)
        return gFunciones->ValorCampo(rs_.Fields(QString::fromLatin1(campo)).Value());
    if (!nombres_[slot]) {
        // The name is stored before the search, so if reading the columns raises, the index stays
        // negative and later calls go by name.
        nombres_[slot] = campo;
        const QString nombre = QString::fromLatin1(campo);
        const ado::Fields campos = rs_.Fields();
        for (long i = 0, n = campos.Count(); i < n; ++i) {
            if (campos.Item(i).Name().compare(nombre, Qt::CaseInsensitive) == 0) {
                indices_[slot] = int(i);
                break;
            }
        }
        // -1 records that the search ran and found nothing, so later rows do not repeat it.
        if (indices_[slot] == kSinBuscar)
            indices_[slot] = -1;
    }
    if (indices_[slot] < 0)
        return gFunciones->ValorCampo(rs_.Fields(QString::fromLatin1(campo)).Value());  // raises 3265
    return gFunciones->ValorCampo(rs_.Fields(long(indices_[slot])).Value());
}

Disposicion DisposicionDe(const QString& tc, bool transporte)
{
    // The transport flag counts only for RM; with another type the tests below decide.
    if (transporte && EsTipo(tc, {"RM"}))
        return Disposicion::Transporte;
    if (EsTipo(tc, {"T3"}))
        return Disposicion::T3;
    if (EsTipo(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"}))
        return Disposicion::Compras;
    if (EsTipo(tc, {"NCPE", "NDPR"}))
        return Disposicion::Asientos;
    if (EsTipo(tc, {"PR"}))
        return Disposicion::Presupuestos;
    if (EsTipo(tc, {"OC"}))
        return Disposicion::OrdenesCompra;
    return Disposicion::General;
}

bool ArmaFila(LectorCampos& rs, const Modo& modo, errores::Rutina& rutina, Fila& fila)
{
    const Disposicion disposicion = DisposicionDe(modo.tc, modo.transporte);
    // Clearing the row lets a caller reuse one Fila for many records without texts or marks of the
    // last one showing through.
    fila = {};
    fila.celdas.resize(disposicion == Disposicion::Transporte ? 5 : 6);
    const auto paso = [&](int columna, auto&& valor) { Paso(rutina, fila, columna, valor); };

    switch (disposicion) {
    case Disposicion::Transporte:
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        paso(3, [&] { return Texto(rs, "IdComplemento"); });
        paso(4, [&] { return FechaCorta(rs, "fecha"); });
        paso(5, [&] { return Texto(rs, "CuentaProveedor"); });
        break;
    case Disposicion::T3:
        paso(1, [&] { return Texto(rs, "id"); });
        paso(2, [&] { return FechaCorta(rs, "fecha"); });
        paso(3, [&] { return Texto(rs, "IdComprobante"); });
        paso(4, [&] { return Texto(rs, "IdComplemento"); });
        paso(5, [&] { return Texto(rs, "FECHAENVIADO"); });
        paso(6, [&] { return Texto(rs, "FECHARECIBIDO"); });
        break;
    case Disposicion::Compras:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        paso(3, [&] { return Texto(rs, "Cuenta"); });
        paso(4, [&] { return Texto(rs, "Nombre"); });
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    case Disposicion::Asientos:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "Sucursal") + Texto(rs, "Numero") + Texto(rs, "Letra"); });
        paso(3, [&] { return Texto(rs, "Cuenta"); });
        // The name is fetched by account code with a DatosTabla call of its own for each row,
        // which a long list multiplies.
        paso(4, [&] {
            return gDB->DatosTabla(QStringLiteral("VT_PROVEEDORES"), Texto(rs, "Cuenta"),
                                   QStringLiteral("RAZON_SOCIAL"), QStringLiteral("Codigo"), 8, {}, true, false)
                .toString();
        });
        paso(5, [&] { return Texto(rs, "Detalle"); });
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    case Disposicion::Presupuestos:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        paso(3, [&] { return Texto(rs, "Nombre"); });
        paso(5, [&] { return Texto(rs, "comentarios"); });
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    case Disposicion::OrdenesCompra:
        paso(1, [&] { return FechaCorta(rs, "fecha"); });
        paso(2, [&] { return Texto(rs, "Cuenta") + QStringLiteral(" ") + Texto(rs, "Nombre"); });
        paso(3, [&] { return Texto(rs, "IdComprobante"); });
        paso(4, [&] { return Texto(rs, "Importe"); });
        paso(5, [&] { return Texto(rs, "comentarios"); });
        paso(6, [&] {
            // The first reception report made from the order.
            const QString condicion = QStringLiteral(" TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN ='")
                                      + gFunciones->TextoSQL(Texto(rs, "IdComprobante")) + QStringLiteral("'");
            return gDB->DatosTabla(QStringLiteral("v_mv_stock"), QStringLiteral("OC"), QStringLiteral("idcomprobante"),
                                   QStringLiteral("TC_origen"), 8, condicion, true, false)
                .toString();
        });
        break;
    case Disposicion::General: {
        // Only prepared orders are pending delivery; a statement without the
        // preparation date lets the row through.
        if (modo.pendiente && EsTipo(modo.tc, {"NP"})) {
            bool saltar = false;
            // saltar is set only if the fields it needs could be read: TC "NP" with a blank
            // FechaPreparacion drops the row, while another TC or a filled date keeps it.
            rutina.paso([&] {
                saltar = Texto(rs, "TC").compare(QStringLiteral("NP"), Qt::CaseInsensitive) == 0
                         && rs.Valor("FechaPreparacion").toString().trimmed().isEmpty();
            });
            if (saltar || !rutina.activa())
                return false;
        }
        paso(1, [&] {
            QString grabacion;
            // A statement without FechaHora_Grabacion raises 3265, which here only means that the
            // plain date is shown; other errors go on to the routine.
            try {
                grabacion = Texto(rs, "FechaHora_Grabacion");
            } catch (const vb::ErrorVB& e) {
                if (e.Number != 3265)
                    throw;
            }
            if (!grabacion.trimmed().isEmpty())
                return FormatoFecha(rs.Valor("FechaHora_Grabacion"), true);
            return FechaCorta(rs, "fecha");
        });
        paso(2, [&] { return Texto(rs, "IdComprobante"); });
        // Other types leave column 3 empty, so that Nombre stays in column 4.
        if (EsTipo(modo.tc, {"OT", "FC", "NP"}))
            paso(3, [&] { return Texto(rs, "IdComplemento"); });
        paso(4, [&] { return Texto(rs, "Nombre"); });
        if (EsTipo(modo.tc, {"NP", "FC", "RM"})) {
            paso(5, [&] {
                QString comentario;
                try {
                    comentario = Texto(rs, "comentarios");
                } catch (const vb::ErrorVB& e) {
                    if (e.Number != 3265)
                        throw;
                }
                // If Observaciones is missing too, its 3265 reaches the routine and the cell stays
                // empty.
                return comentario.isEmpty() ? Texto(rs, "Observaciones") : comentario;
            });
            if (EsTipo(modo.tc, {"NP", "FC"})) {
                // Index 4 is column 5. The mark is set outside the step, so it holds even when the
                // text could not be read; RM rows get the text without the mark.
                fila.celdas[4].negrita = true;
                fila.celdas[4].color = kColorComentario;
            }
        }
        paso(6, [&] { return Texto(rs, "Importe"); });
        break;
    }
    }
    // A step may have left the routine halfway, and then the partly filled row must not be used.
    return rutina.activa();
}

} // namespace consulta_cptes
