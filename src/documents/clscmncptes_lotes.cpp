// The lot, serial and position lists that a grid cell carries: "|" and then
// every entry closed by "|". Readers also take a list without its leading
// "|". Text after the last "|" (an open last entry) is never written by the
// program; each reader below says what it does with it, and none reads past
// the end of the text.

#include "documents/clscmncptes.h"

#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <functional>

namespace {

const QString kBarra = QStringLiteral("|");

// Character 255: joins a lot and a serial in one entry, or closes an entry.
QString Caracter255()
{
    return QString(QChar(0x00FF));
}

// What every reader does first: the text trimmed and without one leading "|".
QString Prepara(const QString& lista)
{
    QString t = vb::Trim(lista);
    if (t.startsWith(u'|'))
        t.remove(0, 1);
    return t;
}

long PosicionBarra(const QString& t)
{
    return vb::InStr(1, t, kBarra, vb::vbTextCompare);
}

// Walks the entries closed by "|" of a prepared text, in order, handing each
// (untrimmed) to `entrada`; stops when `entrada` answers false, when the rest
// after a "|" is blank, or at an open last entry. Whether the walk ended on an
// answer of false.
bool RecorreEntradas(QString t, const std::function<bool(const QString&)>& entrada)
{
    long p = PosicionBarra(t);
    while (p > 0) {
        if (!entrada(vb::Left(t, p - 1)))
            return true;
        t = vb::Mid(t, p + 1);
        if (vb::Trim(t).isEmpty())
            break;
        p = PosicionBarra(t);
    }
    return false;
}

bool Iguales(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The error trap of the list members: the data layer's error dialog under the
// member's label.
errores::Rutina RutinaListas(const QString& etiqueta)
{
    return errores::Rutina([etiqueta](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, etiqueta);
    });
}

const QString kEtiquetaDescompone = QStringLiteral("Cuenta_Series_Y_Lotes%");
const QString kEtiquetaCuenta = QStringLiteral("Cuenta_Series_Lotes");

// Element `i` of a decoded list; a subscript error past its upper bound, as
// an array read would raise.
const QString& Elemento(const QStringList& arreglo, qsizetype i)
{
    if (i < 0 || i >= arreglo.size())
        vb::Raise(vb::errores::FueraDeRango);
    return arreglo[i];
}

} // namespace

QString ClsCmnCptes::StrSerieLote(const QString& Serie_Lote) const
{
    QString resultado;
    errores::Rutina r = RutinaListas(kEtiquetaDescompone);
    r.paso([&] {
        QStringList tomadas;
        RecorreEntradas(Prepara(Serie_Lote), [&](const QString& entrada) {
            const QString e = vb::Trim(entrada);
            if (!e.isEmpty() && !tomadas.contains(e, Qt::CaseInsensitive)) {
                tomadas << e;
                resultado += QLatin1Char(' ') + e;
            }
            return true;
        });
    });
    return resultado;
}

void ClsCmnCptes::DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo) const
{
    arreglo = QStringList{QString()};
    errores::Rutina r = RutinaListas(kEtiquetaDescompone);
    r.paso([&] {
        QString t = Prepara(Serie_Lote);
        if (PosicionBarra(t) > 0) {
            // An open last entry becomes an entry.
            if (vb::Len(t) > 1 && !t.endsWith(u'|'))
                t += kBarra;
            RecorreEntradas(t, [&](const QString& entrada) {
                arreglo.last() = vb::Trim(entrada);
                arreglo << QString();
                return true;
            });
        } else if (!t.isEmpty()) {
            arreglo.last() = vb::Trim(t);
            arreglo << QString();
        }
    });
}

void ClsCmnCptes::DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                                 QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                                 QStringList& ArrLote) const
{
    ArrPosiciones = QStringList{QString()};
    ArrCantidades = QStringList{QString()};
    ArrLote = QStringList{QString()};
    errores::Rutina r = RutinaListas(kEtiquetaDescompone);
    r.paso([&] {
        const QString t = Prepara(Posicion_Lote);
        if (PosicionBarra(t) == 0)
            return;
        // No closing "|" is supplied here: an open last entry is left out.
        RecorreEntradas(t, [&](const QString& entrada) {
            ArrPosiciones.last() = vb::Trim(entrada);
            ArrPosiciones << QString();
            return true;
        });
        for (qsizetype i = 0; i + 1 < ArrPosiciones.size(); ++i) {
            const QString entrada = ArrPosiciones[i];
            const long asterisco = vb::InStr(entrada, QStringLiteral("*"));
            // An entry without "*" is a position with no quantity.
            if (asterisco > 0) {
                ArrCantidades.last() = vb::Mid(entrada, asterisco + 1);
                ArrPosiciones[i] = vb::Left(entrada, asterisco - 1);
            }
            ArrCantidades << QString();
        }
    });
    r.paso([&] { DescomponeSerieLote(PIPELotes, ArrLote); });
}

