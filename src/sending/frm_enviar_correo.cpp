// The mail send: the account's SMTP server through the mail component, or
// the Outlook companion; the report, the log row and the window's close.

#include "sending/frm_enviar.h"

#include "sending/configuracion_envios.h"
#include "sending/frm_enviar_interno.h"
#include "sending/cuerpo_mensaje.h"

#include "common/estilo_css.h"
#include "data/estado_inicio.h"
#include "platform/correo/zu_email.h"
#include "platform/curl/lineas_protocolo.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSeleccionMultiple = QStringLiteral("Seleccion Multiple");
const QString kAvisoOperador = QStringLiteral("Aviso al operador");

// The subject in lower case with its first character in upper case.
QString Asunto(const QString& texto)
{
    const QString minusculas = texto.toLower();
    return minusculas.left(1).toUpper() + minusculas.mid(1);
}

// The SMTP port of "email_puerto": its leading number, a port's; no number,
// or one no port has, reads 0 (the service's own port).
constexpr vb::RangoAjuste kRangoPuerto{0, 65535, 0};

// A message followed by the cause of the failure, when there is one.
QString ConCausa(const QString& mensaje, const QString& causa)
{
    return causa.trimmed().isEmpty() ? mensaje : mensaje + kCrLf + kCrLf + QStringLiteral("Causa: ") + causa.trimmed();
}

// An error of the send as the operator reads it: title and text by number,
// and the cause the component found (the server's reply, or what the
// network did).
void MuestraErrorEnvio(const vb::ErrorVB& e)
{
    QString titulo;
    QString texto;
    switch (e.Number) {
    case 3749:
        titulo = QStringLiteral("Aviso al Operador");
        texto = QString::fromUtf8("Los datos de cuenta no son correctos. Por favor verifique la configuración de su Cuenta");
        break;
    case ZuEmail::kSinRemitente:
        titulo = QStringLiteral("Error al enviar correo");
        texto = QStringLiteral("Faltan Datos. Verifique su Configuracion");
        break;
    case ZuEmail::kEnvioRechazado:
        titulo = QString::fromUtf8(" No se envió el correo ");
        texto = QString::fromUtf8("La dirección de correo y/o la contraseña") + kCrLf + QStringLiteral("no son correctas.");
        break;
    case ZuEmail::kSinConexion:
        titulo = QStringLiteral("Error al enviar correo");
        texto = QString::fromUtf8(" No hay conexión a internet. Proceso cancelado.");
        break;
    default:
        titulo = QString::fromUtf8(" No se envió el correo. ");
        texto = e.Description;
        break;
    }
    vb::MsgBox(texto == e.Description ? texto : ConCausa(texto, e.Description), vb::vbCritical, titulo);
}

// A status for the log: its head, then what it names on one line, each ";"
// a "," (the row is cut to its column at a ";", as a list).
QString Estado(const QString& cabeza, const QString& texto)
{
    QString t = texto.simplified();
    return cabeza + t.replace(u';', u',');
}

// The log's status of a failed logon: the refused login with the server's
// reply, the missing TLS, or the connection that failed and why.
QString EstadoDeLaConexion(const ZuEmail& correo)
{
    if (correo.LoginRechazado())
        return Estado(QStringLiteral("ERROR AL ENVIAR, LOGIN RECHAZADO: "),
                      correo.RespuestaRechazo().isEmpty() ? correo.Causa() : correo.RespuestaRechazo());
    if (correo.SinConexionSegura())
        return QStringLiteral("ERROR AL ENVIAR, EL SERVIDOR NO OFRECE TLS");
    return Estado(QStringLiteral("ERROR AL ENVIAR, CONEXION FALLIDA: "), correo.Causa());
}

// The log's status of a send the server refused: the recipients it refused
// when it took none, or its reply to the sender or the message; empty for
// any other failure.
QString EstadoDelRechazo(const ZuEmail* correo)
{
    if (!correo)
        return {};
    if (correo->TodosRechazados()) {
        QStringList direcciones;
        for (const ZuEmail::NoAceptado& n : correo->NoAceptados())
            direcciones << n.direccion;
        return QStringLiteral("ERROR AL ENVIAR, NO ACEPTADOS: ") + direcciones.join(QLatin1Char(';'));
    }
    if (!correo->RespuestaRechazo().isEmpty())
        return Estado(QStringLiteral("ERROR AL ENVIAR: "), correo->RespuestaRechazo());
    return {};
}

} // namespace

QStringList envio::Destinatarios(const QString& texto)
{
    const QStringList piezas = texto.trimmed().contains(QLatin1Char(';')) ? texto.trimmed().split(QLatin1Char(';'))
                                                                           : QStringList{texto};
    QStringList r;
    for (const QString& p : piezas)
        if (!p.trimmed().isEmpty())
            r << p;
    return r;
}

