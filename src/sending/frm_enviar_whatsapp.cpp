// The WhatsApp message: WhatsApp Web's send page opened in the browser with
// the number and the text, and the text copied to the clipboard.

#include "sending/frm_enviar.h"

#include "sending/configuracion_envios.h"
#include "sending/frm_enviar_interno.h"

#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>

QString envio::SinEspacios(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c.category() != QChar::Separator_Space)
            r += c;
    return r;
}

namespace {

// The number as WhatsApp wants it: no blanks (of any width), dashes, slashes
// or plus signs.
QString NumeroLimpio(const QString& numero)
{
    QString n = envio::SinEspacios(numero);
    for (const char* quita : {"-", "/", "+"})
        n.remove(QLatin1String(quita), Qt::CaseInsensitive);
    return gFunciones->LimpiaCaracteres(n);
}

// Digits 0 to 9 only.
bool SoloDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The text for the link: every line end one "%0A", everything but the
// unreserved characters as UTF-8 escapes.
QString TextoCodificado(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

} // namespace

void FrmEnviar::cmdEnviarWhatsapp_Click()
{
    AseguraCarga();
    const QString telefono = txtParaWhatsapp->text();
    const QString texto = envio::TextoDe(txtMensajeWhatsapp);
    const QString avisoNumero = QString::fromUtf8("Debe informar el número de contacto");
    if (telefono.trimmed().isEmpty()) {
        vb::MsgBox(avisoNumero, vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    if (texto.trimmed().isEmpty()) {
        vb::MsgBox(QStringLiteral("Debe informar el mensaje a enviar"), vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    QString numero = NumeroLimpio(telefono);
    // A number of dashes or blanks only is no number.
    if (numero.trimmed().isEmpty()) {
        vb::MsgBox(avisoNumero, vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    // The phone is its digits: anything else left ("#2", "&text=...",
    // "(casa)", "int.2") is not dialled, and would change the link.
    if (!SoloDigitos(numero)) {
        vb::MsgBox(QString::fromUtf8("El número de contacto debe tener solo dígitos (puede separarlos con blancos, "
                                     "guiones o barras): ")
                       + telefono.trimmed(),
                   vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    if (numero.left(3).compare(QStringLiteral("549"), Qt::CaseInsensitive) != 0)
        numero = QStringLiteral("549") + numero;
    numero = QLatin1Char('+') + numero;
    const QString enlace = QStringLiteral("https://") + envios::ServidorWhatsapp() + QStringLiteral("/send?phone=")
                           + QString::fromLatin1(QUrl::toPercentEncoding(numero)) + QStringLiteral("&text=")
                           + TextoCodificado(texto);
    const long abierto = gSistema->EjecutaArchivo(0, QStringLiteral("open"), enlace, QString(), QString(), 1);
    if (abierto <= 32) {
        vb::MsgBox(QStringLiteral("No se pudo abrir WhatsApp Web"), vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    QString codigo;
    RegistrarEnvio(false, QString(), codigo, vb::Variant(true));
    pSalir = true;
}

void FrmEnviar::CmdCopiar_Click()
{
    AseguraCarga();
    errores::Rutina r([](const vb::ErrorVB&) { return 0; });
    r.paso([&] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(envio::TextoDe(txtMensajeWhatsapp));
    });
    r.paso([&] {
        lblAviso->show();
        lblAviso->repaint();
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QApplication::processEvents();
        lblAviso->hide();
    });
}
