// reparto-bd: the embedded database's tool.
//
//   reparto-bd crear FILE [--vacia]   creates FILE from db/ (schema, then demo
//                                     data unless --vacia, the demo users'
//                                     passwords enciphered with the
//                                     installation's key, made here when the
//                                     installation has none yet); FILE
//                                     appears whole or not at all
//   reparto-bd clave NAME             sets the installation's password NAME
//                                     (ClaveDueno, ClaveBD, ClaveBDPorDefecto)
//                                     to the first line of stdin, enciphered,
//                                     and says which file it wrote
//   reparto-bd clave-nueva            makes a new installation key where the
//                                     old one is lost: whatever was
//                                     enciphered with the old one no longer
//                                     deciphers
//   reparto-bd sql FILE               runs the T-SQL script read from stdin as
//                                     one batch and prints every row of every
//                                     result, tab-separated, one line a row
//   reparto-bd reporte FILE REPORT.rpt OUTPUT [--seleccion T] [--orden T]...
//                      [--formula T]...   runs a report into OUTPUT: a PDF for
//                                     ".pdf", a spreadsheet for ".xlsx" or ".xls",
//                                     HTML for ".htm" or ".html", RTF for ".rtf",
//                                     a saved report for ".rpt"; a saved report
//                                     given as REPORT is exported again as it
//                                     was run, without opening FILE
//   reparto-bd impresion FILE TC SUCURSAL NUMERO LETRA
//                                     writes one document's print data as
//                                     the program does before its report, and
//                                     prints the rows written (ID order,
//                                     tab-separated) and the QR row's logo
//                                     position and image sizes
//
// db/ is the copy installed next to the program when there is one, else the
// source tree's.

#include "data/ajustes_instalacion.h"
#include "data/db_dll.h"
#include "platform/files/archivos.h"
#include "platform/memoria/monticulo.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/reportes/dll_print.h"
#include "platform/reportes/motor_reportes.h"
#include "platform/reportes/reporte_guardado.h"
#include "platform/reportes/servicios_reportes.h"
#include "platform/vb/error.h"
#include "platform/vb/forma_fija.h"
#include "platform/vexanor/claves_usuarios.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar.h"
#include "vigia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>
#include <cstdio>

namespace {

QString CarpetaDb()
{
    const QDir programa(QCoreApplication::applicationDirPath());
    for (const QString& candidata : {programa.filePath(QStringLiteral("db")),
                                     programa.filePath(QStringLiteral("../share/reparto/db"))})
        if (QFileInfo(QDir(candidata).filePath(QStringLiteral("esquema"))).isDir())
            return QDir::cleanPath(candidata);
    return QStringLiteral(REPARTO_DB_DIR);
}

void Escribe(std::FILE* salida, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), salida);
}

int Uso()
{
    Escribe(stderr, QStringLiteral("uso: reparto-bd crear ARCHIVO [--vacia]\n"
                                   "     reparto-bd sql ARCHIVO < guion.sql\n"
                                   "     reparto-bd actualizar ARCHIVO   (una base hecha por una version anterior:\n"
                                   "                              columnas, vistas e indices como los hace crear)\n"
                                   "     reparto-bd clave ClaveDueno|ClaveBD|ClaveBDPorDefecto < clave\n"
                                   "     reparto-bd clave-nueva   (otra clave de cifrado: las claves cifradas\n"
                                   "                              con la anterior dejan de servir)\n"
                                   "     reparto-bd reporte ARCHIVO REPORTE.rpt SALIDA.pdf|.xlsx|.htm|.rtf|.rpt\n"
                                   "                [--seleccion T] [--orden T]... [--formula T]...\n"
                                   "     reparto-bd impresion ARCHIVO TC SUCURSAL NUMERO LETRA\n"));
    return 2;
}

// The installation whose key a new database's users are enciphered with:
// REPARTO_HOME when set, else the folder the database file goes to (the
// program folder holds its databases).
void FijaCarpetaPrograma(const QString& archivoBase)
{
    if (qEnvironmentVariable("REPARTO_HOME").trimmed().isEmpty())
        qputenv("REPARTO_HOME", QFile::encodeName(QFileInfo(archivoBase).absolutePath()));
}

// What the operator is told when a key has been made: where, what it means
// for values enciphered before, and how the installation's other accounts
// come to read it.
void AvisaClaveNueva()
{
    const QString archivo = clsFunciones::ArchivoClave();
    Escribe(stdout, QStringLiteral("Se creo una clave de cifrado nueva para la instalacion: %1 (modo 600).\n"
                                   "Las claves cifradas con otra clave (usuarios de otras bases, tb417mw.ini, "
                                   "BASES.TXT) no se descifran con esta: vuelva a grabarlas.\n"
                                   "Para que la lean las otras cuentas de la instalacion, dele su grupo:\n"
                                   "    chgrp GRUPO %1 && chmod 640 %1\n")
                        .arg(archivo));
}

