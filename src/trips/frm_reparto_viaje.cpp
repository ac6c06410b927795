// A stored trip on screen: its header, vehicle, documents with their load
// against the vehicle and the annulled mark; its annulment, which sends its
// documents back to the pool; and a document put into the trip by typing or
// scanning its type and number.

#include "trips/frm_reparto.h"

#include "common/dibuja_porcentaje.h"
#include "common/dll_display.h"
#include "common/formatos.h"
#include "common/guion_transaccion.h"
#include "controls/utildex.h"
#include "data/db_dll.h"
#include "data/transaccion_bd.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "startup/configuracion.h"
#include "trips/lista_documentos.h"
#include "trips/sentencias_viaje.h"
#include "trips/ventana_vb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace sentencias_viaje;
using namespace ventana_vb;

namespace {

const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");
const QString kTituloAviso = QStringLiteral("Aviso al Operador");
const QString kAtencion = QStringLiteral("Atención");
const QString kAvisoUsuario = QStringLiteral("Aviso al Usuario");

constexpr int kRojo = 0x0000FF;         // RGB 255, 0, 0
constexpr int kVerde = 0x00C000;        // RGB 0, 192, 0
constexpr int kAzul = 0xFF0000;         // RGB 0, 0, 255
constexpr int kNaranja = 0x80C0FF;      // RGB 255, 192, 128
constexpr int kAzulParcial = 0x8C4600;  // RGB 0, 70, 140

bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString Valor(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs[campo].Value()).toString();
}

vb::Moneda Importe(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorMoneda(gFunciones->ValorCampo(rs[campo].Value()));
}

// The statements that list a trip's documents; the trip filter
// leaves one parenthesis open that each statement closes. A customer or
// supplier without a zone row still has its documents listed (with no
// zone): the operator finalises the trip on what the list shows.
QString SentenciaVentas(const QString& filtro)
{
    return QStringLiteral("SELECT   SUM(c.saldo) as saldo, SUM(c.importe) as ImporteComprobante,stk.idcomplemento, "
                          "cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, ")
           + QStringLiteral(" cpte.domicilio, cpte.localidad, cpte.FechaEstInicio, cpte.kg, cpte.bl as cantidad, cpte.m3, "
                            "cpte.importe, cpte.idvendedor, cpte.iddeposito, MA_CUENTASADIC.zona as "
                            "Zona,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion as condicion ")
           + QStringLiteral(" FROM MV_APLICACION  aplic INNER JOIN  v_mv_cpte stk ON "
                            "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = stk.IdComprobante ")
           + QStringLiteral(" and APLIC.tco_origen = stk.TC ")
           + QStringLiteral(" inner join v_mv_cpte cpte on stk.tc = cpte.tc and stk.IdComprobante = cpte.IdComprobante "
                            "LEFT JOIN MA_CUENTASADIC on MA_CUENTASADIC.Codigo = cpte.Cuenta ")
           + QStringLiteral(" LEFT JOIN V_TA_Cpra_Vta ON CPTE.IDCOND_CPRA_VTA = V_TA_Cpra_Vta.idcond_cpra_vta ")
           + QStringLiteral(" LEFT JOIN VE_CPTES_SALDOS_TODOS c on CPTE.TC = c.tc and cpte.sucursal = c.sucursal and "
                            "cpte.numero = c.numero and cpte.letra=c.letra ")
           + filtro + QStringLiteral(")")
           + QStringLiteral(" group by stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre,")
           + QStringLiteral(" cpte.domicilio, cpte.localidad, cpte.FechaEstInicio,cpte.kg,cpte.bl, cpte.m3, cpte.importe, "
                            "cpte.idvendedor, cpte.iddeposito, MA_CUENTASADIC.zona, "
                            "cpte.idpalm,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion");
}

QString SentenciaCompras(const QString& filtro)
{
    return QStringLiteral("SELECT SUM(c.saldo) as saldo, SUM(c.importe) as ImporteComprobante,stk.idcomplemento, cpte.tc, "
                          "cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, ")
           + QStringLiteral(" cpte.domicilio, cpte.localidad, '' as FechaEstInicio, cpte.kg, cpte.bl as cantidad, cpte.m3, "
                            "cpte.importe, '' as idvendedor, cpte.iddeposito, MA_CUENTASADIC.zona  as "
                            "Zona,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion as condicion ")
           + QStringLiteral(" FROM MV_APLICACION  aplic INNER JOIN  v_mv_stock stk ON "
                            "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = stk.IdComprobante ")
           + QStringLiteral(" and APLIC.tco_origen = stk.TC ")
           + QStringLiteral(" inner join c_mv_cpte cpte on stk.tc = cpte.tc and stk.IdComprobante = cpte.IdComprobante "
                            "LEFT JOIN MA_CUENTASADIC on MA_CUENTASADIC.Codigo = cpte.Cuenta ")
           + QStringLiteral("  LEFT JOIN V_TA_Cpra_Vta ON CPTE.IDCOND_CPRA_VTA = V_TA_Cpra_Vta.idcond_cpra_vta ")
           + QStringLiteral(" LEFT JOIN CO_CPTES_SALDOS_TODOS c on CPTE.TC = c.tc and cpte.sucursal = c.sucursal and "
                            "cpte.numero = c.numero and cpte.letra=c.letra and cpte.cuenta = c.cuenta")
           + filtro + QStringLiteral(")")
           + QStringLiteral(" group by stk.idcomplemento, cpte.tc, cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre,")
           + QStringLiteral(" cpte.domicilio, cpte.localidad, cpte.kg,cpte.bl, cpte.m3, cpte.importe,  cpte.iddeposito, "
                            "MA_CUENTASADIC.zona ,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion");
}

