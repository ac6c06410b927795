// The stock module's movement numbering, lots with stock and components.

#include "documents/stock_insumos.h"

#include "data/db_dll.h"
#include "documents/numeracion.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <optional>

namespace {

// The name is captured by value because the handler is kept inside the returned Rutina and runs
// after this call has ended.
errores::Rutina RutinaConDialogo(const QString& nombre)
{
    return errores::Rutina(
        [nombre](const vb::ErrorVB& e) { return int(gDB->TratamientoErrores(e, std::nullopt, nombre)); });
}

QString TextoFijo(const QString& texto, int ancho)
{
    return gFunciones->LargoFijo(texto, ancho);
}

// Whether the text is one literal between apostrophes, every inner
// apostrophe doubled.
bool EsLiteralCitado(const QString& texto)
{
    // The size test comes first because a lone apostrophe both starts and ends with one.
    if (texto.size() < 2 || !texto.startsWith(u'\'') || !texto.endsWith(u'\''))
        return false;
    // Removing the doubled pairs must leave no apostrophe: 'O''Neil' leaves ONeil and passes,
    // while 'O'Neil' keeps one inside and fails.
    const QString interior = texto.mid(1, texto.size() - 2);
    return !QString(interior).remove(QStringLiteral("''")).contains(u'\'');
}

} // namespace

void ItemCodigoCantidad::FijaCodigo(const QString& texto)
{
    Codigo = TextoFijo(texto, kAnchoCodigo);
}

void ItemCodigoCantidad::FijaUnidad(const QString& texto)
{
    Unidad = TextoFijo(texto, kAnchoUnidad);
}

