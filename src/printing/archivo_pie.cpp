#include "printing/archivo_pie.h"

#include "common/pagina_html.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "startup/configuracion.h"

#include <QStringList>

void GeneraArchivoPie(QString& Archivo)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return int(TratamientoErroresGlobal(e, {}, QStringLiteral("GeneraArchivoPie")));
    });
    QString carpeta;
    r.paso([&] {
        carpeta = archivos::CarpetaTemporal();
        if (carpeta.isEmpty())
            vb::Raise(76, QStringLiteral("No hay una carpeta temporal para el pie del correo."));
        if (!carpeta.endsWith(QLatin1Char('/')))
            carpeta += QLatin1Char('/');
    });
    const QString ruta = carpeta + QStringLiteral("PiePag.htm");
    r.paso([&] {
        // The name comes from the settings: escaped, it cannot open markup.
        const QStringList lineas{QStringLiteral("<HTML>"),
                                 QStringLiteral("<HEAD>"),
                                 QStringLiteral("</HEAD>"),
                                 QStringLiteral("<BODY>"),
                                 QStringLiteral("<BR>"),
                                 QStringLiteral("<B>") + EscapaHTML(Cfg(QStringLiteral("NOMBRE"), QStringLiteral("DATOS")))
                                     + QStringLiteral("</B><BR>"),
                                 QStringLiteral("<BR>"),
                                 QStringLiteral("<BR>"),
                                 QStringLiteral("</BODY>"),
                                 QStringLiteral("</HTML>")};
        if (!archivos::EscribeTexto(ruta, lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")))
            vb::Raise(75, QStringLiteral("No se pudo escribir ") + ruta);
    });
    if (!r.activa())
        return;
    Archivo = ruta;
}