// Every document the trip's links name, whether or not it has stock rows,
// and each once: the complement comes from the link, the packages from the
// document, so that the screen lists and adds up what the printed guide
// does. A partial delivery carries the figures of its complement's own
// header, none when it has no header of its own: never its whole
// document's again.
QString SentenciaEstandar(const QString& filtro)
{
    const QStringList piezas{
        QStringLiteral("SELECT  SUM(c.saldo) as saldo, SUM(c.importe) as ImporteComprobante, "
                       "ISNULL(aplic.idcomplemento_origen, '0') as idcomplemento, cpte.tc, "
                       "cpte.idcomprobante, cpte.fecha, cpte.cuenta, cpte.nombre, "),
        QStringLiteral(" cpte.domicilio, cpte.localidad, cpte.FechaEstInicio, ISNULL(propio.kg, 0) as kg, "
                       "ISNULL(propio.bl, 0) as Cantidad, ISNULL(propio.m3, 0) as m3, ISNULL(propio.importe, 0) as "
                       "importe, cpte.importe as ImporteDocumento, cpte.idvendedor, cpte.iddeposito, cpte.idpalm as "
                       "Zona,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion as condicion "),
        QStringLiteral(" FROM MV_APLICACION  aplic INNER JOIN  v_mv_cpte cpte ON "
                       "APLIC.SUCURSAL_ORIGEN+APLIC.NUMERO_ORIGEN+APLIC.LETRA_ORIGEN = cpte.IdComprobante "),
        QStringLiteral(" and APLIC.tco_origen = cpte.TC and cpte.IDCOMPLEMENTO = 0 "),
        QStringLiteral(" LEFT JOIN v_mv_cpte propio ON propio.TC = cpte.TC AND propio.IdComprobante = "
                       "cpte.IdComprobante AND propio.IDCOMPLEMENTO = CAST(ISNULL(aplic.idcomplemento_origen, '0') "
                       "AS int) "),
        QStringLiteral(" LEFT JOIN V_TA_Cpra_Vta ON CPTE.IDCOND_CPRA_VTA = V_TA_Cpra_Vta.idcond_cpra_vta "),
        QStringLiteral(" LEFT JOIN VE_CPTES_SALDOS_TODOS c on CPTE.TC = c.tc and cpte.sucursal = c.sucursal and "
                       "cpte.numero = c.numero and cpte.letra=c.letra "),
        filtro,
        QStringLiteral(" )  group by ISNULL(aplic.idcomplemento_origen, '0'), cpte.tc, cpte.idcomprobante, cpte.fecha, "
                       "cpte.cuenta, cpte.nombre,"),
        QStringLiteral(" cpte.domicilio, cpte.localidad, cpte.FechaEstInicio, propio.kg, propio.bl, propio.m3, "
                       "propio.importe, cpte.importe, cpte.idvendedor, cpte.iddeposito, cpte.idpalm,CPTE.IDCOND_CPRA_VTA,"
                       "V_TA_Cpra_Vta.Descripcion"),
    };
    return piezas.join(kCRLF);
}

// The document from which another was made (an order's delivery note) that
// stands for it in the list of the order variant.
QString SentenciaDerivado(const ado::Recordset& rs, bool compras)
{
    const QString tc = rs["tc"].Value().toString();
    const QString id = rs["idcomprobante"].Value().toString();
    const QString origen = QStringLiteral(" WHERE TCO_ORIGEN=") + Literal(tc) + QStringLiteral(" AND SUCURSAL_ORIGEN=")
                           + Literal(vb::Mid(id, 1, 4)) + QStringLiteral(" AND NUMERO_ORIGEN=")
                           + Literal(vb::Mid(id, 5, 8)) + QStringLiteral(" AND LETRA_ORIGEN=")
                           + Literal(vb::Mid(id, 13, 1));
    if (!compras)
        return QStringLiteral("SELECT V_MV_CPTE.* FROM V_MV_CPTE INNER JOIN ") + QStringLiteral(" ( ")
               + QStringLiteral(" SELECT * FROM MV_APLICACION ") + origen + QStringLiteral(" AND TC<>'VJ' ")
               + QStringLiteral(" ) AS APLICACION ")
               + QStringLiteral(" ON V_MV_CPTE.TC = APLICACION.TC AND V_MV_CPTE.IDCOMPROBANTE = "
                                "APLICACION.SUCURSAL+APLICACION.NUMERO+APLICACION.LETRA");
    return QStringLiteral("SELECT C_MV_CPTE.* FROM C_MV_CPTE INNER JOIN ") + QStringLiteral(" ( ")
           + QStringLiteral(" SELECT * FROM MV_APLICACION ") + origen + QStringLiteral(" AND TC<>'VJ' AND CUENTA=")
           + Literal(rs["cuenta"].Value().toString()) + QStringLiteral(" ") + QStringLiteral(" ) AS APLICACION ")
           + QStringLiteral(" ON C_MV_CPTE.TC = APLICACION.TC AND C_MV_CPTE.IDCOMPROBANTE = "
                            "APLICACION.SUCURSAL+APLICACION.NUMERO+APLICACION.LETRA AND "
                            "C_MV_CPTE.CUENTA=APLICACION.CUENTA");
}

// The running totals of one load of a trip's documents.
struct TotalesViaje {
    double documentos = 0;
    vb::Moneda kilos;
    vb::Moneda bultos;
    vb::Moneda metros;
    double bultosEnteros = 0;
    double importe = 0;
};

} // namespace

// ---------------------------------------------------------------- the list

