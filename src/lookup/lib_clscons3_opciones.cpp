// The lookup service's lists of given texts: the check list and the menu of
// options, and the lines of a text file.

#include "lookup/lib_clscons3.h"

#include "lookup/lib_frmcons3.h"

#include "common/archivos_comunes.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"

#include <QFile>

namespace {

// Shows the window as every lookup does, then unloads and drops it.
template <typename Lectura>
void MuestraYDescarga(Lib_FrmCons3& w, const Lib_ClsCons3::Presentacion& presentacion, Lectura lectura)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        if (presentacion)
            presentacion(w);
        else
            w.exec();
    });
    r.paso([&] { lectura(w); });
    r.paso([&] {
        w.hide();
        w.Form_Unload();
    });
    gLib_FrmCons3.Libera();
}

// The lines of a text whose lines end with CR, with or without LF after it.
QStringList LineasHastaCR(const QByteArray& bytes)
{
    QStringList lineas;
    qsizetype desde = 0;
    while (desde < bytes.size()) {
        qsizetype fin = bytes.indexOf('\r', desde);
        if (fin < 0)
            fin = bytes.size();
        lineas.append(archivos::Desde1252(bytes.mid(desde, fin - desde)));
        desde = fin + 1;
        if (desde < bytes.size() && bytes.at(desde) == '\n')
            ++desde;
    }
    return lineas;
}

} // namespace

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const vb::RefColeccion&, const QStringList& Opc)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    QStringList textos;
    QList<bool> marcadas;
    int largo = int(Titulo.size());
    for (const QString& opcion : Opc) {
        textos.append(opcion.mid(1));
        marcadas.append(opcion.startsWith(QLatin1Char('1')));
        largo = std::max(largo, int(opcion.size()));
    }
    Lib_FrmCons3& w = *gLib_FrmCons3;
    r.paso([&] { w.Carga(); });
    r.paso([&] { w.MuestraTextos(Titulo, true, textos, marcadas, largo); });
    MuestraYDescarga(w, PresentacionVigente(), [&](Lib_FrmCons3& v) {
        Valores = v.Valores;
        // Closed with the close box: as if nothing was ticked.
        if (v.CerradaConLaCaja())
            Valores = vb::NuevaColeccion();
    });
    return {};
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    int largo = int(Titulo.size());
    for (const QString& opcion : Opc)
        largo = std::max(largo, int(opcion.size()));
    QString elegida;
    Lib_FrmCons3& w = *gLib_FrmCons3;
    r.paso([&] { w.Carga(); });
    r.paso([&] { w.MuestraTextos(Titulo, false, Opc, {}, largo); });
    MuestraYDescarga(w, PresentacionVigente(), [&](Lib_FrmCons3& v) { elegida = v.ValorDevuelto.toString(); });
    return elegida;
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString&)
{
    if (!ExisteArchivo(QueArchivo)) {
        vb::MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
                   vb::vbOKOnly);
        return {};
    }
    errores::Rutina r = errores::Rutina::silenciosa();
    QStringList lineas;
    r.paso([&] {
        QString ruta = QueArchivo;
        ruta.remove(QLatin1Char('"'));
        QFile archivo(archivos::BuscaSinMayusculas(ruta));
        if (!archivo.open(QIODevice::ReadOnly))
            vb::Raise(53);
        // What could be read stays listed.
        lineas = LineasHastaCR(archivo.readAll());
    });
    int largo = int(Titulo.size());
    for (const QString& linea : lineas)
        largo = std::max(largo, int(linea.size()));
    QString elegida;
    Lib_FrmCons3& w = *gLib_FrmCons3;
    r.paso([&] { w.Carga(); });
    r.paso([&] { w.MuestraTextos(Titulo, false, lineas, {}, largo); });
    MuestraYDescarga(w, PresentacionVigente(), [&](Lib_FrmCons3& v) { elegida = v.ValorDevuelto.toString(); });
    return elegida;
}
