#include "startup/lanzador.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"
#include "startup/acceso_web.h"
#include "startup/navegador.h"
#include "startup/parametros.h"

#include <QFileInfo>

namespace {

// The suite's web application on the workstation, whose host is the
// database server's.
const QString kAplicacionWebLocal = QStringLiteral("http://localhost:5055/");
const QString kHostLocal = QStringLiteral("localhost");

constexpr long kArchivoNoEncontrado = 53;
constexpr long kErrorAccesoArchivo = 75;

AbridorURL& abridorURL()
{
    static AbridorURL abridor;
    return abridor;
}

void AbreURL(const QString& url)
{
    if (abridorURL())
        abridorURL()(url);
    else
        arrancador().AbreURL(url.trimmed());
}

// Starts a command of the suite from `carpeta`: the command's first word is
// the program, the rest followed by the parameter string goes whole as one
// argument (the sibling reads it as its command line). A VB error when the
// program will not start; its description names the program only, never the
// parameters, which carry a password.
// The program file a command of the suite names (its first word) in
// `carpeta`; empty when there is no such file.
QString ProgramaDelComando(const QString& carpeta, const QString& comando, QString* buscado = nullptr)
{
    const QString linea = comando.trimmed();
    const qsizetype blanco = linea.indexOf(QLatin1Char(' '));
    const QString nombre = blanco < 0 ? linea : linea.left(blanco);
    const QString programa = archivos::BuscaSinMayusculas(carpeta + nombre);
    if (buscado)
        *buscado = programa;
    const QFileInfo info(programa);
    if (nombre.isEmpty() || !info.exists() || info.isDir())
        return {};
    return programa;
}

// Tells the operator, once, that the program a command names is not there;
// true when it is missing.
bool AvisaProgramaFaltante(const QString& carpeta, const QString& comando)
{
    QString buscado;
    if (!ProgramaDelComando(carpeta, comando, &buscado).isEmpty())
        return false;
    vb::MsgBox(QStringLiteral("No se encuentra el programa ") + buscado
                   + QStringLiteral(".\r\nCopielo en la carpeta del sistema o comuniquese con su proveedor de sistemas."),
               vb::vbCritical, QStringLiteral("Atencion"));
    return true;
}

qint32 IniciaPrograma(const QString& carpeta, const QString& comando, const QString& parametros)
{
    const QString linea = comando.trimmed();
    const qsizetype blanco = linea.indexOf(QLatin1Char(' '));
    const QString argumento = ((blanco < 0 ? QString() : linea.mid(blanco)) + parametros).trimmed();
    QString buscado;
    const QString programa = ProgramaDelComando(carpeta, comando, &buscado);
    if (programa.isEmpty())
        vb::Raise(kArchivoNoEncontrado, QStringLiteral("File not found: ") + buscado);

    qint64 pid = 0;
    const QStringList argumentos = argumento.isEmpty() ? QStringList() : QStringList{argumento};
    if (!arrancador().Inicia(programa, argumentos, &pid))
        vb::Raise(kErrorAccesoArchivo, QStringLiteral("Path/File access error: ") + programa);
    return static_cast<qint32>(pid);
}

} // namespace

AbridorURL EstableceAbridorURL(AbridorURL abridor)
{
    AbridorURL anterior = std::move(abridorURL());
    abridorURL() = std::move(abridor);
    return anterior;
}

void MenuExes(QString& Texto, QString& ParametroAdicional, qint32& Resultado)
{
    errores::Rutina r([](const vb::ErrorVB& e) {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("MenuExes"));
    });

    r.paso([&] {
        const qsizetype blanco = ParametroAdicional.indexOf(QLatin1Char(' '));
        if (blanco >= 0)
            ParametroAdicional = ParametroAdicional.mid(blanco + 1);
    });

    QString parametros;
    r.paso([&] {
        parametros = LineaParametrosLanzador(gDB->gServidor, gDB->gDBName, gUsuarioLogeado,
                                             gPasswordUsuario, ParametroAdicional, gCaja);
    });

    QString textoEdge;
    r.paso([&] {
        textoEdge = Texto.trimmed();
        if (textoEdge.left(6).compare(QLatin1String("shell:"), Qt::CaseInsensitive) == 0)
            textoEdge = textoEdge.mid(6).trimmed();
    });

    bool terminado = false;
    r.paso([&] {
        if (!(textoEdge.left(7).compare(QLatin1String("msedge "), Qt::CaseInsensitive) == 0
              || textoEdge.compare(QLatin1String("msedge"), Qt::CaseInsensitive) == 0))
            return;
        terminado = true;
        if (AbrirModuloWeb(textoEdge, true) || AbrirEdge(textoEdge)) {
            Resultado = 1;
            return;
        }
        vb::MsgBox(QStringLiteral("No se pudo abrir Microsoft Edge.\r\n") + textoEdge,
                   vb::vbCritical, QStringLiteral("Atencion"));
    });
    if (terminado || !r.activa())
        return;

    // From here on the target is looked at as the caller wrote it.
    bool iniciado = false;
    bool falta = false;
    r.paso([&] {
        if (!Texto.contains(QLatin1Char('\\')))
            return;
        iniciado = true;
        falta = AvisaProgramaFaltante(QString(), Texto.mid(6));
        if (!falta)
            Resultado = IniciaPrograma(QString(), Texto.mid(6), parametros);
    });

    QString carpeta;
    r.paso([&] {
        if (!iniciado)
            carpeta = archivos::CarpetaPrograma() + QLatin1Char('/');
    });

    r.paso([&] {
        if (iniciado || !Texto.contains(kAplicacionWebLocal, Qt::CaseInsensitive))
            return;
        terminado = true;
        Texto.remove(QStringLiteral("shell:"), Qt::CaseInsensitive);
        QString servidor = gDB->gServidor;
        for (const QChar corte : {QLatin1Char('/'), QLatin1Char('\\')}) {
            const qsizetype p = servidor.indexOf(corte);
            if (p >= 0)
                servidor.truncate(p);
        }
        Texto.replace(kHostLocal, servidor, Qt::CaseInsensitive);
        AbreURL(Texto);
        Resultado = 1;
    });
    if (terminado || !r.activa())
        return;

    r.paso([&] {
        if (iniciado)
            return;
        const QString comando = Texto.contains(QLatin1String("SHELL"), Qt::CaseInsensitive) ? Texto.mid(6) : Texto;
        falta = AvisaProgramaFaltante(carpeta, comando);
        if (!falta)
            Resultado = IniciaPrograma(carpeta, comando, parametros);
    });

    r.paso([&] {
        // A missing program was already named; nothing more to say.
        if (Resultado == 0 && !falta)
            vb::MsgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de "
                                      "sistemas"),
                       vb::vbCritical, QStringLiteral("Atencion"));
    });
}
