#include "common/existe_articulo.h"

#include "common/etiqueta_balanza.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vb/texto.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <array>

ProgramasArticulo ProgramasExisteArticuloPorDefecto()
{
    return {{QStringLiteral("ARTICULOS"), QStringLiteral("ARTICULOSRAPIDO")},
            {QStringLiteral("VENTAS"), QStringLiteral("VENTAS2"), QStringLiteral("VENTASMOSTRADOR"),
             QStringLiteral("FACTURACIONAUTOMATICA")}};
}

ProgramasArticulo& ProgramasExisteArticulo()
{
    static ProgramasArticulo programas = ProgramasExisteArticuloPorDefecto();
    return programas;
}

namespace {

bool EsNumerico(const QString& texto)
{
    return vb::IsNumeric(vb::Variant(texto));
}

// The code made fit to stand between the apostrophes of the lookups.
QString CodigoSQL(const QString& codigo)
{
    return gFunciones->TextoSQL(codigo, 25);
}

const QString kPorId = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE idarticulo =  '");
const QString kPorCodigoBarra =
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE codigobarra =  '");
const QString kCadenaPorId = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = '");

// Rows 4 to 10 of the search chain; row 3 is the id, or the main barcode
// again when the exact search ran first.
const std::array<QString, 7> kCadena{
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE codigobarra =  '"),
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS "
                   "WHERE CODIGOBARRADUN = '"),
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB1,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS "
                   "WHERE CODIGOBARRA1 = '"),
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB2,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS "
                   "WHERE CODIGOBARRA2 = '"),
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB3,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS "
                   "WHERE CODIGOBARRA3 = '"),
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB4,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS "
                   "WHERE CODIGOBARRA4 = '"),
    kCadenaPorId,
};

const QString kPorListaProveedor =
    QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS WHERE "
                   "IDARTICULOPROVEEDOR = '");
const QString kArticuloDeLista =
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE idarticulo = '");
const QString kPorProveedor =
    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = '");

// The supplier's code on the article. The account, and the code in the
// plain retry, are typed by the operator: their apostrophes are doubled.
QString ConsultaProveedor(const QString& codigo, const QString& cuenta)
{
    return kPorProveedor + codigo + QStringLiteral("' and CuentaProveedor = '")
        + gFunciones->TextoSQL(vb::Trim(cuenta)) + QStringLiteral("'");
}

// A column read as text with no Null test: a Null raises.
QString Texto(const ado::Recordset& rs, const char* columna)
{
    return rs[columna].Value().toString();
}

} // namespace

