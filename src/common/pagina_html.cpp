#include "common/pagina_html.h"

#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_sistema.h"

#include <QCoreApplication>

FuentesPagina& fuentesPagina()
{
    static FuentesPagina fuentes;
    return fuentes;
}

QDate HoyPagina()
{
    const auto& hoy = fuentesPagina().hoy;
    return hoy ? hoy() : QDate::currentDate();
}

QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames, ValoresEnlace valores)
{
    const QString qq = QStringLiteral("\"\"");
    QString cabecera = QStringLiteral("<HTML>") + QStringLiteral("<HEAD>");
    cabecera += QStringLiteral("<META NAME=") + qq + QStringLiteral("; GENERATOR; ") + qq
        + QStringLiteral("; CONTENT = ") + qq;
    cabecera += QCoreApplication::applicationName();
    cabecera += qq + QStringLiteral(" > ");
    cabecera += QStringLiteral("<META HTTP-EQUIV=") + qq + QStringLiteral("Content-Type") + qq
        + QStringLiteral("; CONTENT = ") + qq + QStringLiteral("; Text / html; Charset = iso - 8859 - 1; ")
        + qq + QStringLiteral(" > ");
    cabecera += QStringLiteral("<!-- Generado por Zirarav uz Izuvozezivi - ");
    cabecera += HoyPagina().toString(QStringLiteral("dd-MM-yyyy"));
    cabecera += QStringLiteral("-->");
    cabecera += QStringLiteral("<TITLE> ") + Titulo + QStringLiteral("</TITLE>");
    const QString q = valores == ValoresEnlace::Apostrofes ? QStringLiteral("'") : QString();
    cabecera += QStringLiteral("<LINK REL =") + q + QStringLiteral("stylesheet") + q + QStringLiteral(" TYPE=") + q
        + QStringLiteral("text/css") + q + QStringLiteral(" HREF=") + q + QStringLiteral("Style_DivaZERE.css") + q
        + QStringLiteral(" TITLE=") + q + QStringLiteral("Style") + q + QStringLiteral(">");
    cabecera += QStringLiteral("</HEAD>");
    if (!blnWithFrames)
        cabecera += QStringLiteral("<BODY>");
    return cabecera;
}

QString EscapaHTML(const QString& texto)
{
    QString escapado;
    escapado.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': escapado += QStringLiteral("&amp;"); break;
        case '<': escapado += QStringLiteral("&lt;"); break;
        case '>': escapado += QStringLiteral("&gt;"); break;
        case '"': escapado += QStringLiteral("&quot;"); break;
        case '\'': escapado += QStringLiteral("&#39;"); break;
        default: escapado += c;
        }
    }
    return escapado;
}

QString ClaveEstacionPaginas()
{
    return (gSistema->NombrePC() + QStringLiteral("|") + gSistema->UsuarioWindows()).trimmed();
}

void ArchivoPagina::Abre(const QString& ruta)
{
    Cierra();
    archivo_ = std::make_unique<QFile>(archivos::RutaLocal(ruta));
    if (!archivo_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        archivo_.reset();
        vb::Raise(75);
    }
}

void ArchivoPagina::Linea(const QString& texto)
{
    if (!abierto())
        vb::Raise(52);
    // What the code page lacks goes as a character reference: a "?" in its
    // place would be what the page shows.
    const QByteArray bytes = archivos::A1252Html(texto) + QByteArrayLiteral("\r\n");
    if (archivo_->write(bytes) != bytes.size())
        vb::Raise(57);
}

void ArchivoPagina::Cierra()
{
    if (archivo_)
        archivo_->close();
    archivo_.reset();
}

ServiciosPaginas& serviciosPaginas()
{
    static ServiciosPaginas servicios;
    return servicios;
}
