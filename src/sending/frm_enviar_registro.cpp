// The end of every send attempt: the send log row, the success and failure
// reports, and the status helpers of the frame "Estado".

#include "sending/frm_enviar.h"

#include "sending/frm_enviar_interno.h"

#include "common/fecha_servidor.h"
#include "common/frm_msgbox.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A list of pieces joined by ";" (addresses, files) cut to `ancho`
// characters at the end of a piece, saying how many were left out
// ("a@x.com;b@x.com ... y 3 más"), so that the column takes it and no piece
// it names is cut; a text that is no list is cut with "...". Whole when it
// fits, or when the width is unknown (0).
QString CabeEnColumna(const QString& texto, long ancho)
{
    if (ancho <= 0 || texto.size() <= ancho)
        return texto;
    const QStringList piezas = texto.split(QLatin1Char(';'));
    // Tries to keep as many pieces as possible and drops one more from the end on each turn. With
    // "aaaa;bbbb;cccc;dddd" and a width of 16, three pieces and the note take 26 characters, two
    // take 21 and one takes 16, so the result is "aaaa ... y 3 más".
    for (qsizetype n = piezas.size() - 1; n >= 1; --n) {
        qsizetype faltan = 0;
        // Blank pieces are not counted as left out: "aaaa;bbbb;" in 9 characters becomes
        // "aaaa;bbbb" without a note.
        for (qsizetype i = n; i < piezas.size(); ++i)
            faltan += piezas[i].trimmed().isEmpty() ? 0 : 1;
        QString r = piezas.mid(0, n).join(QLatin1Char(';'));
        if (faltan > 0)
            r += QString::fromUtf8(" ... y %1 más").arg(faltan);
        if (r.size() <= ancho)
            return r;
    }
    // Reached by a text without ";" or when not even the first piece fits with its note:
    // "ABCDEFGHIJ" in 8 characters gives "ABCDE...". qMax keeps left() from getting a negative
    // count, which would return the whole text.
    const QString marca = QStringLiteral("...");
    return texto.left(qMax<qsizetype>(0, ancho - marca.size())) + marca;
}

} // namespace

// Adds one row to the send log for a mail or a Whatsapp message. CodigoActivador works both ways:
// a failed mail that comes in without one gets it filled from TextoError, and the caller sees the
// new text.
void FrmEnviar::RegistrarEnvio(bool HayError, const QString& TextoError, QString& CodigoActivador,
                               const vb::Variant& esWhatsapp)
{
    // A null or empty value counts as a mail; both are ruled out before the conversion to bool.
    const bool whatsapp = !esWhatsapp.isNull() && !esWhatsapp.isEmpty() && esWhatsapp.toBool();
    errores::Rutina r([](const vb::ErrorVB& e) { return int(TratamientoErroresGlobal(e, {}, QStringLiteral("RegistrarEnvio"))); });
    ado::Recordset rs;
    r.paso([&] {
        // The query serves only to get a recordset with the view's columns for AddNew; "top 1"
        // avoids fetching the whole log, and the row it finds is not changed.
        QString sql = QStringLiteral("select top 1 * from v_ma_emailmov");
        gDB->AbrirRecordset(sql, rs, &gDB->gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    });
    r.paso([&] { rs.AddNew(); });
    const auto pon = [&](const char* columna, const vb::Variant& valor) {
        // Each column is set in a step of its own, not in one step for the whole row.
        r.paso([&] { rs.Fields(QString::fromLatin1(columna)).setValue(valor); });
    };
    // The lists and statuses that can outgrow their column go cut to it: the
    // row is written whatever was sent.
    const auto ponLista = [&](const char* columna, const QString& valor) {
        r.paso([&] {
            // DefinedSize is the column's declared width; the text goes in whole when that is 0.
            ado::Field campo = rs.Fields(QString::fromLatin1(columna));
            campo.setValue(vb::Variant(CabeEnColumna(valor, campo.DefinedSize())));
        });
    };
    if (whatsapp) {
        pon("De", gUsuarioLogeado);
        QString numero = txtParaWhatsapp->text();
        numero = gFunciones->LimpiaCaracteres(
            gFunciones->QuitaCaracteres(envio::SinEspacios(numero), {QStringLiteral("-"), QStringLiteral("/")}));
        pon("Para", numero);
        pon("Asunto", QStringLiteral("Enviado Via Whatsapp"));
        pon("mensaje", envio::TextoDe(txtMensajeWhatsapp));
        pon("Adjunto", QString());
    } else {
        pon("De", TextoCampo(QStringLiteral("De")));
        // The addresses kept in paraEnvio_ take precedence; the field is read only when there are
        // none.
        ponLista("Para", paraEnvio_.isEmpty() ? TextoCampo(QStringLiteral("Para")) : paraEnvio_);
        pon("Asunto", TextoCampo(QStringLiteral("Asunto")));
        pon("mensaje", TextoCampo(QStringLiteral("Mensaje")));
        ponLista("Adjunto", txtAttach->text());
    }
    // Written before a missing code is filled in below, so this column keeps what the caller gave
    // while the status takes the generated text.
    ponLista("CodigoActivador", CodigoActivador);
    pon("FechaHora", vb::Variant::Fecha(FechaServidor()));
    pon("Usuario", gUsuarioLogeado);
    pon("TC", TC);
    pon("IdComprobante", IdComprobante);
    if (!HayError) {
        pon("status", QStringLiteral("OK"));
    } else {
        // A failed mail's row says what failed: the caller's failure text
        // when it gives no status of its own.
        if (!whatsapp && CodigoActivador.isEmpty()) {
            // The text is put on one line and its semicolons become commas, because CabeEnColumna
            // would otherwise take it for a list and drop pieces with a count. As plain text it is
            // cut with "...".
            QString causa = TextoError.simplified();
            CodigoActivador = QStringLiteral("ERROR AL ENVIAR: ") + causa.replace(QLatin1Char(';'), QLatin1Char(','));
        }
        ponLista("status", CodigoActivador);
    }
    pon("Cuenta", Cuenta);
    pon("CuentaEmail", whatsapp ? QStringLiteral("Whatsapp") : mEmailUsuario);
    pon("Tipo", QStringLiteral("E"));
    // Until this call the new row and its values exist only in the recordset.
    r.paso([&] { rs.Update(); });
    r.paso([&] { gDB->CierraRecordset(rs); });
}

// The row is written first, whatever is shown afterwards. Then there are three endings: a window
// working for an event hides, a send to several recipients only clears the progress text, and a
// single one also shows a short notice.
void FrmEnviar::InformarEnvioCorrecto()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        QString codigo;
        RegistrarEnvio(false, QString(), codigo, vb::Variant(false));
    });
    if (!IdEvento.isEmpty()) {
        r.paso([&] { lblProgress->clear(); });
        r.paso([&] { hide(); });
        return;
    }
    // The first entry does not count as a recipient, so three entries mean two addresses and no
    // notice here, while two entries mean one address and go on to the notice. An empty list also
    // ends here.
    if (gDestinatarios.size() - 1 > 1 || gDestinatarios.isEmpty()) {
        r.paso([&] { lblProgress->clear(); });
        return;
    }
    r.paso([&] {
        if (pSilencioso)
            return;
        FrmMsgBox aviso(this);
        aviso.mensaje = QStringLiteral("Mensaje Enviado correctamente");
        aviso.Titulo = QStringLiteral("Aviso del mail");
        aviso.Espera = 2;
        aviso.exec();
    });
    r.paso([&] { lblProgress->clear(); });
}