int Crear(const QStringList& args)
{
    if (args.size() < 1 || args.size() > 2 || (args.size() == 2 && args[1] != QLatin1String("--vacia")))
        return Uso();
    FijaCarpetaPrograma(args[0]);
    try {
        const bool vacia = args.size() == 2;
        const QFileInfo destino(args[0]);
        if (destino.exists() || destino.isSymLink())
            vb::Raise(58, QStringLiteral("El archivo %1 ya existe.").arg(destino.absoluteFilePath()),
                      QStringLiteral("reparto-bd"));
        ado::OpcionesCreacion opciones;
        if (!vacia) {
            // The demo users' passwords are kept in clear in db/demo; the
            // database is stored as the program stores them, enciphered with
            // the installation's key. A new database is where a missing key
            // may be made: nothing can be enciphered with it yet.
            if (clsFunciones::CreaClave())
                AvisaClaveNueva();
            clsFunciones::VerificaClave();
            opciones.completa = [](ado::Connection& cnn) { CifraClavesUsuarios(cnn); };
        }
        // Killed at any moment, it leaves no temporary file behind.
        VigiaProvisoria vigia;
        opciones.alNombrarProvisoria = [&vigia](const QString& provisoria) { vigia.Vigila(provisoria); };
        ado::CreaBaseEmbebida(args[0], CarpetaDb(), vacia, opciones);
        vigia.Listo();
    } catch (const vb::ErrorVB& e) {
        Escribe(stderr, QStringLiteral("error %1: %2\n").arg(e.Number).arg(e.Description));
        return 1;
    }
    return 0;
}

// A new key where the installation's is lost. It never replaces a file that
// is there: a key that is refused is mended, not replaced.
int ClaveNueva(const QStringList& args)
{
    if (!args.isEmpty())
        return Uso();
    try {
        if (!clsFunciones::CreaClave()) {
            Escribe(stderr, QStringLiteral("error: ya hay un archivo %1: si es la clave de la instalacion, "
                                           "siga usandola (corrija sus permisos si hace falta); si no sirve, "
                                           "quitelo antes de crear otra.\n")
                                .arg(clsFunciones::ArchivoClave()));
            return 1;
        }
    } catch (const vb::ErrorVB& e) {
        Escribe(stderr, QStringLiteral("error %1: %2\n").arg(e.Number).arg(e.Description));
        return 1;
    }
    AvisaClaveNueva();
    return 0;
}

// Sets one password of the installation's settings (the program folder's
// tb417mw.ini, section Instalacion), enciphered with its key: the value is
// the first line of standard input, so that it shows in no process list;
// an empty line removes it.
int Clave(const QStringList& args)
{
    static const QStringList nombres{QStringLiteral("ClaveDueno"), QStringLiteral("ClaveBD"),
                                     QStringLiteral("ClaveBDPorDefecto")};
    QString nombre;
    for (const QString& n : nombres)
        if (args.size() == 1 && n.compare(args[0], Qt::CaseInsensitive) == 0)
            nombre = n;
    if (nombre.isEmpty())
        return Uso();
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly))
        return Uso();
    QString valor = QString::fromUtf8(entrada.readLine());
    while (valor.endsWith(QLatin1Char('\n')) || valor.endsWith(QLatin1Char('\r')))
        valor.chop(1);
    try {
        if (!GrabaClaveInstalacion(nombre, valor)) {
            Escribe(stderr, QStringLiteral("error: no se pudo escribir tb417mw.ini en ") + archivos::CarpetaPrograma()
                                + QStringLiteral("\n"));
            return 1;
        }
        // Without REPARTO_HOME the program folder is this tool's own: the
        // operator is told which file now holds the value.
        Escribe(stdout, QStringLiteral("%1 %2 en %3 (seccion %4)%5.\n")
                            .arg(nombre, valor.isEmpty() ? QStringLiteral("quitada de") : QStringLiteral("grabada"),
                                 QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("tb417mw.ini")),
                                 QLatin1String(kSeccionInstalacion),
                                 qEnvironmentVariable("REPARTO_HOME").trimmed().isEmpty()
                                     ? QStringLiteral(", la carpeta de reparto-bd porque REPARTO_HOME no esta fijada")
                                     : QString()));
    } catch (const vb::ErrorVB& e) {
        Escribe(stderr, QStringLiteral("error %1: %2\n").arg(e.Number).arg(e.Description));
        return 1;
    }
    return 0;
}

