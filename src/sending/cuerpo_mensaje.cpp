#include "sending/cuerpo_mensaje.h"

#include "sending/texto_pagina.h"

#include "common/estilo_css.h"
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

// Every line end (CR LF, CR or LF) as CR LF.
QString ConCrLf(QString texto)
{
    texto.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto.replace(QLatin1Char('\n'), kCrLf);
}

} // namespace

MensajeDeCaja SeparaMensaje(const QString& caja, const QString& paginaPuesta)
{
    MensajeDeCaja m;
    const qsizetype donde = paginaPuesta.isEmpty() ? -1 : caja.indexOf(paginaPuesta);
    if (donde < 0) {
        m.antes = caja;
        return m;
    }
    m.antes = caja.left(donde);
    m.pagina = paginaPuesta;
    m.despues = caja.mid(donde + paginaPuesta.size());
    return m;
}

QString PaginaConTexto(const QString& pagina, const QString& antes, const QString& despues)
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
            r.insert(cierre, TextoHTML(despues));
        else
            r += TextoHTML(despues);
    }
    if (!antes.isEmpty()) {
        if (conCuerpo)
            r.insert(abre.capturedEnd(), TextoHTML(antes));
        else
            r.prepend(TextoHTML(antes));
    }
    return r;
}

QString CuerpoHTML(const MensajeDeCaja& mensaje)
{
    if (mensaje.pagina.isEmpty()) {
        vb::Variant v(mensaje.antes);
        return ConvierteTextoAHTML(v);
    }
    return PaginaConTexto(mensaje.pagina, mensaje.antes, mensaje.despues);
}

QString CuerpoTexto(const MensajeDeCaja& mensaje)
{
    if (mensaje.pagina.isEmpty())
        return ConCrLf(mensaje.antes);
    QString r = ConCrLf(mensaje.antes);
    // The page's text starts on a line of its own.
    if (!r.isEmpty() && !r.endsWith(kCrLf))
        r += kCrLf;
    r += TextoDePagina(mensaje.pagina);
    if (!r.isEmpty() && !r.endsWith(kCrLf) && !mensaje.despues.isEmpty())
        r += kCrLf;
    return r + ConCrLf(mensaje.despues);
}

} // namespace envio
