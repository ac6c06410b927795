// The "&Ver" command of the trip lists: a whole document opens in the
// document detail page, a partial-delivery row in a delivery window of its
// complement after its stock lines are copied into this station's print rows.

#include "trips/frm_reparto.h"

#include "common/pagina_html.h"
#include "data/db_dll.h"
#include "platform/ado/rechazos.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include "trips/lista_documentos.h"

#include <QPushButton>

void frmReparto::ConectaVer()
{
    connect(CmdVer, &QPushButton::clicked, this, [this] { Evento("CmdVer_Click", [this] { CmdVer_Click(); }); });
    connect(ListView1, &QAbstractItemView::doubleClicked, this,
            [this] { Evento("ListView1_DblClick", [this] { ListView1_DblClick(); }); });
}

void frmReparto::ListView1_DblClick()
{
    CmdVer_Click();
}

void frmReparto::CmdVer_Click()
{
    // Without a selected row there is nothing to open.
    const ElementoLista fila = ListView1->SelectedItem();
    if (!fila.valido())
        return;

    QString celda, TC, Sucursal, Numero, Letra;
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { celda = fila.SubItems(2).trimmed(); });
    r.paso([&] { TC = fila.SubItems(1).trimmed(); });
    if (vb::InStr(celda, QStringLiteral(" ")) > 1) {
        // A partial delivery: key, blank, complement; the pool marks it "> ".
        QString clave = celda;
        r.paso([&] {
            if (celda.contains(QLatin1Char('>')))
                clave = vb::Mid(celda, 3);
            clave = clave.trimmed();
        });
        QString complemento;
        r.paso([&] { Sucursal = vb::Left(clave, 4); });
        r.paso([&] { Numero = vb::Mid(clave, 5, 8); });
        r.paso([&] { Letra = vb::Mid(clave, 13, 1); });
        r.paso([&] { complemento = vb::Right(clave, 2).trimmed(); });
        r.paso([&] { ImprimirDetalle(TC, Sucursal, Numero, Letra, complemento); });
        return;
    }
    r.paso([&] { Sucursal = vb::Left(celda, 4); });
    r.paso([&] { Numero = vb::Mid(celda, 5, 8); });
    r.paso([&] { Letra = vb::Right(celda, 1); });
    const bool EsVenta = !gFunciones->EstaEnLista(TC, {QStringLiteral("FCC"), QStringLiteral("FPC"), QStringLiteral("NCC"),
                                                       QStringLiteral("NDC"), QStringLiteral("OC"), QStringLiteral("RMC")});
    // A purchase document's page is asked for with the row's account.
    QString Cuenta;
    if (!EsVenta)
        r.paso([&] { Cuenta = fila.SubItems(4).trimmed(); });
    r.paso([&] {
        if (const auto& detalle = serviciosPaginas().detalleComprobante)
            detalle(TC, Sucursal, Numero, Letra, EsVenta, Cuenta);
    });
}

void frmReparto::ImprimirDetalle(const QString& TC, const QString& Sucursal, const QString& Numero,
                                 const QString& Letra, const QString& IdComplemento)
{
    const QString IdComprobante = Sucursal + Numero + Letra;
    ado::Recordset rs;
    QString lote;
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("ImprimirDetalle"));
    });
    // Only the lines of this document type: another type's lines with the
    // same id are not this document's.
    rutina.paso([&] {
        QString sql = QStringLiteral("select * from V_MV_Stock where TC = '") + gFunciones->TextoSQL(TC.trimmed())
            + QStringLiteral("' and IdComprobante = '") + gFunciones->TextoSQL(IdComprobante)
            + QStringLiteral("' and idcomplemento = '") + gFunciones->TextoSQL(IdComplemento)
            + QStringLiteral("' and CONTROLADOPor = '' ");
        gDB->AbrirRecordset(sql, rs);
    });
    rutina.paso([&] {
        if (rs.BOF() && rs.EOF_())
            return;
        const QString estacion = ClaveEstacionPaginas();
        while (!rs.EOF_()) {
            auto valor = [&](const char* columna) {
                return gFunciones->ValorCampo(rs[columna].Value()).toString();
            };
            const QStringList valores = {valor("TC").trimmed(),        valor("IdComprobante"),
                                         valor("IdArticulo").trimmed(), valor("Descripcion").trimmed(),
                                         valor("Cantidad").trimmed(),   estacion,
                                         valor("IdComplemento")};
            QStringList literales;
            for (const QString& v : valores)
                literales << gFunciones->TextoSQL(v);
            lote += QStringLiteral("\r\n")
                + QStringLiteral("INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,COLUMNA1,COLUMNA2,COLUMNA3,USUARIO,IDCOMPLEMENTO)")
                + QStringLiteral(" VALUES ('") + literales.join(QStringLiteral("','")) + QStringLiteral("')");
            rs.MoveNext();
        }
    });
    rutina.paso([&] {
        if (lote.trimmed().isEmpty())
            return;
        QString sql = QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE TC='") + gFunciones->TextoSQL(TC.trimmed())
            + QStringLiteral("' AND IDCOMPROBANTE='") + gFunciones->TextoSQL(IdComprobante.trimmed())
            + QStringLiteral("' AND USUARIO='") + gFunciones->TextoSQL(ClaveEstacionPaginas()) + QStringLiteral("'")
            + QStringLiteral("\r\n") + lote;
        long afectados = 0;
        gDB->gCnn.Errors().Clear();
        gDB->EjecutaConsultaSQL(sql, afectados);
        if (gDB->gCnn.Errors().Count() > 0) {
            const ado::Error& error = gDB->gCnn.Errors().Item(0);
            vb::MsgBox(ado::TextoParaElOperador(error.NativeError, error.Description));
        }
    });
    rutina.paso([&] { gDB->CierraRecordset(rs); });
    rutina.paso([&] {
        if (const auto& abre = serviciosPaginas().ordenEntrega)
            abre(TC, Sucursal, Numero, Letra, false, IdComplemento);
    });
}