void frmReparto::CargarCptesViaje()
{
    errores::Rutina r([](const vb::ErrorVB& error) {
        gDisplay->CartelCerrar();
        return gFunciones->TrataError(error, std::nullopt, QStringLiteral("Cargar Clientes"));
    });
    QString filtro;
    TotalesViaje t;
    ElementoLista actual;

    // Drops the new row when the list already shows the document.
    auto duplicada = [&](ElementoLista& fila, const QString& tc, const QString& id) {
        auto filas = ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i) {
            const ElementoLista otra = filas(i);
            if (otra.Index() != fila.Index() && otra.SubItems(1).compare(tc, Qt::CaseInsensitive) == 0
                && otra.SubItems(2).compare(id, Qt::CaseInsensitive) == 0) {
                filas.Remove(fila.Index());
                return true;
            }
        }
        return false;
    };
    auto colorea = [](ElementoLista& fila, int color) {
        for (int i = 1; i <= 18; ++i)
            fila.setSubItemForeColor(i, color);
    };

    // False when the row was dropped as one the list already shows.
    auto llenaFila = [&](ado::Recordset& rs, bool compras, qint32 entero) {
        bool queda = true;
        ElementoLista fila;
        r.paso([&] { fila = ListView1->ListItems().Add(); });
        actual = fila;
        const QString tc = rs["tc"].Value().toString();
        const QString id = rs["idcomprobante"].Value().toString();
        if (UsaPedidos) {
            ado::Recordset derivado;
            r.paso([&] {
                QString sql = SentenciaDerivado(rs, compras);
                gDB->AbrirRecordset(sql, derivado, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            });
            bool sinDerivado = true;
            r.paso([&] { sinDerivado = derivado.BOF(); });
            if (sinDerivado) {
                r.paso([&] {
                    if (duplicada(fila, tc, id)) {
                        queda = false;
                        return;
                    }
                    fila.setSubItems(1, Valor(rs, "tc"));
                    fila.setSubItems(2, Valor(rs, "idcomprobante"));
                    fila.setSubItems(3, Valor(rs, "fecha"));
                    fila.setSubItems(4, Valor(rs, "cuenta"));
                    fila.setSubItems(5, Valor(rs, "nombre"));
                    fila.setSubItems(6, gFunciones->AlinearDerecha(QString::number(entero), 12));
                    fila.setSubItems(7, Valor(rs, "domicilio"));
                    fila.setSubItems(8, Valor(rs, "localidad"));
                    fila.setSubItems(9, Valor(rs, "Zona"));
                    fila.setSubItems(10, Valor(rs, "idvendedor"));
                    fila.setSubItems(11, Valor(rs, "FechaEstInicio"));
                    fila.setSubItems(12, Valor(rs, "iddeposito"));
                    if (compras)
                        colorea(fila, kAzul);
                });
            } else {
                r.paso([&] {
                    if (duplicada(fila, derivado["tc"].Value().toString(), derivado["idcomprobante"].Value().toString())) {
                        queda = false;
                        return;
                    }
                    fila.setSubItems(1, Valor(derivado, "TC"));
                    fila.setSubItems(2, Valor(derivado, "IdComprobante"));
                    fila.setSubItems(3, Valor(derivado, "fecha"));
                    fila.setSubItems(4, Valor(derivado, "Cuenta"));
                    fila.setSubItems(5, Valor(derivado, "Nombre"));
                    fila.setSubItems(6, gFunciones->AlinearDerecha(QString::number(entero), 12));
                    fila.setSubItems(7, Valor(derivado, "Domicilio"));
                    fila.setSubItems(8, Valor(derivado, "Localidad"));
                    fila.setSubItems(9, Valor(rs, "Zona"));
                    // A purchase header may lack the salesman and start date.
                    errores::Rutina::silenciosa().paso([&] { fila.setSubItems(10, Valor(derivado, "IdVendedor")); });
                    errores::Rutina::silenciosa().paso([&] { fila.setSubItems(11, Valor(derivado, "FechaEstInicio")); });
                    fila.setSubItems(12, Valor(derivado, "IdDeposito"));
                    fila.setSubItems(14, Valor(rs, "tc"));
                    fila.setSubItems(15, Valor(rs, "idcomprobante"));
                    colorea(fila, compras ? kAzul : kVerde);
                });
            }
            r.paso([&] { gDB->CierraRecordset(derivado); });
            return queda;
        }
        const qint32 complemento = qint32(gFunciones->ValorEntero(rs["idcomplemento"].Value()));
        // A partial delivery is a row of its own beside its whole document.
        bool quitada = false;
        r.paso([&] {
            quitada = duplicada(fila, tc, complemento == 0 ? id : id + QStringLiteral(" ") + QString::number(complemento));
        });
        if (quitada)
            return false;
        r.paso([&] { fila.setSubItems(1, Valor(rs, "tc")); });
        r.paso([&] {
            fila.setSubItems(2, complemento == 0 ? Valor(rs, "idcomprobante")
                                                 : Valor(rs, "idcomprobante") + QStringLiteral(" ")
                                                       + QString::number(complemento));
        });
        r.paso([&] {
            fila.setSubItems(3, Valor(rs, "fecha"));
            fila.setSubItems(4, Valor(rs, "cuenta"));
            fila.setSubItems(5, Valor(rs, "nombre"));
            fila.setSubItems(6, gFunciones->AlinearDerecha(QString::number(entero), 12));
            fila.setSubItems(7, Valor(rs, "domicilio"));
            fila.setSubItems(8, Valor(rs, "localidad"));
            fila.setSubItems(9, Valor(rs, "Zona"));
            fila.setSubItems(10, Valor(rs, "idvendedor"));
            fila.setSubItems(11, Valor(rs, "FechaEstInicio"));
            fila.setSubItems(12, Valor(rs, "iddeposito"));
        });
        r.paso([&] { fila.setSubItems(17, Valor(rs, "condicion")); });
        r.paso([&] { vb::DoEvents(); });
        r.paso([&] {
            fila.setSubItems(18, QStringLiteral("IMPAGO"));
            fila.setSubItemForeColor(18, kRojo);
        });
        r.paso([&] {
            const vb::Moneda saldo = Importe(rs, "saldo");
            // The payment state is the document's, partial delivery or not.
            vb::Moneda importe = Importe(rs, "importe");
            errores::Rutina::silenciosa().paso([&] { importe = Importe(rs, "ImporteDocumento"); });
            if (saldo > vb::Moneda()) {
                if (saldo != importe) {
                    fila.setSubItems(18, QStringLiteral("PAGO PARCIAL"));
                    fila.setSubItemForeColor(18, kNaranja);
                } else {
                    fila.setSubItems(18, QStringLiteral("IMPAGO"));
                    fila.setSubItemForeColor(18, kRojo);
                }
            } else {
                fila.setSubItems(18, QStringLiteral("PAGO"));
                fila.setSubItemForeColor(18, kVerde);
            }
        });
        r.paso([&] {
            if (Igual(tc, "RM"))
                fila.setSubItems(18, QString());
        });
        if (complemento > 0) {
            r.paso([&] {
                fila.setSubItems(16, fila.SubItems(16) + QStringLiteral(" | Parcial ") + QString::number(complemento));
            });
            r.paso([&] {
                fila.setForeColor(kAzulParcial);
                for (int i = 1; i <= 16; ++i)
                    fila.setSubItemForeColor(i, kAzulParcial);
            });
        }
        return true;
    };

    auto pasada = [&](const QString& sentencia, bool compras) {
        QString sql = sentencia;
        ado::Recordset rs;
        r.paso([&] { gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); });
        if (!r.activa())
            return;
        bool vacio = true;
        r.paso([&] { vacio = rs.BOF(); });
        if (!vacio) {
            while (r.activa()) {
                bool hay = false;
                r.paso([&] { hay = !rs.EOF_(); });
                if (!hay)
                    break;
                qint32 entero = 0;
                // The row's own figures, added only when the list keeps it:
                // a row the list already shows is not counted twice.
                TotalesViaje suyos;
                r.paso([&] {
                    suyos.documentos = 1;
                    const QString tc = rs["tc"].Value().toString();
                    if (!Igual(tc, "RMC") && !Igual(tc, "FCC")) {
                        suyos.kilos = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["kg"].Value()));
                        suyos.bultos = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["cantidad"].Value()));
                        suyos.metros = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["m3"].Value()));
                        entero = vb::CLng(vb::Variant(gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["cantidad"].Value()))));
                        const double importe = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["importe"].Value())).toDouble();
                        suyos.importe = Igual(tc, "NC") || Igual(tc, "NCFP") ? -importe : importe;
                        suyos.bultosEnteros = entero;
                    }
                });
                if (llenaFila(rs, compras, entero)) {
                    t.documentos += suyos.documentos;
                    t.kilos += suyos.kilos;
                    t.bultos += suyos.bultos;
                    t.metros += suyos.metros;
                    t.importe += suyos.importe;
                    t.bultosEnteros += suyos.bultosEnteros;
                }
                bool avanzo = false;
                r.paso([&] {
                    rs.MoveNext();
                    avanzo = true;
                });
                if (!avanzo)
                    break;
            }
            r.paso([&] {
                UtilDex1->SetCancelarEnabled(true);
                UtilDex1->SetGrabarEnabled(false);
                UtilDex1->SetReporteEnabled(true);
            });
        }
        r.paso([&] { gDisplay->CartelCerrar(); });
        r.paso([&] {
            if (Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).isEmpty())
                t.bultos = vb::Moneda::fromEntero(qint64(t.bultosEnteros));
        });
        r.paso([&] {
            MuestraTotales(t.documentos, t.kilos, t.bultos, t.metros, vb::Moneda::fromDouble(t.importe));
        });
        r.paso([&] { gDB->CierraRecordset(rs); });
    };

    r.paso([&] { Encolumnar(ListView1); });
    r.paso([&] {
        const QString clave = ClaveViaje();
        filtro = QStringLiteral(" WHERE ") + QStringLiteral(" (( APLIC.TC='VJ' AND APLIC.SUCURSAL=")
                 + Literal(vb::Mid(clave, 1, 4)) + QStringLiteral(" AND APLIC.NUMERO =") + Literal(vb::Mid(clave, 5, 8))
                 + QStringLiteral(" AND APLIC.LETRA=") + Literal(vb::Mid(clave, 13)) + QStringLiteral(") ");
    });
    r.paso([&] { ListView1->ListItems().Clear(); });
    if (!r.activa())
        return;
    if (UsaPedidos) {
        pasada(SentenciaVentas(filtro), false);
        if (r.activa())
            pasada(SentenciaCompras(filtro), true);
    } else {
        pasada(SentenciaEstandar(filtro), false);
    }
}

