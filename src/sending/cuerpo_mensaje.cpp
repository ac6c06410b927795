#include "sending/cuerpo_mensaje.h"

#include "sending/texto_pagina.h"

#include "common/estilo_css.h"
#include "common/pagina_html.h"
#include "platform/vb/variant.h"

#include <QRegularExpression>

namespace envio {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Typed text as HTML text: what ConvierteTextoAHTML puts in its page.
QString TextoHTML(const QString& texto)
{
    vb::Variant v(texto);
    ConvierteTextoAHTML(v);
    return v.toString();
}

// Typed text as HTML text, the window's link in it (its first whole
// occurrence) as a link.
QString TextoHTML(const QString& texto, const EnlaceDeCaja& enlace)
{
    const qsizetype donde = enlace.enCaja.isEmpty() ? -1 : texto.indexOf(enlace.enCaja);
    if (donde < 0)
        return TextoHTML(texto);
    const QString muestra = enlace.leyenda.trimmed().isEmpty() ? enlace.direccion : enlace.leyenda.trimmed();
    const QString ancla = QStringLiteral("<a href=\"") + EscapaHTML(enlace.direccion) + QStringLiteral("\">")
                          + EscapaHTML(muestra) + QStringLiteral("</a>");
    const QString antes = texto.left(donde);
    const QString despues = texto.mid(donde + enlace.enCaja.size());
    return (antes.isEmpty() ? QString() : TextoHTML(antes)) + ancla
           + (enlace.enCaja.endsWith(QLatin1Char('.')) ? QStringLiteral(".") : QString())
           + (despues.isEmpty() ? QString() : TextoHTML(despues));
}

// Typed text for the plain part: the window's link as its legend and address.
QString TextoPlano(const QString& texto, const EnlaceDeCaja& enlace)
{
    const qsizetype donde = enlace.enCaja.isEmpty() ? -1 : texto.indexOf(enlace.enCaja);
    if (donde < 0)
        return texto;
    const QString muestra = enlace.leyenda.trimmed().isEmpty()
                                ? enlace.direccion
                                : enlace.leyenda.trimmed() + QStringLiteral(": ") + enlace.direccion;
    return texto.left(donde) + muestra + texto.mid(donde + enlace.enCaja.size());
}

// Every line end (CR LF, CR or LF) as CR LF.
QString ConCrLf(QString texto)
{
    texto.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto.replace(QLatin1Char('\n'), kCrLf);
}

} // namespace

MensajeDeCaja SeparaMensaje(const QString& caja, const QString& paginaPuesta, const EnlaceDeCaja& enlace)
{
    MensajeDeCaja m;
    const qsizetype donde = paginaPuesta.isEmpty() ? -1 : caja.indexOf(paginaPuesta);
    if (donde < 0) {
        m.antes = caja;
    } else {
        m.antes = caja.left(donde);
        m.pagina = paginaPuesta;
        m.despues = caja.mid(donde + paginaPuesta.size());
    }
    if (!enlace.enCaja.isEmpty() && (m.antes.contains(enlace.enCaja) || m.despues.contains(enlace.enCaja)))
        m.enlace = enlace;
    return m;
}

QString PaginaConTexto(const QString& pagina, const QString& antes, const QString& despues, const EnlaceDeCaja& enlace)
{
    // The page is the program's own: its tags are read, never the typed text.
    static const QRegularExpression apertura(QStringLiteral("<body(\\s[^>]*)?>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString r = pagina;
    const qsizetype cierre = r.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    const QRegularExpressionMatch abre = apertura.match(r);
    const bool conCuerpo = abre.hasMatch() && cierre >= abre.capturedEnd();
    if (!despues.isEmpty()) {
        if (conCuerpo)
            r.insert(cierre, TextoHTML(despues, enlace));
        else
            r += TextoHTML(despues, enlace);
    }
    if (!antes.isEmpty()) {
        if (conCuerpo)
            r.insert(abre.capturedEnd(), TextoHTML(antes, enlace));
        else
            r.prepend(TextoHTML(antes, enlace));
    }
    return r;
}

QString CuerpoHTML(const MensajeDeCaja& mensaje)
{
    if (mensaje.pagina.isEmpty())
        return QStringLiteral("<HTML><BODY>") + TextoHTML(mensaje.antes, mensaje.enlace) + QStringLiteral("</BODY></HTML>");
    return PaginaConTexto(mensaje.pagina, mensaje.antes, mensaje.despues, mensaje.enlace);
}

QString CuerpoTexto(const MensajeDeCaja& mensaje)
{
    const QString antes = TextoPlano(mensaje.antes, mensaje.enlace);
    const QString despues = TextoPlano(mensaje.despues, mensaje.enlace);
    if (mensaje.pagina.isEmpty())
        return ConCrLf(antes);
    QString r = ConCrLf(antes);
    // The page's text starts on a line of its own.
    if (!r.isEmpty() && !r.endsWith(kCrLf))
        r += kCrLf;
    r += TextoDePagina(mensaje.pagina);
    if (!r.isEmpty() && !r.endsWith(kCrLf) && !despues.isEmpty())
        r += kCrLf;
    return r + ConCrLf(despues);
}

} // namespace envio
