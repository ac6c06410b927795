// Small services of the document class around one document: its action-log
// row, the balance of a customer's real charges and the documents derived
// from it. Every text reaches the SQL through the literal helpers.
#include "documents/clscmncptes.h"
#include "documents/selector_comprobantes.h"

#include "common/formatos.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"

#include <QDialog>
#include <QVariant>
#include <memory>

namespace {

// Puts the quotes around what TextoSQL returns, so a caller passes bare text. A value that already
// carries its quotes, such as the action letter in ActualizaBuchon, must not go through here.
QString Citado(const QString& texto)
{
    return QLatin1Char('\'') + gFunciones->TextoSQL(texto) + QLatin1Char('\'');
}

// The cursor is forward-only and read-only: callers can test for a row and walk the rows once, but
// not go back or edit.
void Abre(QString sql, ado::Recordset& rs)
{
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
}

// The documents that name this one as their origin.
QString DerivadosDe(const QString& TC, const QString& SucNroLetra)
{
    // The WHERE is left open for callers to append further conditions, each starting with a space
    // and AND. The nolock hint means rows of uncommitted transactions can be read too.
    return QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = '") +
           gFunciones->TextoSQL(TC.trimmed(), 4) + QStringLiteral("' AND COMPROBANTEORIGEN = '") +
           gFunciones->TextoSQL(SucNroLetra.trimmed()) + QStringLiteral("'");
}

} // namespace

// Builds one log row as column and value pairs in the shared gCamposValores, turns them into an
// INSERT, then either runs it or hands it back. Whatever the shared list held before is lost.
void ClsCmnCptes::ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                  bool lEsAlta, bool lEsModificacion, bool GeneraSentencia, QString& SentenciaSQL,
                                  const QString& /*NroAsiento*/, const QString& Cuenta, const QString& ProcesoLote)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    // Eleven slots, one for each pon call below. Adding a column means raising this number too,
    // since at() throws on index 11.
    r.paso([&] { gCamposValores.assign(11, CampoValor{}); });
    std::size_t i = 0;
    const auto pon = [&](const char* campo, const std::function<QString()>& valor) {
        r.paso([&] {
            CampoValor& par = gCamposValores.at(i);
            par.Campo = QString::fromLatin1(campo);
            par.Valor = valor();
        });
        // Advancing outside the step keeps each column tied to its own slot, whether or not
        // computing the value completed.
        ++i;
    };
    pon("TC", [&] { return Citado(gFunciones->TextoSQL(TC.trimmed(), 4)); });
    pon("IdComprobante", [&] { return Citado(SucNroLetra); });
    // A number, so only its numeric value reaches the statement.
    pon("IdComplemento", [&] { return QString::number(gFunciones->ValorEntero(vb::Variant(IdComplemento))); });
    // lEsAlta wins when both flags are set, and neither flag gives 'B'. The quotes are part of the
    // literals, so Citado is not used.
    pon("Tipo_accion", [&] { return QString::fromLatin1(lEsAlta ? "'A'" : lEsModificacion ? "'M'" : "'B'"); });
    pon("FECHAHORA",
        // The four-digit year: the database's own reading of two never decides.
        [&] { return Citado(vb::Format(vb::Variant::Fecha(vb::Now()), QStringLiteral("dd/mm/yyyy hh:mm"))); });
    pon("Usuario", [&] { return Citado(gUsuarioLogeado); });
    pon("PC", [&] { return Citado(gSistema->NombrePC()); });
    pon("SYSTEMUSER", [&] { return Citado(NombrePrograma()); });
    pon("Proceso", [&] {
        return Citado(gFunciones->LargoFijo(NombrePrograma().trimmed() + QLatin1Char(' ') + gParametroAdicional, 255));
    });
    pon("ProcesoLote", [&] { return Citado(gFunciones->LargoFijo(ProcesoLote.trimmed(), 25).trimmed()); });
    pon("Cuenta", [&] { return Citado(gFunciones->LargoFijo(Cuenta.trimmed(), 15).trimmed()); });
    QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    r.paso([&] { ArmaSentenciaInsert(sql, gCamposValores, true); });
    // With GeneraSentencia set nothing is written to the log here: the caller gets the INSERT and
    // has to run it. Otherwise it runs at once and SentenciaSQL keeps its earlier content.
    r.paso([&] {
        if (GeneraSentencia)
            SentenciaSQL = sql;
        else
            gDB->EjecutaConsultaSQL(sql);
    });
}

