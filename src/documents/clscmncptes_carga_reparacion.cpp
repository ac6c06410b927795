// ClsCmnCptes: the repairs of an order of branch 9999 before the loader
// reads it. Its item lines get the article's internal tax when they lack
// it, a gross price where the net one stands in both amount columns, and a
// quantity to invoice no larger than the prepared one. Each update runs at
// once, one by one, as the lines are walked.

#include "documents/clscmncptes.h"

#include "common/existe_articulo.h"
#include "data/db_dll.h"
#include "documents/carga_comprobante.h"
#include "documents/clscmncptes_interno.h"
#include "documents/numeracion.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

using cptes::Campo;
using cptes::Igual;

// A column's stored value: Null makes every comparison of the repairs false.
vb::Variant Valor(const ado::Recordset& rs, const char* campo)
{
    return rs[campo].Value();
}

bool EsNulo(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty();
}

// Runs one repair; a failure is shown with the first error's description and
// the walk goes on.
void Ejecuta(QString sql)
{
    gDB->gCnn.Errors().Clear();
    long afectados = 0;
    gDB->EjecutaConsultaSQL(sql, afectados);
    const ado::Errors& errores = gDB->gCnn.Errors();
    if (errores.Count() > 0)
        vb::MsgBox(errores.Item(0).Description, vb::vbOKOnly);
}

QString Numero(const vb::Variant& valor)
{
    return gDB->SQLValue(valor, QStringLiteral("@")).toString();
}

} // namespace

void ClsCmnCptes::ReparaPedido9999(CargaComprobante& c)
{
    if (c.SucNroLetra.left(4) != QLatin1String("9999") || !Igual(c.TC, "NP"))
        return;
    ado::Recordset rsCabecera;
    ado::Recordset rsLineas;
    ado::Recordset rsArticulo;
    ado::Recordset rsPreparado;
    c.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM ") + c.Prefijo + QStringLiteral("MV_CPTE  ") + c.Clave +
                      QStringLiteral(" ORDER BY ID ");
        gDB->AbrirRecordset(sql, rsCabecera);
    });
    c.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM ") + c.Prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + c.Clave;
        gDB->AbrirRecordset(sql, rsLineas);
    });
    bool hayLineas = false;
    c.paso([&] { hayLineas = ado::HayFila(rsLineas); });
    QString letra;
    c.paso([&] {
        if (ado::HayFila(rsCabecera))
            letra = ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")),
                                            Campo(rsCabecera, QStringLiteral("CondicionIva")).toString());
    });

    bool fin = !hayLineas;
    while (!fin && c.activa()) {
        QString id;
        bool encontrado = false;
        c.paso([&] { id = Numero(Valor(rsLineas, "id")); });
        c.paso([&] {
            // Article codes are kept as typed: the trimmed code is what the
            // lookup finds.
            QString codigo = vb::Trim(Campo(rsLineas, QStringLiteral("IdArticulo")).toString());
            bool exacto = true;
            QString descripcion, unidad, lote;
            double cantidad = 0;
            vb::Moneda importe;
            qint16 modo = 0;
            encontrado = ExisteArticulo(codigo, rsArticulo, true, exacto, descripcion, {}, unidad, {}, cantidad,
                                        importe, lote, c.TC, modo);
        });
        // Internal tax the line lacks.
        c.paso([&] {
            if (!encontrado)
                return;
            const vb::Variant deArticulo = Valor(rsArticulo, "Impuestos");
            const vb::Variant deLinea = Valor(rsLineas, "Impuestos");
            if (EsNulo(deArticulo) || EsNulo(deLinea))
                return;
            if (gFunciones->ValorDoble(deArticulo) > 0 && gFunciones->ValorDoble(deLinea) == 0)
                Ejecuta(QStringLiteral("update v_mv_cpteinsumos set impuestos = ") + Numero(deArticulo) +
                        QStringLiteral(" where id = ") + id);
        });
        // A net price standing in both amount columns becomes the gross one.
        // A line whose article is not found is left alone: its exemption
        // cannot be known.
        c.paso([&] {
            if (!c.PreciosFinales || !encontrado)
                return;
            const vb::Variant exento = Valor(rsArticulo, "Exento");
            if (EsNulo(exento) || vb::CBool(exento))
                return;
            if (letra.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
                return;
            const vb::Variant neto = Valor(rsLineas, "Importe_S_IVA");
            const vb::Variant importe = Valor(rsLineas, "Importe");
            if (EsNulo(neto) || EsNulo(importe) || gFunciones->ValorMoneda(neto) != gFunciones->ValorMoneda(importe))
                return;
            const double alicuota = gFunciones->ValorDoble(Campo(rsLineas, QStringLiteral("AlicIVA")));
            const double cantidad = gFunciones->ValorDoble(Campo(rsLineas, QStringLiteral("Cantidad")));
            const double bruto = gFunciones->ValorMoneda(neto).toDouble() * (1 + alicuota / 100);
            Ejecuta(QStringLiteral("update v_mv_cpteinsumos set IMPORTE = ") + Numero(vb::Variant(bruto)) +
                    QStringLiteral(", TOTAL = ") + Numero(vb::Variant(bruto * cantidad)) +
                    QStringLiteral(" where id = ") + id);
        });
        // The quantity to invoice is never more than the prepared one.
        c.paso([&] {
            if (!c.FacturaNPPreparadas || c.esModificacion)
                return;
            const QString tcLinea = Campo(rsLineas, QStringLiteral("TC")).toString();
            if (!Igual(vb::Trim(tcLinea), "NP"))
                return;
            QString sql = QStringLiteral("select * from MV_PREPARACION_DETALLES ") + QStringLiteral(" where tc = '") +
                          gFunciones->TextoSQL(tcLinea) + QStringLiteral("' and idcomprobante = '") +
                          gFunciones->TextoSQL(Campo(rsLineas, QStringLiteral("IdComprobante")).toString()) +
                          QStringLiteral("' and idarticulo = '") +
                          gFunciones->TextoSQL(Campo(rsLineas, QStringLiteral("IdArticulo")).toString()) +
                          QStringLiteral("'");
            gDB->AbrirRecordset(sql, rsPreparado);
            if (!ado::HayFila(rsPreparado))
                return;
            const vb::Variant preparado = Valor(rsPreparado, "Cantidadpreparada");
            const vb::Variant aFacturar = Valor(rsLineas, "CANTIDADAFACTURAR");
            if (EsNulo(preparado) || EsNulo(aFacturar))
                return;
            if (gFunciones->ValorDoble(preparado) < gFunciones->ValorDoble(aFacturar))
                Ejecuta(QStringLiteral("update v_mv_cpteinsumos set cantidadafacturar = ") + Numero(preparado) +
                        QStringLiteral(" where id = ") + id);
        });
        c.paso([&] { rsLineas.MoveNext(); });
        c.paso([&] { fin = rsLineas.EOF_(); });
    }
    gDB->CierraRecordset(rsPreparado);
    gDB->CierraRecordset(rsArticulo);
    gDB->CierraRecordset(rsLineas);
    gDB->CierraRecordset(rsCabecera);
}