// A database made by an earlier version: its tables' columns in the order
// of db/'s scripts and its views as they give them now.
int Actualizar(const QStringList& args)
{
    if (args.size() != 1)
        return Uso();
    try {
        const QStringList cambios = ado::ActualizaBaseEmbebida(args[0], CarpetaDb());
        Escribe(stdout, cambios.isEmpty() ? QStringLiteral("La base ya estaba al dia.\n")
                                          : cambios.join(u'\n') + QLatin1Char('\n'));
    } catch (const vb::ErrorVB& e) {
        Escribe(stderr, QStringLiteral("error: %1\n").arg(e.Description));
        return 1;
    }
    return 0;
}

int Sql(const QStringList& args)
{
    if (args.size() != 1)
        return Uso();
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly))
        return Uso();
    const QString guion = QString::fromUtf8(entrada.readAll());
    ado::Connection cnn;
    try {
        cnn.Open(ado::CadenaBaseEmbebida(args[0]));
        cnn.EjecutaCadaResultado(guion, [](ado::Recordset& rs) {
            const long columnas = rs.Fields().Count();
            for (; !rs.EOF_(); rs.MoveNext()) {
                QString linea;
                for (long i = 0; i < columnas; ++i) {
                    if (i)
                        linea += QLatin1Char('\t');
                    linea += ado::TextoPlano(rs.Fields(i).Value());
                }
                linea += QLatin1Char('\n');
                Escribe(stdout, linea);
            }
        });
    } catch (const vb::ErrorVB& e) {
        std::fflush(stdout);
        const long numero = cnn.Errors().Count() ? cnn.Errors().Item(0).NativeError : e.Number;
        Escribe(stderr, QStringLiteral("error %1: %2\n").arg(numero).arg(e.Description));
        return 1;
    }
    return 0;
}

int Reporte(QStringList args)
{
    QString seleccion;
    QStringList orden, formulas, posicionales;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--seleccion") || a == QLatin1String("--orden") || a == QLatin1String("--formula")) {
            if (args.isEmpty())
                return Uso();
            const QString valor = args.takeFirst();
            if (a == QLatin1String("--seleccion"))
                seleccion = valor;
            else if (a == QLatin1String("--orden"))
                orden << valor;
            else
                formulas << valor;
        } else {
            posicionales << a;
        }
    }
    if (posicionales.size() != 3)
        return Uso();
    const QString salida = posicionales[2];
    const QString extension = QFileInfo(salida).suffix().toLower();
    int tipo = 0;
    if (extension == QLatin1String("pdf"))
        tipo = reportes::kTipoPdf;
    else if (extension == QLatin1String("xlsx") || extension == QLatin1String("xls"))
        tipo = reportes::kTipoHojaCalculo;
    else if (extension == QLatin1String("htm") || extension == QLatin1String("html"))
        tipo = reportes::kTipoHtml;
    else if (extension == QLatin1String("rtf"))
        tipo = reportes::kTipoRtf;
    else if (extension == QLatin1String("rpt"))
        tipo = reportes::kTipoGuardado;
    else
        return Uso();
    try {
        QFile reporte(posicionales[1]);
        if (reporte.open(QIODevice::ReadOnly) && reportes::EsReporteGuardado(reporte.readAll())) {
            // Its own rows: the database is not needed, and not opened.
            MotorReportes aplicacion;
            auto guardado = aplicacion.OpenReport(QFileInfo(posicionales[1]).absoluteFilePath(), 1);
            guardado->ExportOptions().FormatType(tipo);
            guardado->ExportOptions().DiskFileName(QFileInfo(salida).absoluteFilePath());
            guardado->ExportOptions().DestinationType(MotorReportes::kDestinoArchivo);
            guardado->Export(false);
            return 0;
        }
        if (!QFileInfo(posicionales[0]).isFile())
            vb::Raise(53, QStringLiteral("No se encuentra la base ") + posicionales[0]);
        // The report's queries run on the tool's own connection to the file.
        ado::Connection cnn;
        cnn.Open(ado::CadenaBaseEmbebida(posicionales[0]));
        reportes::DatosConexion datos(cnn);
        reportes::instalaFuenteDatos(&datos);
        DLL_Print print;
        print.Destino = print.DestinoArchivo();
        print.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(QFileInfo(salida).absoluteFilePath()));
        print.PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(qint32(tipo)));
        print.CargaFormulas(formulas, 0);
        print.Reporte(QFileInfo(posicionales[1]).absoluteFilePath(), orden, seleccion, QString());
        reportes::instalaFuenteDatos(nullptr);
    } catch (const vb::ErrorVB& e) {
        reportes::instalaFuenteDatos(nullptr);
        Escribe(stderr, QStringLiteral("error %1: %2\n").arg(e.Number).arg(e.Description));
        return 1;
    }
    return 0;
}

