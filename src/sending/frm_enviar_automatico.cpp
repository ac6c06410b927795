// The automatic mailing of a stored document (VerificaeMail): by a rule of
// v_ma_email for the document's type, or by force.

#include "sending/frm_enviar.h"

#include "sending/frm_enviar_interno.h"

#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/archivo_pie.h"
#include "printing/mail_contactos.h"
#include "startup/configuracion.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>
#include <QUrl>
#include <QWebEngineView>

namespace {

// A rule column's text; Null reads as empty.
QString ColumnaRegla(const ado::Recordset& regla, const char* columna)
{
    return gFunciones->ValorCampo(regla.Fields(QLatin1String(columna)).Value()).toString();
}

} // namespace

// Two routes lead to the same send. A forced one (ForzarEnvio, or the window's automatic checkbox)
// needs no rule and fills only the fields still blank; the other needs an active row of v_ma_email
// and overwrites them from it. Both call prepara for the attachments, then llenaYEnvia.
// ForzarEnvio and PorPantalla are references, so the caller sees the changes made to them here.
void FrmEnviar::VerificaeMail(QString& CuentaDoc, QString& TCDoc, QString& IdDoc, bool& PorPantalla,
                              bool& ForzarEnvio, const QString& eMailFijo)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return int(TratamientoErroresGlobal(e, {}, QStringLiteral("VerificaeMail")));
    });
    bool sinConfirmacion = false;
    QString adjuntos;
    QString copiaHTML;

    // The window must be loaded before its checkbox is read. A ticked box turns the call into a
    // forced one, whatever the caller passed.
    r.paso([&] {
        AseguraCarga();
        if (ChkAutomatico->isChecked())
            ForzarEnvio = true;
    });
    if (!r.activa())
        return;

    // The attachments and the footer's preview; false when the routine ends
    // there (a screen preview, print data that could not be made, or the
    // operator leaving on an error).
    auto prepara = [&]() -> bool {
        // Starts false, so that a preparation that fails halfway counts as not ready and nothing
        // is sent.
        bool listos = false;
        r.paso([&] { listos = PreparaAdjuntos(CuentaDoc, TCDoc, IdDoc, PorPantalla, adjuntos, copiaHTML); });
        if (!r.activa() || !listos || PorPantalla)
            return false;
        r.paso([&] {
            WebBrowser1->show();
            WebBrowser1->move(envio::Px(10), WebBrowser1->y());
            WebBrowser1->resize(envio::Px(envio::AnchoTwips(this) - 260), WebBrowser1->height());
            QString pie;
            GeneraArchivoPie(pie);
            MuestraVistaPrevia(pie);
        });
        return r.activa();
    };

    // The window's fields and the send (or the modal window).
    auto llenaYEnvia = [&](const ado::Recordset* regla) {
        QString pie;
        // The footer is generated again here because prepara keeps its own path to itself and is
        // skipped altogether when a forced call brings no document type.
        r.paso([&] { GeneraArchivoPie(pie); });
        r.paso([&] {
            MostrarAntes = !sinConfirmacion;
            ArchivoWeb = pie;
            TC = TCDoc;
            IdComprobante = IdDoc;
            Cuenta = CuentaDoc;
            txtAttach->setText(adjuntos);
            archAdjunto = adjuntos;
        });
        r.paso([&] {
            // This return leaves only the step: with a blank account the phone box keeps its text
            // and the send goes on.
            if (CuentaDoc.trimmed().isEmpty())
                return;
            txtParaWhatsapp->setText(gDB->DatosTabla(QStringLiteral("vt_clientes"), CuentaDoc, QStringLiteral("fax"),
                                                     QStringLiteral("Codigo"))
                                         .toString());
            LblMailWSapp->setText(txtParaWhatsapp->text());
        });
        auto nombreCuenta = [&] {
            return gDB->DatosTabla(QStringLiteral("ma_cuentas"), CuentaDoc, QStringLiteral("descripcion"),
                                   QStringLiteral("codigo"))
                .toString();
        };
        // Without a rule each field is filled only when blank, so a text already in the window
        // survives. The subject becomes type, number and account name, as in "PR 000100000012A
        // Cliente".
        if (!regla) {
            r.paso([&] {
                if (TextoCampo(QStringLiteral("De")).trimmed().isEmpty())
                    PonCampo(QStringLiteral("De"), Cfg(QStringLiteral("email_de")).trimmed());
            });
            r.paso([&] {
                if (!CuentaDoc.trimmed().isEmpty() && TextoCampo(QStringLiteral("Para")).trimmed().isEmpty())
                    PonCampo(QStringLiteral("Para"),
                             !eMailFijo.isEmpty() ? eMailFijo : ObtieneMailContactos(TCDoc, CuentaDoc));
            });
            r.paso([&] {
                if (TextoCampo(QStringLiteral("Asunto")).trimmed().isEmpty())
                    PonCampo(QStringLiteral("Asunto"), TCDoc + QLatin1Char(' ') + IdDoc + QLatin1Char(' ') + nombreCuenta());
            });
        } else {
            r.paso([&] { PonCampo(QStringLiteral("De"), ColumnaRegla(*regla, "De")); });
            r.paso([&] {
                // The fixed address comes first, then the contacts of the account, and the rule's
                // own recipient only when those give a blank text.
                QString para = !eMailFijo.isEmpty() ? eMailFijo : ObtieneMailContactos(TCDoc, CuentaDoc);
                if (para.trimmed().isEmpty())
                    para = ColumnaRegla(*regla, "Para");
                PonCampo(QStringLiteral("Para"), para);
            });
            r.paso([&] {
                // A rule subject "Envio" for PR 000100000012A gives "Envio(PR 000100000012A) "
                // followed by the account's name.
                PonCampo(QStringLiteral("Asunto"), ColumnaRegla(*regla, "Asunto") + QLatin1Char('(') + TCDoc
                                                       + QLatin1Char(' ') + IdDoc + QStringLiteral(") ") + nombreCuenta());
            });
            r.paso([&] { PonCampo(QStringLiteral("Mensaje"), ColumnaRegla(*regla, "mensaje")); });
        }
        r.paso([&] {
            // The link is made only for type PR and with the setting at SI, both in any letter
            // case.
            if (TCDoc.compare(QStringLiteral("PR"), Qt::CaseInsensitive) != 0
                || mGeneraLinkPresupuesto.compare(QStringLiteral("SI"), Qt::CaseInsensitive) != 0)
                return;
            // The number is cut by position, 4 + 8 + 1 characters: "000100000012A" gives "0001",
            // "00000012" and "A". A shorter number gives short or empty pieces, not an error.
            QString suc = IdDoc.mid(0, 4);
            QString nro = IdDoc.mid(4, 8);
            QString letra = IdDoc.mid(12, 1);
            QString archivo;
            QString adjunto = adjuntos;
            ObtenerLink(suc, nro, letra, true, archivo, adjunto);
        });
        r.paso([&] {
            WebBrowser1->hide();
            QWidget* mensaje = Campo(QStringLiteral("Mensaje"));
            mensaje->resize(mensaje->width(), envio::Px(5460));
        });
        r.paso([&] { CargaMensaje(); });
        // EnviarZuMail stores the sender as the "email_de" setting only while MostrarAntes is
        // true, so a send without confirmation must run with it false. The modal branch sets it
        // back to true.
        r.paso([&] { MostrarAntes = false; });
        if (sinConfirmacion) {
            // The window is unloaded here too because EnviarZuMail returns without doing so on
            // several of its failures.
            r.paso([&] { cmdSend_Click(); });
            r.paso([&] { Descarga(); });
        } else {
            r.paso([&] {
                pSalir = false;
                MostrarAntes = true;
                // exec() returns only when the operator has closed the window, so the clean-up
                // below waits for that.
                exec();
            });
        }
        r.paso([&] {
            // The HTML copy comes from PreparaAdjuntos and is deleted last, after the send or the
            // modal window. With no copy made the path is empty and nothing is removed.
            if (!copiaHTML.isEmpty() && QFileInfo::exists(archivos::RutaLocal(copiaHTML)))
                QFile::remove(archivos::RutaLocal(copiaHTML));
        });
    };

    if (ForzarEnvio) {
        r.paso([&] { sinConfirmacion = gRespuestaEnvio == 1; });
        // Cleared before prepara, which would otherwise stop after the attachments and send
        // nothing.
        r.paso([&] { PorPantalla = false; });
        // With no document type there is nothing to prepare: the attachment list stays empty and
        // the window is still filled and sent.
        if (!TCDoc.isEmpty() && !prepara())
            return;
        llenaYEnvia(nullptr);
    } else {
        // The type is looked for anywhere in the rule's text, taken literally.
        QString sql = QStringLiteral("select * from v_ma_email where codigoactivador like '%") + envio::LiteralLike(TCDoc)
                      + QStringLiteral("%' and baja = 0");
        ado::Recordset regla;
        r.paso([&] { gDB->AbrirRecordset(sql, regla); });
        if (!r.activa())
            return;
        // No matching rule means no mail, only the unload at the end. When several match, the
        // first row is the one used.
        if (!regla.EOF_()) {
            r.paso([&] {
                regla.MoveFirst();
                const vb::Variant valor = regla.Fields(QStringLiteral("SinConfirmacion")).Value();
                // A Null leaves sinConfirmacion false, so the operator is asked.
                if (!valor.isNull())
                    sinConfirmacion = valor.toBool();
            });
            if (!prepara())
                return;
            // The rule is passed by pointer and its columns are read during the filling, so the
            // recordset is closed only afterwards.
            llenaYEnvia(&regla);
            r.paso([&] { gDB->CierraRecordset(regla); });
        }
    }
    if (!r.activa())
        return;
    r.paso([&] { Descarga(); });
}