std::unique_ptr<ZuEmail> FrmEnviar::getZuMail()
{
    return std::make_unique<ZuEmail>();
}

bool FrmEnviar::EnviarZuMail()
{
    AseguraCarga();
    bool enviado = false;
    bool terminar = false;  // go to the finishing steps
    paraEnvio_.clear();
    bool porOutlook = false;  // that route writes its own log rows
    // Every attempt that fails writes its log row, as one that succeeds does;
    // `estado`, when given, says what happened.
    const auto registraFalla = [this, &porOutlook](const QString& texto, const QString& estado = QString()) {
        if (porOutlook)
            return;
        QString codigo = estado;
        RegistrarEnvio(true, texto, codigo, vb::Variant(false));
    };
    // Every exit that leaves the window open leaves it usable, after its log row.
    const auto dejaUsable = [this, &registraFalla](const QString& texto, const QString& estado = QString()) {
        registraFalla(texto, estado);
        cmdSend->setEnabled(true);
        gFunciones->PunteroEspera(false);
        paraEnvio_.clear();
    };
    std::unique_ptr<ZuEmail> correo;
    try {
        // The last message is only the next one's proposal: one longer than
        // the setting holds (a page handed over) is not remembered, and the
        // last one that fitted stays, without a word to the operator.
        const QString mensaje = TextoCampo(QStringLiteral("Mensaje"));
        if (!CorreEnPrograma(envio::modulosSuite().facturacionAutomatica) && CabeEnValorAux(mensaje))
            GrabaDfg(QStringLiteral("UM_") + gUsuarioLogeado.trimmed() + envio::NombreEjecutable().trimmed(),
                     vb::Variant(QString()), mensaje, false, QStringLiteral("DATOS"), true, false);
        {
            QString vacio1;
            QString vacio2;
            QString vacio3;
            GrabarContacto(vacio1, vacio2, vacio3);
        }

        // After a multiple selection the recipients are the ticked
        // contacts' addresses, a contact's stored list split as the "Para"
        // box splits it.
        QStringList multiples;
        const bool esMultiple = TextoCampo(QStringLiteral("Para")).trimmed().compare(kSeleccionMultiple, Qt::CaseInsensitive) == 0;
        if (esMultiple) {
            for (const QString& tildado : gDestinatarios.mid(1))
                multiples << envio::Destinatarios(tildado);
            paraEnvio_ = multiples.join(QLatin1Char(';'));
        }

        long puerto = long(vb::EnteroDeAjuste(Cfg(QStringLiteral("email_puerto")), kRangoPuerto));
        QString servidor;
        if (mEmailServer == QStringLiteral("Hotmail")) {
            servidor = envios::SmtpHotmail();
            if (puerto == 0)
                puerto = 25;
        } else if (mEmailServer == QStringLiteral("Gmail")) {
            servidor = envios::SmtpGmail();
            if (puerto == 0)
                puerto = 465;
        } else {
            servidor = mEmailOtroServer.toString();
            const QString propio = envios::RemitentePropio();
            const QString propio2 = envios::RemitentePropio2();
            if ((!propio.isEmpty() && mEmailUsuario == propio) || (!propio2.isEmpty() && mEmailUsuario == propio2))
                puerto = 465;
        }

        if (Cfg(QStringLiteral("eMail_Outlook")).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0) {
            porOutlook = true;
            EnviarDesdeOutLook();
            terminar = true;
        }

        if (!terminar) {
            correo = getZuMail();
            if (!correo) {
                const QString aviso = QStringLiteral("No se encuentra la biblioteca ZuEmail.DLL o la misma no esta registrada correctamente, verifiquelo y vuelva a intentarlo");
                if (!pSilencioso)
                    vb::MsgBox(aviso, vb::vbCritical, kAvisoOperador);
                dejaUsable(aviso, QStringLiteral("ERROR AL ENVIAR, NO SE ENCUENTRA ZUEMAIL"));
                return false;
            }
            if (!correo->Conectar(servidor, mEmailUsuario, mEmailPassword, puerto)) {
                // The user and password never cross without TLS: say so
                // rather than blame them. Otherwise the cause follows the
                // usual advice: a server that is down is no wrong password.
                const QString aviso =
                    correo->SinConexionSegura()
                        ? QStringLiteral("El servidor SMTP no ofrece una conexión segura (TLS), sin la cual no se "
                                         "envían el usuario y la contraseña.")
                              + kCrLf + QStringLiteral("Verifique el servidor y el puerto y vuelva a intentarlo")
                        : ConCausa(QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados") + kCrLf
                                       + QStringLiteral("Verifique los puertos habituales son: 587 465 25 ")
                                       + QString::fromUtf8("verifique tambien usuario y contraseña") + kCrLf
                                       + QStringLiteral("y vuelva a intentarlo"),
                                   correo->Causa());
                if (!pSilencioso)
                    vb::MsgBox(aviso, vb::vbCritical, kAvisoOperador);
                dejaUsable(aviso, EstadoDeLaConexion(*correo));
                return false;
            }
        }

        if (!terminar) {
            cmdSend->setEnabled(false);
            lstStatus->clear();
            gFunciones->PunteroEspera(true);
            if (!correo->Crear()) {
                const QString aviso = QStringLiteral("No se ha podido crear el correo con los parametros indicados, verifiquelo y vuelva a intentarlo");
                if (!pSilencioso)
                    vb::MsgBox(aviso, vb::vbCritical);
                registraFalla(aviso, QStringLiteral("ERROR AL ENVIAR, NO SE PUDO CREAR EL CORREO"));
                terminar = true;
            }
        }

        if (!terminar) {
            const QString de = TextoCampo(QStringLiteral("De"));
            if (de.contains(QLatin1Char('@'))) {
                correo->Remitente = mEmailUsuario;
                correo->ResponderA = de;
            } else if (Cfg(QStringLiteral("email_de")).trimmed().isEmpty()) {
                const QString aviso = QStringLiteral("Por favor escriba el Email De, y vuelva a intentar");
                if (!pSilencioso)
                    vb::MsgBox(aviso, vb::vbInformation, kAvisoOperador);
                Campo(QStringLiteral("De"))->setFocus();
                dejaUsable(aviso, de.trimmed().isEmpty() ? QStringLiteral("ERROR AL ENVIAR, FALTA EL EMAIL DE")
                                                         : Estado(QStringLiteral("ERROR AL ENVIAR, EMAIL DE SIN @: "),
                                                                  protocolo::Visible(de.trimmed())));
                return false;
            } else {
                correo->Remitente = mEmailUsuario;
                correo->ResponderA = Cfg(QStringLiteral("email_de")).trimmed();
            }

            const QString para = TextoCampo(QStringLiteral("Para"));
            // A recipient that is no address is named, and nothing goes: a
            // mail told as sent must reach everyone asked. The component's
            // cause, when it gives one (a line break), names it already.
            // With no piece, the list is empty: said so.
            const auto rechaza = [&](const QString& pieza) {
                QString aviso = QStringLiteral("No se ha podido agregar los destinatarios el correo con los parametros indicados, verifiquelo y vuelva a intentarlo");
                if (pieza.trimmed().isEmpty())
                    aviso += kCrLf + QString::fromUtf8("La lista de destinatarios está vacía");
                else if (correo->Causa().isEmpty())
                    aviso += kCrLf + QString::fromUtf8("No es una dirección de correo: ")
                             + protocolo::Visible(pieza.trimmed());
                aviso = ConCausa(aviso, correo->Causa());
                if (!pSilencioso)
                    vb::MsgBox(aviso, vb::vbCritical);
                dejaUsable(aviso, pieza.trimmed().isEmpty()
                                      ? QStringLiteral("ERROR AL ENVIAR, SIN DESTINATARIOS")
                                      : Estado(QStringLiteral("ERROR AL ENVIAR, NO ES DIRECCION: "),
                                               protocolo::Visible(pieza.trimmed())));
            };
            // The list's pieces; an empty one (a ";" at its end) is no
            // recipient.
            const QStringList destinatarios = esMultiple ? multiples : envio::Destinatarios(para);
            for (const QString& d : destinatarios) {
                if (!correo->AgregarDestinatario(d)) {
                    rechaza(d);
                    return false;
                }
            }
            if (destinatarios.isEmpty()) {
                rechaza(QString());
                return false;
            }

            correo->Motivo = Asunto(TextoCampo(QStringLiteral("Asunto")));
            const QString texto = TextoCampo(QStringLiteral("Mensaje"));
            // The page the window put in the box goes whole as the HTML
            // part's page, its text in the plain part; what the operator
            // typed around it goes as typed text in both, every character
            // kept. The broken "a" of the suite's pages is mended in the
            // page the window put there, never in what the operator typed.
            const envio::MensajeDeCaja partes = envio::SeparaMensaje(texto, paginaPuesta_, enlacePuesto_);
            envio::MensajeDeCaja paraHtml = partes;
            paraHtml.pagina.replace(QString::fromUtf8("ï¿½"), QStringLiteral("a"));
            mCuerpoHTML = envio::CuerpoHTML(paraHtml);
            const QString textoPlano = envio::CuerpoTexto(partes);
            QWidget* cajaMensaje = Campo(QStringLiteral("Mensaje"));
            if (!cajaMensaje->isHidden()) {
                correo->MensajeTexto = textoPlano;
                correo->MensajeHTML = mCuerpoHTML;
            } else if (mEmailServer != QStringLiteral("Otro")) {
                correo->MensajeTexto = texto;
                correo->MensajeHTML = texto;
            } else {
                const QStringList piezas = txtAttach->text().trimmed().split(QLatin1Char(';'));
                if (piezas.size() >= 2) {
                    QString carpeta;
                    QString archivo;
                    QString extension;
                    gFunciones->DescomponeRuta(piezas[1], carpeta, archivo, extension);
                    QString segunda = piezas[1];
                    QString nombre = archivo.section(QLatin1Char('.'), 0, 0);
                    uploadAdjuntoWeb(segunda, nombre, extension, true, false, false);
                    QString primera = piezas[0];
                    QString nombre0 = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
                    QString extension0 = primera.section(QLatin1Char('.'), 1);
                    uploadAdjuntoWeb(primera, nombre0, extension0, false, false, false);
                }
                if (!mLinkWeb.trimmed().isEmpty()) {
                    correo->MensajeHTML = QStringLiteral("Adjunto link con la informacion: ") + mLinkWeb;
                    correo->MensajeTexto = correo->MensajeHTML;
                } else {
                    correo->MensajeTexto = textoPlano;
                    correo->MensajeHTML = mCuerpoHTML;
                }
            }

            const QString adjuntos = txtAttach->text();
            if (!adjuntos.trimmed().isEmpty()) {
                // Every file of the list goes, or the mail does not: one left
                // out would go unnoticed under the success message. A name
                // that holds ";" is one file when the whole list names it.
                const bool varios = adjuntos.trimmed().contains(QLatin1Char(';'))
                                    && !QFileInfo(adjuntos.trimmed()).isFile();
                const QStringList piezas = varios ? adjuntos.trimmed().split(QLatin1Char(';')) : QStringList{adjuntos};
                for (const QString& a : piezas) {
                    if (varios && a.trimmed().isEmpty())
                        continue;
                    if (correo->Adjuntar(a))
                        continue;
                    // The file is named, alone in the box or one of a list,
                    // so that the operator knows which one to look at.
                    const QString aviso = QStringLiteral("No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y vuelva a intentarlo")
                                          + kCrLf + a.trimmed();
                    if (!pSilencioso)
                        vb::MsgBox(aviso, vb::vbCritical);
                    // The file's name: a long folder would push it out of
                    // the status column.
                    registraFalla(aviso, Estado(QStringLiteral("ERROR AL ENVIAR, NO SE PUEDE ADJUNTAR: "),
                                                protocolo::Visible(QFileInfo(a.trimmed()).fileName())));
                    terminar = true;
                    break;
                }
            }
            if (!terminar) {
                enviado = correo->Enviar();
                if (!enviado) {
                    InformarErrorCuenta();
                } else if (correo->NoAceptados().isEmpty()) {
                    InformarEnvioCorrecto();
                } else {
                    // It went, but not to every recipient asked.
                    QStringList direcciones;
                    QStringList respuestas;
                    for (const ZuEmail::NoAceptado& n : correo->NoAceptados()) {
                        direcciones << n.direccion;
                        respuestas << n.respuesta;
                    }
                    InformarEnvioIncompleto(direcciones, respuestas);
                }
            }
        }
    } catch (const vb::ErrorVB& e) {
        if (!pSilencioso)
            MuestraErrorEnvio(e);
        // The status says what failed: the server's refusal, or the cause.
        QString estado = EstadoDelRechazo(correo.get());
        if (estado.isEmpty() && !e.Description.trimmed().isEmpty())
            estado = Estado(QStringLiteral("ERROR AL ENVIAR: "), e.Description);
        dejaUsable(e.Description, estado);
        return false;
    }

    // Finishing steps.
    EnvioManual = false;
    cmdSend->setEnabled(true);
    pSalir = true;
    paraEnvio_.clear();
    const QString de = TextoCampo(QStringLiteral("De"));
    if (MostrarAntes && !de.trimmed().isEmpty() && Cfg(QStringLiteral("email_de")).trimmed().isEmpty())
        GrabaDfg(QStringLiteral("email_de"), vb::Variant(de), QString(), false, QStringLiteral("DATOS"), true, false);
    gFunciones->PunteroEspera(false);
    Descarga();
    return enviado;
}