// One document's print data through the program's own data layer, opened
// on FILE as the program opens an embedded database.
int Impresion(QStringList args)
{
    if (args.size() != 5)
        return Uso();
    const QFileInfo archivo(args[0]);
    if (!archivo.isFile() || archivo.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0) {
        Escribe(stderr, QStringLiteral("No se encuentra la base ") + args[0] + QLatin1Char('\n'));
        return 1;
    }
    qputenv("REPARTO_HOME", archivo.absolutePath().toLocal8Bit());
    gDB->gServidor = QStringLiteral("SQLITE");
    gDB->gDBName = archivo.completeBaseName();
    gDB->gEsAdmin = true;
    gDB->OpenServerADODB(false, 3, {}, false, true);
    if (!gDB->gOpenFlag) {
        Escribe(stderr, QStringLiteral("No se pudo abrir la base ") + args[0] + QLatin1Char('\n'));
        return 1;
    }
    QString tc = args[1];
    const ResultadoImpresion r = GeneraAuxiliarComprobantes(tc, args[2], args[3], args[4], QStringLiteral("0"), 3, {},
                                                            {}, {}, {}, {}, {}, {}, false);
    if (!r.Hecho) {
        Escribe(stderr, r.Paso + QStringLiteral(": ") + r.Descripcion + QLatin1Char('\n') + r.Sentencia + QLatin1Char('\n'));
        return 1;
    }
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX_MV_CPTE ORDER BY ID"), gDB->gCnn);
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList celdas;
        for (long i = 0; i < rs.Fields().Count(); ++i) {
            const vb::Variant v = rs.Fields(i).Value();
            celdas << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        Escribe(stdout, celdas.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }
    rs.Close();
    // The pictures as the row stores them (the QR's own file is gone by now).
    for (const ImagenesDocumento& i : r.Imagenes) {
        rs.Open(QStringLiteral("SELECT QR_AFIP, IMG_AFIP, LOGO_EMPRESA FROM AUX_MV_CPTEQR WHERE TC = '")
                    + gFunciones->TextoSQL(tc) + QStringLiteral("' AND IdComprobante = '")
                    + gFunciones->TextoSQL(i.IdComprobante) + QStringLiteral("'"),
                gDB->gCnn);
        auto tamano = [&](const char* columna) {
            const vb::Variant v = rs.EOF_() ? vb::Variant::Null() : rs[columna].Value();
            return v.isNull() ? qint64(0) : qint64(v.toBytes().size());
        };
        Escribe(stdout, QStringLiteral("QR\t%1\t%2\t%3\t%4\t%5\n")
                            .arg(i.IdComprobante, i.MuestraLogo)
                            .arg(tamano("QR_AFIP"))
                            .arg(tamano("IMG_AFIP"))
                            .arg(tamano("LOGO_EMPRESA")));
        rs.Close();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // crear fills tens of megabytes of heap: taken in large steps, not a
    // page fault per 4 KB.
    memoria::PreparaMonticuloPrincipal();
    // Reports lay out text with the system's fonts: that takes a GUI
    // application, which needs no display on the offscreen platform.
    const bool reporte = argc > 1 && (QByteArray(argv[1]) == "reporte" || QByteArray(argv[1]) == "impresion");
    if (reporte && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = reporte ? std::make_unique<QGuiApplication>(argc, argv)
                                                    : std::make_unique<QCoreApplication>(argc, argv);
    forma_fija::FijaFormaDelProceso();
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return Uso();
    const QString orden = args.takeFirst();
    if (orden == QLatin1String("crear"))
        return Crear(args);
    if (orden == QLatin1String("sql"))
        return Sql(args);
    if (orden == QLatin1String("actualizar"))
        return Actualizar(args);
    if (orden == QLatin1String("clave"))
        return Clave(args);
    if (orden == QLatin1String("clave-nueva"))
        return ClaveNueva(args);
    if (orden == QLatin1String("reporte"))
        return Reporte(args);
    if (orden == QLatin1String("impresion")) {
        const int resultado = Impresion(args);
        // The data layer's connection closes before Qt's own teardown.
        LiberaInstanciasDB();
        return resultado;
    }
    return Uso();
}
