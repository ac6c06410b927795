// The committed delivery date of the listed documents, stamped with a
// save, and the customer header of a document copied into the window's
// hidden header fields while the save hands the document over.

#include "trips/frm_reparto.h"

#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "data/tratamiento_errores.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/fechas.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/vexanor.h"
#include "trips/cambio_viajes.h"
#include "trips/lista_documentos.h"

#include <QLineEdit>
#include <QTabWidget>

ListaDocumentos* frmReparto::ListaDelSello(bool& Marcadas) const
{
    switch (SSTab1->currentIndex()) {
    case 0:
        Marcadas = true;
        return ListView1;
    case 1:
        Marcadas = false;
        return ListView2;
    default:
        return nullptr;
    }
}

QString frmReparto::SelloFechaEntCpte(const ElementoLista& Fila, bool Marcada)
{
    // The list's texts go in as they stand, each escaped; the first row of
    // the document only.
    return QStringLiteral("UPDATE v_mv_cpte SET fechaentcpte = ")
           + (Marcada ? LiteralFecha(vb::Now()) : QStringLiteral("NULL"))
           + QStringLiteral(" WHERE ID = (SELECT TOP 1 ID FROM v_mv_cpte WHERE tc = '")
           + gFunciones->TextoSQL(Fila.SubItems(1)) + QStringLiteral("' and idcomprobante = '")
           + gFunciones->TextoSQL(Fila.SubItems(2)) + QStringLiteral("' ORDER BY ID)");
}

QStringList frmReparto::SellosFechaEntCpte() const
{
    QStringList sellos;
    bool marcadas = false;
    ListaDocumentos* lista = ListaDelSello(marcadas);
    if (!lista)
        return sellos;
    auto filas = lista->ListItems();
    const qint16 cantidad = qint16(filas.Count());
    for (qint16 i = 1; i <= cantidad; ++i) {
        const ElementoLista fila = filas(i);
        if (fila.Checked() == marcadas)
            sellos << SelloFechaEntCpte(fila, marcadas);
    }
    return sellos;
}

bool frmReparto::GrabarFechaEntCpte()
{
    const QStringList sellos = SellosFechaEntCpte();
    if (sellos.isEmpty())
        return true;
    // One transaction: a database that refuses a row (a full disk) leaves
    // every date as it was.
    sentencias_viaje::CambioDeViajes cambio;
    for (const QString& sello : sellos)
        if (!cambio.Ejecuta(sello))
            break;
    if (cambio.Confirmar())
        return true;
    AvisaFallo(cambio, QStringLiteral("Las fechas comprometidas quedan como estaban: no se grabo nada."));
    return false;
}

void frmReparto::AsignaDatosEncabezadoCpte(ado::Recordset& LrcsTemp)
{
    errores::Rutina r([](const vb::ErrorVB& error) {
        return gFunciones->TrataError(error, {}, QStringLiteral("AsignaDatosEncabezadoCpte"));
    });
    const QList<QWidget*> campos = ElementosTxtfields();
    auto campo = [&](const char* dataField) -> QLineEdit* {
        const int indice = gControles->IndiceDataField(QLatin1String(dataField), campos);
        if (indice < 0)
            vb::Raise(340);
        return txtfields(indice);
    };
    auto valor = [&](const char* columna) {
        return vb::Trim(gFunciones->ValorCampo(LrcsTemp[QLatin1String(columna)].Value()).toString());
    };
    // A header field shows the whole value: its length limit is the
    // operator's, as in a text box filled by code.
    auto escribe = [&](const char* dataField, const QString& texto) {
        QLineEdit* destino = campo(dataField);
        if (destino->maxLength() < texto.size())
            destino->setMaxLength(int(texto.size()));
        destino->setText(texto);
    };
    auto siempre = [&](const char* dataField, const char* columna) {
        r.paso([&] { escribe(dataField, valor(columna)); });
    };

    siempre("CUENTA", "Cuenta");
    siempre("SUCURSALCUENTA", "SucursalCuenta");
    siempre("NOMBRE", "Nombre");
    siempre("TELEFONO", "Telefono");
    siempre("DOMICILIO", "Domicilio");
    siempre("LOCALIDAD", "Localidad");
    siempre("CODIGOPOSTAL", "CODIGOPOSTAL");
    r.paso([&] { escribe("comprobante", valor("TC") + QLatin1Char(' ') + valor("IdComprobante")); });
    siempre("CONDICIONIVA", "CondicionIva");
    // Steps that do not overwrite: an error in the test goes on with the
    // assignment.
    auto siVacio = [&](const char* dataField, const char* columna) {
        bool vacio = true;
        r.paso([&] { vacio = vb::Trim(campo(dataField)->text()).isEmpty(); });
        if (vacio)
            r.paso([&] { escribe(dataField, valor(columna)); });
    };
    siVacio("DocumentoTipo", "documentotipo");
    siVacio("DocumentoNumero", "DOCUMENTONUMERO");
    bool nulo = false;
    r.paso([&] { nulo = LrcsTemp[QStringLiteral("IdDeposito")].Value().isNull(); });
    if (!nulo)
        r.paso([&] { escribe("IdDeposito", valor("IdDeposito")); });
    siempre("Lugar1", "Transporte_Nombre");
    siempre("Lugar2", "Transporte_Domicilio");
}