long ClsCmnCptes::Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar) const
{
    long cuenta = 0;
    QStringList series;
    QStringList lotes;
    errores::Rutina r = RutinaListas(kEtiquetaCuenta);
    r.paso([&] {
        DescomponeSerieLote(PipeSeries, series);
        DescomponeSerieLote(PIPELotes, lotes);
        // Serials, when given, decide alone; otherwise the lots do.
        if (!PipeSeries.isEmpty())
            lotes = QStringList(series.size(), QString());
        else if (!PIPELotes.isEmpty())
            series = QStringList(lotes.size(), QString());
    });
    r.paso([&] {
        if (SinConsolidar) {
            cuenta = long(series.size() - 1);
            return;
        }
        QStringList claves;
        for (qsizetype i = 0; i < series.size(); ++i) {
            const QString clave = vb::Trim(series[i]) + kBarra + vb::Trim(Elemento(lotes, i));
            if (gFunciones->QuitaCaracteres(clave, kBarra).isEmpty())
                continue;
            if (!claves.contains(clave, Qt::CaseInsensitive))
                claves << clave;
        }
        cuenta = long(claves.size());
    });
    return cuenta;
}

QString ClsCmnCptes::ExtraeSerieLoteConValor(QString& Serie, QString& Lote) const
{
    Lote = gFunciones->QuitaCaracteres(Lote, Caracter255());
    Serie = gFunciones->QuitaCaracteres(Serie, Caracter255());
    QStringList cantidades;
    QStringList lotes;
    DescomponeSerieLote(Serie, cantidades);
    DescomponeSerieLote(Lote, lotes);
    for (qsizetype i = 0; i < cantidades.size(); ++i)
        if (gFunciones->ValorMoneda(vb::Trim(cantidades[i])) > vb::Moneda(0))
            return Elemento(lotes, i);
    return {};
}

QString ClsCmnCptes::ExtraeSerieLote(const QString& Serie_Lote, qint16 QuePosicion) const
{
    QString t = Prepara(Serie_Lote);
    // A single entry without any "|" is entry 1.
    if (!t.isEmpty() && PosicionBarra(t) == 0)
        t += kBarra;
    QString resultado;
    long posicion = 1;
    RecorreEntradas(t, [&](const QString& entrada) {
        if (posicion == QuePosicion) {
            resultado = entrada;
            return false;
        }
        ++posicion;
        return true;
    });
    return resultado;
}

long ClsCmnCptes::Cantidad_Series_Lotes(const QString& Pipes) const
{
    long cantidad = 0;
    errores::Rutina r = RutinaListas(kEtiquetaCuenta);
    r.paso([&] {
        if (Pipes.isEmpty())
            return;
        QStringList arreglo;
        DescomponeSerieLote(Pipes, arreglo);
        cantidad = long(arreglo.size() - 1);
    });
    return cantidad;
}

QString ClsCmnCptes::InsertaCHR255(const QString& iPipe) const
{
    return kBarra + vb::Replace(vb::Mid(iPipe, 2), kBarra, Caracter255() + kBarra, 1, -1, vb::vbTextCompare);
}

long ClsCmnCptes::Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote) const
{
    long posicion = 0;
    errores::Rutina r = RutinaListas(kEtiquetaCuenta);
    r.paso([&] {
        const QString t = Prepara(PipeSeriesLotes);
        if (PosicionBarra(t) == 0)
            return;
        const QString buscada = vb::Trim(QueSerieLote);
        posicion = 1;
        // Not found: one past the last entry. An open last entry is not an
        // entry and ends the walk.
        RecorreEntradas(t, [&](const QString& entrada) {
            if (Iguales(vb::Trim(entrada), buscada))
                return false;
            ++posicion;
            return true;
        });
    });
    return posicion;
}