// SUM without GROUP BY returns one row even for a customer with no charges, with a NULL amount, so
// the value is read without checking for a row first.
vb::Moneda ClsCmnCptes::ImporteCargosReales(const QString& Cuenta)
{
    vb::Moneda importe;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("ImporteCargosReales@"));
    });
    ado::Recordset rs;
    r.paso([&] {
        Abre(QStringLiteral("SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = '") +
                 gFunciones->TextoSQL(Cuenta.trimmed()) + QStringLiteral("'"),
             rs);
    });
    r.paso([&] { importe = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["Importe"].Value())); });
    return importe;
}

// The three reference parameters are outputs, filled from the selector once it has been shown.
void ClsCmnCptes::ConsultaComprobante(const QString& TC, QString& respuesta, const QString& Filtro,
                                      QString& IdComplemento, QString& Proveedor)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("ConsultaComprobante"));
    });
    std::unique_ptr<SelectorComprobantes> selector;
    r.paso([&] { selector = NuevoSelectorComprobantes(); });
    // Without a selector the outputs keep whatever the caller had in them.
    if (!selector)
        return;
    r.paso([&] { selector->setTC(TC); });
    r.paso([&] { selector->setFiltro(Filtro); });
    r.paso([&] { selector->setNroComprobante(QString()); });
    // The type, filter and empty number have to be set before this call, and the answers read
    // after it.
    r.paso([&] { selector->Mostrar(); });
    r.paso([&] { respuesta = selector->NroComprobante(); });
    r.paso([&] { IdComplemento = selector->IdComplemento(); });
    r.paso([&] { Proveedor = selector->Proveedor(); });
}

// Passes the customer and Matricula as named properties before exec(), which blocks until the
// dialog closes. The dialog is not deleted here, so it stays with the caller.
void ClsCmnCptes::ControlDeCargosReales(QDialog* FrmCtrlCargosReales, const QString& Cliente,
                                        const QString& Matricula)
{
    // A null form raises error 91 to the caller, as this method has no error routine of its own.
    if (!FrmCtrlCargosReales)
        vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
    FrmCtrlCargosReales->setProperty("Cliente", Cliente);
    FrmCtrlCargosReales->setProperty("Matricula", Matricula);
    FrmCtrlCargosReales->exec();
}

// True as soon as one derived document matches the complement as well. TenerEnCuentaAnulados drops
// the ANULADA condition: if the only derived document is annulled, the answer is true with the
// flag and false without it.
bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                                  const QString& Complemento, bool TenerEnCuentaAnulados)
{
    ado::Recordset rs;
    Abre(DerivadosDe(TC, SucNroLetra) + QStringLiteral(" AND COMPLEMENTOORIGEN = '") +
             gFunciones->TextoSQL(Complemento) + QStringLiteral("' ") +
             (TenerEnCuentaAnulados ? QString() : QStringLiteral(" AND ANULADA = 0")),
         rs);
    return ado::HayFila(rs);
}

// Adds up the amounts of the derived documents that are not annulled: rows of 100 and 50 plus an
// annulled 30 give 150. Unlike EstaRelacionadoAOtroComprobante it does not filter by complement,
// so documents derived from any complement of the same number are included.
vb::Moneda ClsCmnCptes::ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra)
{
    ado::Recordset rs;
    Abre(DerivadosDe(TC, SucNroLetra) + QStringLiteral(" AND ANULADA = 0"), rs);
    vb::Moneda total;
    // With no derived documents the total is returned as it was default-constructed.
    if (!ado::HayFila(rs))
        return total;
    for (; !rs.EOF_(); rs.MoveNext())
        total += gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["Importe"].Value()));
    return total;
}
