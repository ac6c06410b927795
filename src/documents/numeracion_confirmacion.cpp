// Confirming a used number: the book's counter moves on and the number is
// recorded in the used-number control table.

#include "documents/numeracion.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "documents/numeracion_interno.h"
#include "platform/ado/recordset.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/vb.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDateTime>

using namespace numeracion;

namespace {

// The condition that keeps a counter from moving backwards: another save may
// have passed the number this one sets.
QString SoloSiSube(const QString& Letra, const QString& numero)
{
    return QStringLiteral(" AND (") + Letra + QStringLiteral("_ULTIMO_NRO IS NULL OR ") + Letra +
           QStringLiteral("_ULTIMO_NRO < ") + numero + QStringLiteral(")");
}

// Whether book `Talonario` of the type issues the number for the branch
// and letter: its letter's branch is `Sucursal` and its range holds it.
bool LibroDelNumero(const QString& tipo, long Talonario, const QString& Sucursal, const QString& Numero,
                    const QString& Letra)
{
    const QString letra = Letra.trimmed().isEmpty() ? QStringLiteral("X") : Letra.trimmed().toUpper();
    if (Talonario == 0 || !EsLetraComprobante(letra))
        return false;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + gFunciones->TextoSQL(tipo.trimmed(), 4) +
                  QStringLiteral("' AND TALONARIO = ") + QString::number(Talonario);
    gDB->AbrirRecordset(sql, rs);
    bool suyo = false;
    if (ado::HayFila(rs)) {
        const double numero = gFunciones->ValorDoble(Numero);
        const vb::Variant sucursal = Campo(rs, letra + QStringLiteral("_SUC_DEFAULT"));
        suyo = !sucursal.isNull() && gFunciones->ValorDoble(gFunciones->ValorCampo(sucursal)) == gFunciones->ValorDoble(Sucursal) &&
               numero >= 1 && numero >= numeracion::Numero(rs, letra + QStringLiteral("_NRO_DESDE")) &&
               numero <= numeracion::Numero(rs, letra + QStringLiteral("_NRO_HASTA"));
    }
    gDB->CierraRecordset(rs);
    return suyo;
}

} // namespace