bool ExisteArticulo(QString& Codigo, ado::Recordset& RsArticulo, bool SoloLectura,
                    bool& BuscaExactoPrimero, QString& Descripcion, const QString& CuentaProveedor,
                    QString& UdBase, const QString& IdLista, double& Cantidad, vb::Moneda& Importe,
                    QString& Lote, const QString& TipoComprobante, qint16& ModoAviso)
{
    if (vb::Trim(Codigo).isEmpty())
        return false;

    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("ExisteArticulo"));
    });
    bool EsEtiqueta = true;
    qint16 Signo = 1;
    bool Existe = false;
    UdBase.clear();
    if (vb::Len(Codigo) <= 3)
        BuscaExactoPrimero = false;

    const ProgramasArticulo& programas = ProgramasExisteArticulo();
    const bool mantenimiento = CorreEnPrograma(programas.mantenimientoArticulos);
    const long cursor = SoloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic;
    const long bloqueo = SoloLectura ? ado::adLockReadOnly : ado::adLockOptimistic;

    // Runs one query into RsArticulo; true when it gave a row.
    auto abre = [&](QString sql) {
        gDB->AbrirRecordset(sql, RsArticulo, nullptr, cursor, bloqueo, -1, true);
        const bool encuentra = ado::HayFila(RsArticulo);
        if (encuentra)
            UdBase = gFunciones->ValorCampo(RsArticulo["UdBase"].Value()).toString();
        return encuentra;
    };

    // Quantity prefix: "5*code".
    rutina.paso([&] {
        const long asterisco = vb::InStr(Codigo, QStringLiteral("*"));
        if (asterisco == 0 || vb::Len(Codigo) < 3 || mantenimiento)
            return;
        // Read as every typed quantity is, kept to an amount's four
        // decimals: "1.5*code" is no quantity, never 15.
        Cantidad = vb::LeeImporteTecleado(vb::Left(Codigo, asterisco - 1)).value_or(vb::Moneda()).toDouble();
        if (Cantidad != 0) {
            Codigo = vb::Trim(vb::Mid(Codigo, asterisco + 1));
            EsEtiqueta = false;
        }
    });

    // Lot prefix: "12A345", or "A345" for no lot.
    rutina.paso([&] {
        if (!(gAsignacionAutomaticaDeLoteING || gAsignacionAutomaticaDeLoteINGOP) || vb::Len(Codigo) < 3
            || mantenimiento)
            return;
        const long a = vb::InStr(1, Codigo, QStringLiteral("A"), vb::vbTextCompare);
        if (a == 0)
            return;
        const QString antes = vb::Left(Codigo, a - 1);
        const QString despues = vb::Mid(Codigo, a + 1);
        if (EsNumerico(antes) && EsNumerico(despues)) {
            Lote = vb::Trim(antes);
            Codigo = vb::Trim(despues);
        } else if (a == 1 && EsNumerico(despues)) {
            Lote.clear();
            Codigo = vb::Trim(despues);
        }
    });

    bool hecho = false;  // the exact search found it
    if (BuscaExactoPrimero) {
        for (const QString& consulta : {kPorId, kPorCodigoBarra}) {
            rutina.paso([&] {
                if (hecho || !abre(consulta + CodigoSQL(Codigo) + QStringLiteral("'")))
                    return;
                hecho = true;
                Existe = true;
                EsEtiqueta = false;
                Codigo = Texto(RsArticulo, "IdArticulo");
            });
        }
    }

    if (!hecho) {
        rutina.paso([&] { DecodificaEtiquetaBalanza(Codigo, EsEtiqueta, Signo, Cantidad, Importe); });

        // Stops at the first query that finds.
        auto busca = [&](const QString& consulta) {
            rutina.paso([&] {
                if (Existe || !abre(consulta + CodigoSQL(Codigo) + QStringLiteral("'")))
                    return;
                Existe = true;
                Codigo = Texto(RsArticulo, "IdArticulo");
            });
        };
        busca(BuscaExactoPrimero ? kPorCodigoBarra : kCadenaPorId);
        for (const QString& consulta : kCadena)
            busca(consulta);

        if (!Existe && !vb::Trim(CuentaProveedor).isEmpty()) {
            bool encontrado = false;
            bool directa = true;
            if (!vb::Trim(IdLista).isEmpty()) {
                bool enLista = false;
                rutina.paso([&] {
                    enLista = abre(kPorListaProveedor + CodigoSQL(Codigo)
                                   + QStringLiteral("' and IDLISTA = '")
                                   + gFunciones->TextoSQL(vb::Trim(IdLista), 4)
                                   + QStringLiteral("' AND TIPOLISTA = 'C'"));
                });
                if (enLista) {
                    directa = false;
                    rutina.paso([&] { Codigo = Texto(RsArticulo, "IDARTICULO"); });
                    rutina.paso([&] {
                        encontrado = abre(kArticuloDeLista + CodigoSQL(Codigo) + QStringLiteral("'"));
                    });
                }
            }
            if (directa)
                rutina.paso([&] { encontrado = abre(ConsultaProveedor(CodigoSQL(Codigo), CuentaProveedor)); });
            if (encontrado) {
                rutina.paso([&] {
                    Existe = true;
                    Codigo = Texto(RsArticulo, "IdArticulo");
                });
            } else if (Codigo.contains(u'.')) {
                // Once more with the code as typed, only trimmed; a hit here
                // keeps the supplier's code.
                rutina.paso([&] {
                    Existe = abre(ConsultaProveedor(gFunciones->TextoSQL(vb::Trim(Codigo)), CuentaProveedor));
                });
            }
        }
    }

    // Closing.
    rutina.paso([&] {
        if (ado::HayFila(RsArticulo))
            Descripcion = Texto(RsArticulo, "Descripcion");
    });
    rutina.paso([&] {
        if (!CorreEnPrograma(programas.ventas) || !gRazonSocialPorUneg || !Existe)
            return;
        for (const char* exento : {"FP", "NCFP", "NP"})
            if (TipoComprobante.compare(QLatin1String(exento), Qt::CaseInsensitive) == 0)
                return;
        if (Texto(RsArticulo, "idTipo").compare(gUnidadNegocio, Qt::CaseInsensitive) == 0)
            return;
        if (ModoAviso == 0) {
            vb::MsgBox(QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                       vb::vbOKOnly);
            Existe = false;
        } else if (ModoAviso == 1) {
            ModoAviso = 2;
        }
    });
    rutina.paso([&] {
        if (EsEtiqueta)
            AjustaCantidadEtiqueta(Signo, UdBase, Cantidad);
    });
    return rutina.activa() && Existe;
}