void FrmEnviar::InformarErrorCuenta()
{
    InformarEnvioFallido(QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta"));
}

// Tells the operator and then writes the row. The code goes in empty, so the status becomes "ERROR
// AL ENVIAR: " and the text.
void FrmEnviar::InformarEnvioFallido(const QString& TextoError)
{
    AvisaEnvioFallido(TextoError);
    QString codigo;
    RegistrarEnvio(true, TextoError, codigo, vb::Variant(false));
}

// Gives notice of the failure without writing a row, for callers that record a status of their
// own.
void FrmEnviar::AvisaEnvioFallido(const QString& TextoError)
{
    if (MostrarAntes && !pSilencioso)
        vb::MsgBox(QString::fromUtf8("El envío del Email falló por las posibles razones:: ") + QStringLiteral("\r\n")
                       + TextoError,
                   vb::vbOKOnly, envio::NombreEjecutable());
    // Runs whether or not the message was shown, so that the window is usable again and the
    // operator can retry.
    lblProgress->clear();
    gFunciones->PunteroEspera(false);
    cmdSend->setEnabled(true);
}

void FrmEnviar::InformarEnvioIncompleto(const QStringList& Direcciones, const QStringList& Respuestas)
{
    const QString crlf = QStringLiteral("\r\n");
    QString texto = QString::fromUtf8("El correo se envió, pero el servidor no aceptó estos destinatarios:");
    // Respuestas may be shorter than Direcciones; an address without an answer is listed without
    // the brackets.
    for (qsizetype i = 0; i < Direcciones.size(); ++i)
        texto += crlf + Direcciones[i] + (i < Respuestas.size() ? QStringLiteral(" (") + Respuestas[i] + QLatin1Char(')') : QString());
    texto += crlf + QStringLiteral("Verifique esas direcciones y vuelva a enviarles el correo");
    if (!pSilencioso)
        vb::MsgBox(texto, vb::vbExclamation, QStringLiteral("Aviso al operador"));
    lblProgress->clear();
    // Given as a status of its own, this replaces the "ERROR AL ENVIAR" text. The semicolons stay,
    // so a long list is cut between addresses and ends with the number left out.
    QString status = QStringLiteral("ENVIO PARCIAL, NO ACEPTADOS: ") + Direcciones.join(QLatin1Char(';'));
    RegistrarEnvio(true, texto, status, vb::Variant(false));
}

void FrmEnviar::ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString&)
{
    // A blank identifier would make the update below match rows by a blank uidl, so nothing is
    // run.
    if (UIDL.trimmed().isEmpty())
        return;
    QString sql = QStringLiteral("Update V_MA_EMAILMOV set STATUS='HTML',contestadopor=")
                  + gDB->SQLValue(Usuario.trimmed(), QStringLiteral("'")).toString() + QStringLiteral(" where uidl=")
                  + gDB->SQLValue(UIDL, QStringLiteral("'")).toString();
    gDB->EjecutaConsultaSQL(sql);
}

void FrmEnviar::MostrarPorcentaje(int Porcentaje)
{
    lblProgress->setText(QString::number(Porcentaje) + QLatin1Char('%'));
}

void FrmEnviar::AgregarEstado(const QString& Texto)
{
    lstStatus->addItem(Texto);
    // Making the new line current and scrolling to it keeps the latest status in view; the
    // selection is then taken off with -1.
    lstStatus->setCurrentRow(lstStatus->count() - 1);
    lstStatus->scrollToItem(lstStatus->item(lstStatus->count() - 1));
    lstStatus->setCurrentRow(-1);
}