// ---------------------------------------------------------------- the trip

void frmReparto::MostrarViaje()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        EsViajeExistente = true;
        CmdMover->setVisible(true);
    });
    for (QWidget* elemento : ElementosTxtfields()) {
        auto* campo = qobject_cast<QLineEdit*>(elemento);
        const QString dato = campo->property("DataField").toString();
        static const char* const columnas[] = {"NUMERO", "Vehiculo", "Chofer", "Fecha", "Precinto",
                                               "SUCURSAL", "LETRA", "OBSERVACIONES", "NOMBRE_CHOFER"};
        for (const char* columna : columnas) {
            if (!Igual(dato, columna))
                continue;
            // A column the recordset does not have leaves the field as it was.
            r.paso([&] {
                QString texto = Valor(RsGeneral, columna).trimmed();
                // The trip date reads as a new trip's does.
                if (Igual(dato, "Fecha") && vb::IsDate(vb::Variant(texto)))
                    texto = vb::Format(vb::Variant(vb::FechaHoraDesde(vb::CDate(vb::Variant(texto)))), FmtFecha());
                campo->setText(texto);
            });
        }
    }
    r.paso([&] { CampoValida(CampoPorDataField(QStringLiteral("vehiculo"))); });
    r.paso([&] { CargarCptesViaje(); });
    QString clave;
    r.paso([&] {
        clave = ClaveViaje();
        QString sql = QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE anulado='1' and TC='VJ' AND IDCOMPROBANTE=")
                      + Literal(clave);
        gDB->AbrirRecordset(sql, RsGeneral, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    r.paso([&] {
        const bool anulado = !RsGeneral.BOF();
        LblAnulado->setText(anulado ? QStringLiteral("Anulado") : QString());
        LblAnulado->setVisible(anulado);
    });
    r.paso([&] {
        if (UsaPedidos) {
            CmTodos->setText(QStringLiteral("Insertar"));
            CmdBorrar->setText(QStringLiteral("Quitar"));
        }
    });
    // The annulment and the trip commands work on this key, not on what the
    // header fields hold when they run.
    ClaveMostrada = clave;
}

void frmReparto::MuestraViajeGrabado()
{
    // The number check shows a stored trip only once no save runs.
    GrabandoViaje = false;
    CampoValida(CampoPorDataField(QStringLiteral("NUMERO")));
    CargarZonasPendientes();
}

void frmReparto::TrasGrabar(errores::Rutina& r)
{
    if (ImpresionFallida) {
        // The documents are on the stored trip: shown as such, nothing of it
        // is left to save a second time, and its papers can be asked again.
        r.paso([&] { MuestraViajeGrabado(); });
        return;
    }
    r.paso([&] { CargarZonasPendientes(); });
    r.paso([&] { Inicializa(); });
    r.paso([&] { InicializaDetalle(); });
    r.paso([&] { AsignarNumeroComprobante(); });
}

void frmReparto::RefrescaViaje()
{
    if (EsViajeExistente && !ClaveMostrada.isEmpty()) {
        // The trip on screen, whatever the number fields were edited to.
        CampoPorDataField(QStringLiteral("SUCURSAL"))->setText(vb::Mid(ClaveMostrada, 1, 4));
        CampoPorDataField(QStringLiteral("NUMERO"))->setText(vb::Mid(ClaveMostrada, 5, 8));
        CampoPorDataField(QStringLiteral("LETRA"))->setText(vb::Mid(ClaveMostrada, 13));
        CargarCptesViaje();
    }
    CargarZonasPendientes();
}

// ---------------------------------------------------------------- annulment

void frmReparto::BorrarComando(errores::Rutina& r)
{
    // Only the stored trip on screen can be annulled, and never once it is
    // finalised or annulled.
    if (ClaveMostrada.isEmpty())
        return;
    EstadoViaje estado = EstadoViaje::Inexistente;
    r.paso([&] { estado = EstadoDelViaje(ClaveMostrada); });
    if (estado != EstadoViaje::Abierto || !r.activa())
        return;
    if (vb::MsgBox(QStringLiteral("Confirma la baja de este Viaje?"), vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2,
                   kAtencion + QStringLiteral("!"))
        != vb::vbYes)
        return;
    r.paso([&] {
        EsViajeNuevo = false;
        EsAnulacion = true;
        EsViajeExistente = false;
    });
    r.paso([&] {
        PicMsg->show();
        GrabarViaje(false);
        PicMsg->hide();
    });
    if (HuboError || !r.activa())
        return;
    // Its documents are back in the pool.
    r.paso([&] { CargarZonasPendientes(); });
    r.paso([&] { Inicializa(); });
    r.paso([&] {
        QLineEdit* numero = txtfields(0);
        numero->setFocus();
        numero->setSelection(0, int(numero->text().size()));
    });
}

void frmReparto::AnulaViaje(errores::Rutina& r)
{
    bool descarga = false;
    const QString clave = ClaveMostrada;
    auto* barra = qobject_cast<QLabel*>(PicMsg);
    r.paso([&] { descarga = Cfg(QStringLiteral("DescargaStockxReparto")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; });

    // Each document goes back to the pool whole in a transaction of its own:
    // its link, its state, the trip's mark on its stock and, when configured,
    // the stock this trip's save posted for it.
    QStringList sinLiberar;
    ado::Recordset rs;
    r.paso([&] {
        QString sql = QStringLiteral("Select * from MV_APLICACION where tc = 'VJ'  and idcomprobante = ") + Literal(clave);
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenStatic, ado::adLockReadOnly, -1, true);
    });
    long n = 0;
    r.paso([&] { n = rs.RecordCount(); });
    const QString controlado = QStringLiteral("VJ ") + clave;
    for (long k = 1; k <= n && r.activa(); ++k) {
        r.paso([&] {
            DibujaPorcentaje(barra, vb::Variant(double(k) * 100.0 / double(n)), 255,
                             QStringLiteral("Actualizando Datos... Espere por favor... "));
        });
        r.paso([&] {
            const QString tc = Valor(rs, "Tco_Origen").trimmed();
            const QString id = Valor(rs, "IDCOMPROBANTE_ORIGEN");
            const QString complemento = Valor(rs, "idcomplemento_origen").trimmed();
            const QString documento = QStringLiteral(" WHERE TC=") + Literal(tc) + QStringLiteral(" AND IDCOMPROBANTE=")
                                      + Literal(id) + QStringLiteral(" AND IDCOMPLEMENTO=") + Literal(complemento);
            QStringList sentencias;
            // Only the stock this trip's save posted goes (its rows carry the
            // trip in IDVIAJE); what the document had before the trip, a
            // partial delivery's or an order's among it, is freed below.
            if (descarga && complemento == QLatin1String("0") && !Igual(tc, "NP"))
                sentencias << kCR + QStringLiteral(" DELETE V_MV_STOCK") + documento
                                  + QStringLiteral(" AND ControladoPor = ") + Literal(controlado)
                                  + QStringLiteral(" AND IDVIAJE = ") + Literal(clave);
            sentencias << kCR + QStringLiteral(" UPDATE V_MV_STOCK SET ControladoPor = ''") + documento
                              + QStringLiteral(" AND ControladoPor = ") + Literal(controlado);
            sentencias << kCR + QStringLiteral(" UPDATE V_MV_CPTE SET IDREPARTO = -1") + documento;
            sentencias << kCR + QStringLiteral(" DELETE MV_APLICACION WHERE ID=") + Numero(Valor(rs, "id"));
            EjecutaLote(sentencias);
            if (HuboError)
                sinLiberar << tc + QStringLiteral(" ") + id;
            HuboError = false;
        });
        r.paso([&] { rs.MoveNext(); });
    }
    r.paso([&] { gDB->CierraRecordset(rs); });
    if (!r.activa())
        return;
    if (!sinLiberar.isEmpty()) {
        // The trip keeps them: it is not annulled until all are released.
        HuboError = true;
        vb::MsgBox(QStringLiteral("Los siguientes comprobantes no fueron liberados del viaje ") + clave
                       + QStringLiteral(", que no fue anulado:") + kCRLF + sinLiberar.join(kCRLF),
                   vb::vbExclamation, kTituloAviso);
        return;
    }

    ado::Recordset stock;
    r.paso([&] {
        QString sql = QStringLiteral("Select * from V_MV_Stock where controladopor = ") + Literal(controlado);
        gDB->AbrirRecordset(sql, stock, &gDB->gCnn, ado::adOpenStatic, ado::adLockReadOnly, -1, true);
    });
    long m = 0;
    r.paso([&] { m = stock.RecordCount(); });
    for (long k = 1; k <= m && r.activa(); ++k) {
        r.paso([&] {
            DibujaPorcentaje(barra, vb::Variant(double(k) * 100.0 / double(m)), 255,
                             QStringLiteral("Borrando Datos... Espere por favor... "));
        });
        r.paso([&] {
            EjecutaLote({QStringLiteral(" UPDATE V_MV_STOCK SET ControladoPor = '' where controladopor = ")
                         + Literal(controlado)});
            HuboError = false;
        });
    }
    r.paso([&] { gDB->CierraRecordset(stock); });
    // Its stored totals go with its documents: nothing is left on it.
    r.paso([&] {
        EjecutaLote({kCR + QStringLiteral(" UPDATE mv_VIAJES SET ANULADO=1 WHERE TC='VJ' AND IDCOMPROBANTE=")
                         + Literal(clave),
                     kCR + SentenciaTotalesViaje(clave)});
        HuboError = false;
    });
}

// ---------------------------------------------------------------- search and scan

void frmReparto::CmdBuscar_Click()
{
    QString id;
    QString tc;
    QString destino;
    BuscarCpte(id, tc, destino);
}

QString frmReparto::BuscarCpte(QString& bIdCpte, QString& Btc, QString& Cpte)
{
    errores::Rutina r([](const vb::ErrorVB& error) { return gFunciones->TrataError(error); });
    auto campo = [&](const char* dataField) { return CampoPorDataField(QLatin1String(dataField)); };
    auto conFoco = [&] { r.paso([&] { campo("BNUMERO")->setFocus(); }); };

    r.paso([&] {
        if (bIdCpte.isEmpty())
            bIdCpte = vb::Format(vb::Variant(campo("BSUCURSAL")->text()), QStringLiteral("0000"))
                      + vb::Format(vb::Variant(campo("BNUMERO")->text()), QStringLiteral("00000000"))
                      + campo("BLETRA")->text();
    });
    r.paso([&] {
        if (Btc.isEmpty())
            Btc = campo("BTC")->text();
    });
    // The trip on screen, whatever the number fields hold now; the header's
    // number for a trip not stored yet.
    const QString cabecera = EsViajeExistente && !ClaveMostrada.isEmpty() ? ClaveMostrada : ClaveViaje();
    // A finalised or annulled trip takes no document: nothing is marked,
    // taken off another trip or written.
    EstadoViaje estadoDestino = EstadoViaje::Abierto;
    r.paso([&] { estadoDestino = EstadoDelViaje(Cpte.isEmpty() ? cabecera : Cpte); });
    if (!r.activa())
        return QString();
    if (estadoDestino == EstadoViaje::Finalizado || estadoDestino == EstadoViaje::Anulado
        || (estadoDestino == EstadoViaje::Inexistente && !Cpte.isEmpty())) {
        vb::MsgBox(MensajeViajeCerrado(estadoDestino), vb::vbInformation, kAvisoUsuario);
        conFoco();
        return QString();
    }
    bool enLista = false;
    r.paso([&] {
        auto filas = ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i) {
            ElementoLista fila = filas(i);
            if (fila.SubItems(1).trimmed().compare(Btc.trimmed(), Qt::CaseInsensitive) == 0
                && fila.SubItems(2).trimmed().compare(bIdCpte.trimmed(), Qt::CaseInsensitive) == 0) {
                fila.setChecked(true);
                enLista = true;
            }
        }
    });
    if (!r.activa())
        return QString();

    ado::Recordset documento;
    bool existe = false;
    r.paso([&] {
        QString sql = QStringLiteral("Select * from v_mv_cpte where tc = ") + Literal(Btc)
                      + QStringLiteral(" and idcomprobante = ") + Literal(bIdCpte)
                      + QStringLiteral("   and tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP')");
        gDB->AbrirRecordset(sql, documento, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        existe = !documento.BOF();
    });
    if (!r.activa())
        return QString();
    if (!existe) {
        vb::MsgBox(QStringLiteral("El comprobante inexistente o no disponible para reparto!"));
        conFoco();
        return QString();
    }
    bool anulado = false;
    r.paso([&] { anulado = ValorBooleano(Valor(documento, "Anulada"), false); });
    if (anulado) {
        vb::MsgBox(QStringLiteral("El comprobante buscado  ") + Btc + QStringLiteral(" ") + bIdCpte
                   + QStringLiteral(" se encuentra anulado!"));
        conFoco();
        return QString();
    }
    const QString tcDoc = Valor(documento, "TC");
    const QString idDoc = Valor(documento, "IdComprobante");

    bool guardado = true;
    r.paso([&] { guardado = gDB->ExisteEnTabla(QStringLiteral("MV_VIAJES"), cabecera, QStringLiteral("IDCOMPROBANTE")); });
    if (!guardado) {
        r.paso([&] { GrabarViaje(true); });
        if (HuboError || !r.activa())
            return QString();
        // The window now shows the trip it stored, as a stored trip typed in
        // is shown (header locked, its documents listed, nothing left to
        // save), so the save command cannot store the same documents again.
        r.paso([&] { MuestraViajeGrabado(); });
        // A document of the pool went with that save: the scan did its work.
        QString suViaje;
        r.paso([&] { suViaje = ViajeDelDocumento(tcDoc, idDoc, QStringLiteral("0"), QString()); });
        if (!r.activa())
            return QString();
        if (suViaje == cabecera) {
            conFoco();
            return QString();
        }
        // Otherwise the saved trip does not hold it and it goes on below.
        enLista = false;
    }
    auto yaEsta = [] {
        vb::MsgBox(QStringLiteral("El comprobante esta en este mismo reparto "), vb::vbCritical, kTituloAviso);
        return QString();
    };
    if (enLista)
        return yaEsta();

    // On another trip: a finalised one keeps it; an open one gives it up
    // when the operator agrees.
    QString otro;
    QString finalizacion;
    r.paso([&] {
        QString sql = QStringLiteral("select * from mv_aplicacion where tc = 'vj' and tco_origen = ") + Literal(Btc)
                      + QStringLiteral(" and sucursal_origen = ") + Literal(vb::Mid(bIdCpte, 1, 4))
                      + QStringLiteral(" and numero_origen = ") + Literal(vb::Mid(bIdCpte, 5, 8))
                      + QStringLiteral(" and letra_origen = ") + Literal(vb::Mid(bIdCpte, 13, 1))
                      // The whole document's link: a partial delivery of it
                      // on a trip is that trip's and stays there.
                      + QStringLiteral(" and isnull(idcomplemento_origen, '0') = '0'");
        ado::Recordset aplicacion;
        gDB->AbrirRecordset(sql, aplicacion, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (!aplicacion.BOF()) {
            const QString viaje = Valor(aplicacion, "IdComprobante");
            QString sqlViaje = QStringLiteral("select * from mv_viajes where idcomprobante = ") + Literal(viaje);
            ado::Recordset rsViaje;
            gDB->AbrirRecordset(sqlViaje, rsViaje, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            if (!rsViaje.BOF()) {
                otro = viaje;
                const vb::Variant fin = rsViaje["fecha_finalizacion"].Value();
                if (!fin.isNull())
                    finalizacion = fin.toString();
            }
            gDB->CierraRecordset(rsViaje);
        }
        gDB->CierraRecordset(aplicacion);
    });
    if (!r.activa())
        return QString();
    // Already on the trip it is to join.
    if (!otro.isEmpty() && otro == (Cpte.isEmpty() ? cabecera : Cpte))
        return yaEsta();
    if (!otro.isEmpty()) {
        const QString nombre = QStringLiteral("El comprobante '") + Btc + QStringLiteral(" ") + bIdCpte
                               + QStringLiteral(" '  se encuentra en el reparto '") + otro;
        if (!finalizacion.isEmpty()) {
            vb::MsgBox(nombre + QStringLiteral("' que esta  finalizado el ") + finalizacion
                           + QStringLiteral(", no se puede modificar!"),
                       vb::vbCritical, kTituloAviso);
            return QString();
        }
        if (vb::MsgBox(nombre + QStringLiteral("' Esta seguro de moverlo al reparto actual?"),
                       vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2, kTituloAviso)
            != vb::vbYes)
            return QString();
        Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Quitando de Aplicacion. VJ") + otro);
        QString error;
        const QString borra = QStringLiteral("DELETE MV_APLICACION WHERE TC = 'VJ' AND SUCURSAL = ")
                              + Literal(vb::Mid(otro, 1, 4)) + QStringLiteral(" AND NUMERO = ")
                              + Literal(vb::Mid(otro, 5, 8)) + QStringLiteral(" AND LETRA = ")
                              + Literal(vb::Mid(otro, 13, 1)) + QStringLiteral(" AND TCO_ORIGEN = ") + Literal(Btc)
                              + QStringLiteral(" AND SUCURSAL_ORIGEN = ") + Literal(vb::Mid(bIdCpte, 1, 4))
                              + QStringLiteral(" AND NUMERO_ORIGEN = ") + Literal(vb::Mid(bIdCpte, 5, 8))
                              + QStringLiteral(" AND LETRA_ORIGEN = ") + Literal(vb::Mid(bIdCpte, 13, 1))
                              + QStringLiteral(" AND ISNULL(IDCOMPLEMENTO_ORIGEN, '0') = '0'");
        // It leaves the other trip whole (link, state, stock rows, that
        // trip's totals) or stays on it: never on two trips.
        TransaccionBD transaccion(gDB->gCnn);
        if (!Ejecuta(borra, error)) {
            transaccion.Deshacer();
            vb::MsgBox(error);
            return QString();
        }
        Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Updateando a -1"));
        const QString espera = QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = ") + Literal(Btc)
                               + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(bIdCpte)
                               + QStringLiteral(" AND IDCOMPLEMENTO = 0");
        if (!Ejecuta(espera, error)) {
            transaccion.Deshacer();
            Registra(Btc, bIdCpte, QStringLiteral("(MANUAL HUBO ERROR) Updateando a -1"));
            vb::MsgBox(error, vb::vbCritical, QStringLiteral("Al poner -1"));
            return QString();
        }
        if (!Ejecuta(SentenciaLiberaStock(otro, Btc, bIdCpte), error) || !Ejecuta(SentenciaTotalesViaje(otro), error)) {
            transaccion.Deshacer();
            vb::MsgBox(error);
            return QString();
        }
        transaccion.Confirmar();
    }

    bool enViajeMostrado = false;
    bool movido = false;
    if (EsViajeExistente || EsViajeNuevo) {
        const QString destino = Cpte.isEmpty() ? cabecera : Cpte;
        const QString sucursal = vb::Left(destino, 4);
        const QString numero = vb::Mid(destino, 5, 8);
        const QString letra = vb::Right(destino, 1);
        const QString idTrim = vb::Trim(idDoc);
        Registra(tcDoc, idDoc, QStringLiteral("(MANUAL) Insertando Aplicacion. VJ") + sucursal + numero + letra);
        // The link, the document's state, its stock rows and the trip's
        // totals go together; a document already on another trip (another
        // workstation may have taken it meanwhile) is refused.
        const QString destinoClave = sucursal + numero + letra;
        const QString linea =
            QStringLiteral(" insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
                           "IDCOMPLEMENTO_ORIGEN)")
            + QStringLiteral("values(") + Literal(Valor(documento, "Cuenta")) + QStringLiteral(", 'VJ' ")
            + QStringLiteral(" , ") + Literal(sucursal) + QStringLiteral(" , ") + Literal(numero) + QStringLiteral(" , ")
            + Literal(letra) + QStringLiteral(" , ") + Literal(tcDoc) + QStringLiteral(" , ")
            + Literal(vb::Mid(idTrim, 1, 4)) + QStringLiteral(" , ") + Literal(vb::Mid(idTrim, 5, 8))
            + QStringLiteral(" , ") + Literal(vb::Mid(idTrim, 13, 1)) + QStringLiteral(" , ")
            + Numero(Valor(documento, "Importe")) + QStringLiteral(" , ") + Literal(destinoClave)
            + QStringLiteral(" , ") + Literal(idDoc) + QStringLiteral(" , ") + Literal(QStringLiteral("0"))
            + QStringLiteral(") ");
        // The document is handed over as the save hands over a ticked one:
        // delivered on the trip's date, its stock posted (or the stock it
        // already has tied to the trip), its reservations gone.
        QString fechaViaje;
        {
            ado::Recordset viaje;
            QString sql = QStringLiteral("SELECT fecha FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ")
                          + Literal(destinoClave);
            gDB->AbrirRecordset(sql, viaje, &gDB->gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
            const vb::Variant fecha = ado::HayFila(viaje) ? viaje[QStringLiteral("fecha")].Value() : vb::Variant();
            fechaViaje = vb::Format(fecha.isNull() || fecha.isEmpty() ? vb::Variant::Fecha(vb::Now()) : fecha,
                                    QStringLiteral("DD/MM/YYYY"));
            gDB->CierraRecordset(viaje);
        }
        // Its own header only: its partial deliveries keep their state.
        const QString asigna = QStringLiteral("UPDATE V_MV_CPTE SET IDREPARTO = -2, fechaEntrega = ") + Literal(fechaViaje)
                               + QStringLiteral(" WHERE TC = ") + Literal(Btc)
                               + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(bIdCpte)
                               + QStringLiteral(" AND IDCOMPLEMENTO = 0");
        const QString reservas = QStringLiteral("DELETE FROM V_MV_RESERVAS WHERE TC = ") + Literal(Btc)
                                 + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(bIdCpte);
        QString error;
        QString ocupado;
        EstadoViaje estado = EstadoViaje::Abierto;
        bool hecho = false;
        // A stock entry number another workstation took meanwhile fails with
        // a duplicate key: the stock text is built again, as the save does.
        constexpr int kIntentos = 6;
        for (int intento = 1; intento <= kIntentos; ++intento) {
            TransaccionBD transaccion(gDB->gCnn);
            // Read with the insert: a trip finalised or annulled meanwhile
            // on another workstation takes nothing either.
            estado = EstadoDelViaje(destinoClave);
            if (estado != EstadoViaje::Abierto)
                break;
            ocupado = ViajeDelDocumento(tcDoc, idTrim, QStringLiteral("0"), destinoClave);
            if (!ocupado.isEmpty())
                break;
            bool falloCarga = false;
            const QString textoStock = TextoStock(documento, destinoClave, fechaViaje, falloCarga);
            if (falloCarga) {
                error = QStringLiteral("No se pudo generar el movimiento de stock de ") + tcDoc + QStringLiteral(" ") + idTrim;
                break;
            }
            if (!textoStock.isEmpty() && !Ejecuta(textoStock, error)) {
                if (NativoPrimerError() == 2627)
                    continue;
                break;
            }
            if (Ejecuta(linea, error) && Ejecuta(asigna, error) && Ejecuta(reservas, error)
                && Ejecuta(SentenciaTotalesViaje(destinoClave), error)) {
                transaccion.Confirmar();
                hecho = true;
            }
            break;
        }
        if (estado != EstadoViaje::Abierto) {
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destinoClave);
            vb::MsgBox(MensajeViajeCerrado(estado), vb::vbInformation, kAvisoUsuario);
        } else if (!ocupado.isEmpty()) {
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destinoClave);
            vb::MsgBox(QStringLiteral("El comprobante '") + Btc + QStringLiteral(" ") + bIdCpte
                           + QStringLiteral(" '  se encuentra en el reparto '") + ocupado + QStringLiteral("'"),
                       vb::vbCritical, kTituloAviso);
        } else if (!hecho) {
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL HUBO ERROR) Insertando Aplicacion. VJ") + destinoClave);
            vb::MsgBox(error, vb::vbCritical, kAtencion);
        } else {
            Registra(Btc, bIdCpte, QStringLiteral("(MANUAL) Updateando a -2"));
            Registra(tcDoc, idDoc, QStringLiteral("(MANUAL) Movido A ") + destinoClave);
            enViajeMostrado = destinoClave == ClaveMostrada;
            movido = true;
        }
    }
    r.paso([&] { gDB->CierraRecordset(documento); });
    // The stored trip on screen that took the document is read again, list
    // and counters in its own layout, and the pool's zones follow.
    if (enViajeMostrado)
        r.paso([&] { RefrescaViaje(); });
    else if (movido)
        r.paso([&] { CargarZonasPendientes(); });
    conFoco();
    return QString();
}

void frmReparto::ConectaViaje()
{
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { Evento("CmdBuscar_Click", [this] { CmdBuscar_Click(); }); });
}
