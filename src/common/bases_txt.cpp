#include "common/bases_txt.h"

#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr long kErrorAccesoArchivo = 75;  // Path/File access error

QString& RutaGuardada()
{
    static QString ruta;
    return ruta;
}

[[noreturn]] void FallaArchivo(const QString& ruta)
{
    vb::Raise(kErrorAccesoArchivo, QStringLiteral("No se puede acceder a ") + ruta,
              QStringLiteral("AgregaConexionBases"));
}

} // namespace

QString RutaBasesTxt()
{
    QString& ruta = RutaGuardada();
    if (vb::Trim(ruta).isEmpty())
        ruta = gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + QStringLiteral("BASES.TXT");
    return ruta;
}

void AgregaConexionBases(const QString& Nombre, const QString& DbName, const QString& Usuario,
                         const QString& Password, const QString& Servidor, const QString& Puerto,
                         bool EsOracle)
{
    // The dialog hands no port of its own, so a second server text ends in a
    // bare ":" and without one the server stands alone.
    const QString sufijo = Puerto.isEmpty() ? QString() : QStringLiteral("/") + Puerto + QStringLiteral(":");
    const QString servidor = (EsOracle ? QStringLiteral("#") : QString()) + vb::Trim(Servidor);

    const QString ruta = archivos::BuscaSinMayusculas(RutaBasesTxt());
    QString ultimoTramo;
    if (QFileInfo::exists(ruta)) {
        bool leido = false;
        const QString texto = archivos::LeeTexto(ruta, &leido);
        if (!leido)
            FallaArchivo(ruta);
        ultimoTramo = texto.section(QStringLiteral("\r\n"), -1);
    }

    const QString linea = vb::Trim(Nombre) + u',' + vb::Trim(DbName) + u',' + vb::Trim(Usuario) + u','
                          + vb::Trim(gFunciones->Encripta(Password)) + u',' + vb::Trim(servidor) + sufijo
                          + QStringLiteral("\r\n");
    // A last line without its line end is closed with a lone CR, which is
    // what the dialog reads as the end of a line.
    const QString registro = vb::Trim(ultimoTramo).isEmpty() ? linea : QStringLiteral("\r") + linea;

    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append))
        FallaArchivo(ruta);
    const QByteArray bytes = archivos::A1252(registro);
    if (archivo.write(bytes) != bytes.size() || !archivo.flush())
        FallaArchivo(ruta);
}
