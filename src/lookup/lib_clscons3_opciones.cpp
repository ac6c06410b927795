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

// The greatest length among the title and the texts.
int LargoMayor(const QString& titulo, const QStringList& textos)
{
    int largo = int(titulo.size());
    for (const QString& texto : textos)
        largo = std::max(largo, int(texto.size()));
    return largo;
}

// Loads the list window empty, puts the texts in it, shows it as every
// lookup does, reads it, then unloads and drops it.
template <typename Lectura>
void MuestraTextos(const QString& titulo, bool casillas, const QStringList& textos, const QList<bool>& marcadas,
                   int largo, Lectura lectura)
{
    errores::Rutina r = errores::Rutina::silenciosa();
    Lib_FrmCons3& w = *gLib_FrmCons3;
    r.paso([&] { w.Carga(); });
    r.paso([&] { w.MuestraTextos(titulo, casillas, textos, marcadas, largo); });
    r.paso([&] {
        if (Lib_ClsCons3::PresentacionVigente())
            Lib_ClsCons3::PresentacionVigente()(w);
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
    QStringList textos;
    QList<bool> marcadas;
    for (const QString& opcion : Opc) {
        textos.append(opcion.mid(1));
        marcadas.append(opcion.startsWith(QLatin1Char('1')));
    }
    // The tick character counts in the width.
    MuestraTextos(Titulo, true, textos, marcadas, LargoMayor(Titulo, Opc), [&](Lib_FrmCons3& w) {
        Valores = w.Valores;
        // Closed with the close box: as if nothing was ticked.
        if (w.CerradaConLaCaja())
            Valores = vb::NuevaColeccion();
    });
    return {};
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc)
{
    QString elegida;
    MuestraTextos(Titulo, false, Opc, {}, LargoMayor(Titulo, Opc),
                  [&](Lib_FrmCons3& w) { elegida = w.ValorDevuelto.toString(); });
    return elegida;
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString&)
{
    if (!ExisteArchivo(QueArchivo)) {
        vb::MsgBox(QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
                   vb::vbOKOnly);
        return {};
    }
    QStringList lineas;
    errores::Rutina::silenciosa().paso([&] {
        QString ruta = QueArchivo;
        ruta.remove(QLatin1Char('"'));
        QFile archivo(archivos::BuscaSinMayusculas(ruta));
        if (!archivo.open(QIODevice::ReadOnly))
            vb::Raise(53);
        lineas = LineasHastaCR(archivo.readAll());
    });
    QString elegida;
    MuestraTextos(Titulo, false, lineas, {}, LargoMayor(Titulo, lineas),
                  [&](Lib_FrmCons3& w) { elegida = w.ValorDevuelto.toString(); });
    return elegida;
}
