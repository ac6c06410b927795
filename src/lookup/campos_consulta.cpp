/*
 * Finds a lookup's record in the definition file and turns its bar-separated columns into a comma
 * list for a SELECT. The scan stops at the first record that fits, builds the list, takes the
 * search column from it and only then adds the stock columns. Both results go back through
 * reference parameters, and the incoming column list survives when no record fits.
 */
#include "lookup/campos_consulta.h"

#include "lookup/lib_clscons3.h"
#include "lookup/mascara_consulta.h"

#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <QFile>

namespace {

bool Igual(const QString& a, const QString& b)
{
    return vb::StrComp(a, b, vb::vbTextCompare) == 0;
}

// The record's columns joined by ",", those of the article views qualified
// with the view's name.
QString ListaDeColumnas(const QString& tabla, const QString& columnas)
{
    QString campos = columnas;
    QString prefijo;
    if (Igual(tabla, QStringLiteral("STK_MA_ARTICULOS")))
        prefijo = QStringLiteral("STK_MA_ARTICULOS");
    else if (Igual(tabla, QStringLiteral("V_MA_ARTICULOS")))
        prefijo = QStringLiteral("V_MA_ARTICULOS");
    // The prefix is set in place of each bar, so the first column gets one only when the list
    // opens with a bar: "|A|B|" becomes "V_MA_ARTICULOS.A,V_MA_ARTICULOS.B". The closing bar goes
    // first, or a prefix with no column would be left at the end.
    if (!prefijo.isEmpty()) {
        campos = gFunciones->SinNulos(campos);
        if (campos.endsWith(QLatin1Char('|')))
            campos.chop(1);
        campos = vb::Trim(gFunciones->Reemplaza(campos, QStringLiteral("|"), QLatin1Char(',') + prefijo + QLatin1Char('.')));
    } else {
        campos = vb::Trim(gFunciones->Reemplaza(campos, QStringLiteral("|"), QStringLiteral(",")));
    }
    if (campos.startsWith(QLatin1Char(',')))
        campos.remove(0, 1);
    if (campos.endsWith(QLatin1Char(',')))
        campos.chop(1);
    return campos;
}

} // namespace

void LeeCamposConsulta(const QString& Tabla, QString& Campos, QString& CampoBusqueda, long)
{
    CampoBusqueda.clear();
    QFile archivo(archivos::BuscaSinMayusculas(gConsulta->gRutaMascaraConsultas));
    if (!gConsulta->gRutaMascaraConsultas.isEmpty() && archivo.exists()) {
        if (!archivo.open(QIODevice::ReadOnly))
            vb::Raise(75, {}, QStringLiteral("LeeCamposConsulta"));
        const QString buscada = vb::Trim(Tabla);
        const bool deStock = Igual(Tabla, QStringLiteral("STK_MA_ARTICULOS"));
        MascaraConsulta registro;
        for (qint64 r = 1; LeeMascaraConsulta(archivo, r, registro); ++r) {
            // Filler characters 0 and 255 are taken out before the trim, as they would spoil the
            // name comparison.
            const QString tabla = vb::Trim(gFunciones->QuitaCaracteres(registro.Tabla, {QString(QChar(0)), QString(QChar(0xFF))}));
            const bool propia = Igual(tabla, buscada);
            // File order decides: an article record met first is borrowed even if a
            // STK_MA_ARTICULOS record follows.
            const bool prestada = !propia && deStock && Igual(tabla, QStringLiteral("V_MA_ARTICULOS"));
            if (!propia && !prestada)
                continue;
            // The requested name is passed, so borrowed columns are qualified with
            // STK_MA_ARTICULOS.
            Campos = ListaDeColumnas(Tabla, registro.Campos);
            // A list of one column searches that column; a blank list none.
            const qsizetype coma = Campos.indexOf(QLatin1Char(','));
            CampoBusqueda = coma < 0 ? vb::Trim(Campos) : Campos.left(coma);
            if (prestada)
                Campos += gMostrarStockEnConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido") : QStringLiteral(",Deposito");
            break;
        }
        archivo.close();
    }
    if (vb::Trim(Campos).isEmpty())
        Campos = QStringLiteral("*");
}