// Recognises what is already prepared, so a quoted literal such as '   1' is not quoted a second
// time. NULL in any case comes back in capitals and without apostrophes; the rest is cut to width
// 4 and quoted by SQLValue.
QString LiteralDeposito(const QString& IdDeposito)
{
    const QString deposito = IdDeposito.trimmed();
    if (EsLiteralCitado(deposito))
        return deposito;
    if (deposito.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    return gDB->SQLValue(gFunciones->TextoSQL(deposito, 4)).toString();
}

QString AsignarNumeroComprobante(const QString& TC, QString& Sucursal, const QString& Letra, QString* Motivo)
{
    auto r = RutinaConDialogo(QStringLiteral("AsignarNumeroComprobante"));
    QString clave;
    QString motivo;
    r.paso([&] {
        // A copy, so whatever the call does to the letter stays here; Sucursal goes in as the
        // caller's own variable.
        QString letra = Letra;
        clave = ClaveDelTalonario(TC, Sucursal, letra, QStringLiteral("V_MV_STOCK"), motivo, gUnidadNegocio);
    });
    // After an error that ended the routine, Motivo is left as it was and no box is shown, since
    // the error has already gone to the dialog.
    if (!r.activa())
        return QString();
    if (clave.isEmpty()) {
        if (Motivo)
            *Motivo = motivo;
        else
            vb::MsgBox(motivo, vb::vbExclamation, QStringLiteral("Aviso al operador"));
    }
    return clave;
}

// Walks the lots by number and takes from each until Cantidad is reached. For 10 with lots of 4, 3
// and 5 the shares are 4, 3 and 3. With only the lots of 4 and 3 the list is 4, 3, an empty
// element and a last one of 3 without lot.
bool ArticuloTieneLotes(QString IdArticulo, const QString& IdDeposito, std::vector<ItemCodigoCantidad>& Lotes,
                        double Cantidad)
{
    // The marker names no deposit to search by, so the answer comes before any query and before
    // Lotes is reset.
    if (IdDeposito.trimmed().compare(QLatin1String("ELDELGRID"), Qt::CaseInsensitive) == 0)
        return false;
    auto r = RutinaConDialogo(QStringLiteral("ArticuloTieneLotes"));
    bool hayLotes = false;
    ado::Recordset rs;
    r.paso([&] {
        // Rows holding only a serial (null NroLote) are left out, but a lot that is blank and not
        // null still passes.
        QString sql = QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '") +
                      gFunciones->TextoSQL(IdArticulo, 25) + QStringLiteral("' AND CANTIDAD > 0  AND IDDEPOSITO = ") +
                      LiteralDeposito(IdDeposito) + QStringLiteral(" and not nrolote is null ORDER BY NROLOTE");
        gDB->AbrirRecordset(sql, rs);
    });
    double tomado = 0;
    r.paso([&] {
        // The loop writes into the last element, so the list must start with one empty element.
        // This also clears what the caller had, even when no lot is found.
        Lotes.assign(1, ItemCodigoCantidad());
        hayLotes = ado::HayFila(rs);
    });
    if (hayLotes) {
        bool termina = false;
        while (!termina && r.activa() && !rs.EOF_()) {
            r.paso([&] {
                ItemCodigoCantidad& ultimo = Lotes.back();
                ultimo.FijaCodigo(gFunciones->ValorCampo(rs[QStringLiteral("NroLote")].Value()).toString());
                ultimo.FijaUnidad(QString());
                double c = gFunciones->ValorDoble(rs[QStringLiteral("CANTIDAD")].Value());
                // The comparison is strict: when a lot completes Cantidad exactly the walk goes
                // on, and a following lot is then listed with a share of 0. For 10 with lots of 4,
                // 6 and 5 the shares are 4, 6 and 0.
                if (tomado + c > Cantidad) {
                    c = Cantidad - tomado;
                    tomado += c;
                    ultimo.Cantidad = c;
                    termina = true;
                    return;
                }
                tomado += c;
                ultimo.Cantidad = c;
                // Added before knowing whether another row follows, so running out of lots leaves
                // an empty element at the end.
                Lotes.emplace_back();
            });
            if (!termina)
                r.paso([&] { rs.MoveNext(); });
        }
        // Added after the empty element, not into it, so readers must go past a blank entry to
        // find the uncovered rest.
        r.paso([&] {
            if (Cantidad > tomado) {
                ItemCodigoCantidad resto;
                resto.Cantidad = Cantidad - tomado;
                Lotes.push_back(resto);
            }
        });
    }
    gDB->CierraRecordset(rs);
    return hayLotes;
}

// Fills the list like ArticuloTieneLotes, writing into the last element and then appending an
// empty one: two components give three elements. With SoloVerifica only the presence of a row is
// tested and the list keeps its single empty element.
bool IdArticuloTieneInsumos(QString IdArticulo, std::vector<ItemCodigoCantidad>& Insumos, bool SoloVerifica)
{
    auto r = RutinaConDialogo(QStringLiteral("IdArticuloTieneInsumos"));
    bool tiene = false;
    ado::Recordset rs;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO = '") +
                      gFunciones->TextoSQL(IdArticulo.trimmed(), 25) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, rs);
    });
    r.paso([&] {
        Insumos.assign(1, ItemCodigoCantidad());
        tiene = ado::HayFila(rs);
    });
    if (tiene && !SoloVerifica) {
        // Testing r.activa() ends the walk when an error has ended the routine; otherwise the
        // recordset might not advance and the loop would not finish.
        while (r.activa() && !rs.EOF_()) {
            r.paso([&] {
                ItemCodigoCantidad& ultimo = Insumos.back();
                ultimo.FijaCodigo(gFunciones->ValorCampo(rs[QStringLiteral("IdArticuloInsumo")].Value()).toString());
                ultimo.FijaUnidad(gFunciones->ValorCampo(rs[QStringLiteral("IdUnidadInsumo")].Value()).toString());
                ultimo.Cantidad = gFunciones->ValorDoble(rs[QStringLiteral("Cantidad")].Value());
                Insumos.emplace_back();
            });
            r.paso([&] { rs.MoveNext(); });
        }
    }
    gDB->CierraRecordset(rs);
    return tiene;
}