void ActualizaNumeroComprobante(const QString& TC, const QString& Sistema, const QString& Sucursal,
                                const QString& NumeroSiguiente, QString& Letra, bool SoloSQL, QString& SQL,
                                bool ControlSiempre, bool SinActualizarContador)
{
    // The letter names the counter's column: any other text builds nothing.
    if (!Letra.trimmed().isEmpty() && !EsLetraComprobante(Letra.trimmed()))
        return;
    auto rutina = RutinaConDialogo(QStringLiteral("ConsultaComprobante"));
    QString tipo = TC;
    rutina.paso([&] { tipo = ObtieneTCNumeracion(TC); });
    bool contador = true;
    rutina.paso([&] {
        // The counter that moves is that of the book the number was taken
        // from: the one the last proposal of the type took it from, when
        // its range holds it for the branch and letter (of overlapping
        // books, a business unit's own one comes first); else the book
        // whose range holds it. The number plus one may lie past its range,
        // in the next book of the branch or in none.
        QString mensaje;
        const QString usado = QString::number(qint64(gFunciones->ValorDoble(NumeroSiguiente)) - 1);
        if (!LibroDelNumero(tipo, gTalonario[tipo], Sucursal, usado, Letra))
            ValidaTalonario(tipo, Sucursal, usado, Letra, mensaje, QString());
    });
    const QString tipoSQL = gFunciones->TextoSQL(tipo.trimmed(), 4);
    const QString siguiente = NumeroSQL(NumeroSiguiente);
    ado::Recordset rs;
    bool libroVentas = false;
    bool libroContable = false;
    QString talonario;
    rutina.paso([&] {
        talonario = QString::number(gTalonario[tipo]);
        QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") + tipoSQL +
                      QStringLiteral("' AND TALONARIO =") + talonario;
        gDB->AbrirRecordset(sql, rs);
    });
    rutina.paso([&] { libroVentas = ado::HayFila(rs); });
    if (!libroVentas && rutina.activa()) {
        rutina.paso([&] {
            gDB->CierraRecordset(rs);
            QString sql = QStringLiteral("SELECT * FROM TA_Comprobantes WHERE CODIGO = '") + tipoSQL +
                          QStringLiteral("' AND SISTEMA = '") + gFunciones->TextoSQL(Sistema.trimmed()) +
                          QStringLiteral("' AND TALONARIO = ") + talonario;
            gDB->AbrirRecordset(sql, rs);
        });
        rutina.paso([&] { libroContable = ado::HayFila(rs); });
    }

    if (libroVentas || libroContable) {
        bool mismaSucursal = false;
        QString letra;
        rutina.paso([&] {
            if (Letra.trimmed().isEmpty())
                Letra = QStringLiteral("X");
            letra = Letra.trimmed();
            mismaSucursal = gFunciones->ValorDoble(gFunciones->ValorCampo(Campo(rs, letra + QStringLiteral("_SUC_DEFAULT")))) ==
                            gFunciones->ValorDoble(Sucursal);
        });
        if (mismaSucursal) {
            rutina.paso([&] {
                // A counter already past the used number is left alone.
                const vb::Variant ultimo = Campo(rs, letra + QStringLiteral("_ULTIMO_NRO"));
                if (!ultimo.isNull() && gFunciones->ValorDoble(ultimo) + 1 > gFunciones->ValorDoble(NumeroSiguiente))
                    contador = false;
            });
            // The book row that holds the counter: a sales or stock book of
            // V_TA_CPTE, or an accounting book of TA_Comprobantes.
            const QString donde = libroVentas
                                      ? QStringLiteral(" WHERE CODIGO = '") + tipoSQL + QStringLiteral("' AND TALONARIO=") + talonario
                                      : QStringLiteral(" WHERE CODIGO = '") + tipoSQL + QStringLiteral("' AND SISTEMA = '") +
                                            gFunciones->TextoSQL(Sistema.trimmed()) + QStringLiteral("' AND TALONARIO =") +
                                            talonario;
            const QString tabla = libroVentas ? QStringLiteral("V_TA_CPTE") : QStringLiteral("TA_Comprobantes");
            if (SoloSQL) {
                rutina.paso([&] {
                    if (contador && !SinActualizarContador)
                        SQL = QStringLiteral(" UPDATE ") + tabla + QStringLiteral(" SET ") + letra +
                              QStringLiteral("_ULTIMO_NRO = ") + siguiente + donde + SoloSiSube(letra, siguiente);
                });
                rutina.paso([&] {
                    const QString sistemaLibro = gFunciones->ValorCampo(Campo(rs, QStringLiteral("Sistema"))).toString();
                    if (sistemaLibro.compare(QLatin1String("Contable"), Qt::CaseInsensitive) == 0 || ControlSiempre ||
                        EsTipo(tipo, "OC")) {
                        SQL += QStringLiteral("\r\n") +
                               QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('") + tipoSQL +
                               QStringLiteral("','") + ConCeros(gFunciones->ValorDoble(Sucursal), QStringLiteral("0000")) +
                               QStringLiteral("','") +
                               ConCeros(gFunciones->ValorDoble(NumeroSiguiente) - 1, QStringLiteral("00000000")) +
                               QStringLiteral("','") + gFunciones->TextoSQL(Letra) + QStringLiteral("')") + QStringLiteral("\r\n");
                    }
                });
            } else if (contador) {
                rutina.paso([&] {
                    QString sql = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + letra +
                                  QStringLiteral("_ULTIMO_NRO = ") + siguiente + QStringLiteral(", FechaHora_Modificacion = ") +
                                  // The four-digit year: the database's own reading of two never decides.
                                  gDB->SQLValue(vb::Variant(vb::Format(vb::Variant::Fecha(vb::Now()),
                                                                       QStringLiteral("dd/mm/yyyy hh:mm"))),
                                                QStringLiteral("'"))
                                      .toString() +
                                  donde + SoloSiSube(letra, siguiente);
                    gDB->gCnn.Errors().Clear();
                    gDB->EjecutaConsultaSQL(sql);
                    // A failed update is reported, not taken for a confirmed number.
                    if (gDB->gCnn.Errors().Count() > 0) {
                        const ado::Error& error = gDB->gCnn.Errors().Item(0);
                        vb::Raise(error.Number, error.Description, QStringLiteral("ActualizaNumeroComprobante"));
                    }
                });
            }
        }
    } else if (rutina.activa()) {
        rutina.paso([&] {
            gDB->CierraRecordset(rs);
            QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") + tipoSQL + QStringLiteral("'");
            gDB->AbrirRecordset(sql, rs);
        });
        rutina.paso([&] {
            if (ado::HayFila(rs)) {
                const vb::Variant externo = Campo(rs, QStringLiteral("Externo"));
                if (!externo.isNull() && ValorBooleano(gFunciones->ValorCampo(externo).toString(), true))
                    SQL.clear();
            } else {
                vb::MsgBox(QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado"),
                           vb::vbCritical, QStringLiteral("ATENCION"));
            }
        });
    }
    gDB->CierraRecordset(rs);
}
