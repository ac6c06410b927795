/*
 * Exports a saved report through the export routines and checks the files they write and the
 * questions they put to the operator. A source is made first: CorreVentas runs the sales report to
 * a file, or Azar writes bytes that no report engine can read. The export then works from that
 * path with no database open. The scripted messages object hands back the button answers a test
 * has queued and keeps each prompt for the checks. Archivos lists the output folder afterwards, so
 * a partial or leftover file shows up as an extra name.
 */
#include "sending/exportar_reporte.h"

#include "platform/reportes/dll_print.h"
#include "platform/reportes/motor_reportes.h"
#include "platform/reportes/servicios_reportes.h"
#include "platform/vexanor/cls_sistema.h"
#include "platform/reportes/herramientas_prueba.h"
#include "platform/reportes/salida_grabada.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kCarpetaReportes = QStringLiteral(REPARTO_SOURCE_DIR "/tests/platform/reportes");
// The same column is written in two letter cases and with uneven blanks around the equals sign, so
// the run also covers how the selection is read. Rows of type FC or NC count, except those whose
// amount is 40.
const QString kSeleccion =
    QStringLiteral("({prueba_ventas.tc} = 'FC' or {PRUEBA_VENTAS.TC}='NC') and {PRUEBA_VENTAS.IMPORTE} <> 40");
// Ends in a blank because the error number follows directly, as in "... Archivo 91 ".
const QString kPregunta = QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ");

QByteArray Bytes(const QString& ruta)
{
    QFile f(ruta);
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. When the file is
    // missing the result is empty and the failure names the path.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "falta " << ruta.toStdString();
    return f.readAll();
}

class ExportarReporteTest : public ::testing::Test {
protected:
    // The clock is set for the whole process, so a fixed time left by one test would name the
    // files of the next.
    void TearDown() override { exportacion::fijaReloj([] { return QTime::currentTime(); }); }

    QString Salida(const QString& nombre) const { return salidas_.filePath(nombre); }
    QStringList Archivos() const
    {
        return QDir(salidas_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The test report run once to a file, on a database that is closed again.
    void CorreVentas(const QString& nombre, int tipo)
    {
        // Declared before the hook and the print object, so it is destroyed after them and
        // outlives its users. After the return, an export can draw on nothing but the saved file.
        BasePrueba base;
        QFile datos(kCarpetaReportes + QStringLiteral("/datos_prueba.sql"));
        ASSERT_TRUE(datos.open(QIODevice::ReadOnly));
        base.ejecuta(QString::fromUtf8(datos.readAll()));
        DatosDePrueba hook(base.conexion());
        DLL_Print print;
        print.pPathSistema = kCarpetaReportes;
        // The first value has an apostrophe inside its quotes; the second formula has a blank in
        // its name and none before the equals sign. Both must survive parsing to reach the printed
        // text.
        print.CargaFormulas({QStringLiteral("NombreEmpresa = 'Distribuidora O'Neill'"),
                             QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'")},
                            0);
        print.Destino = print.DestinoArchivo();
        print.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(Salida(nombre)));
        print.PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(qint32(tipo)));
        print.Reporte(QStringLiteral("ventas_prueba"), {QString()}, kSeleccion, QString());
    }

    // The seed is fixed, so each call writes the same 2048 bytes and a failure can be repeated.
    // Opening for write also replaces the file an earlier loop round left.
    QString Azar()
    {
        QByteArray bytes(2048, '\0');
        QRandomGenerator semilla(7);
        for (char& c : bytes)
            c = char(semilla.bounded(256));
        const QString ruta = Salida(QStringLiteral("azar.rpt"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }

    QTemporaryDir salidas_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();
};

TEST_F(ExportarReporteTest, ElReporteGuardadoSeExportaSinBaseAPdfYHojaDeCalculo)
{
    CorreVentas(QStringLiteral("x.rpt"), 7);
    CorreVentas(QStringLiteral("directa.xlsx"), 25);
    // The runs above must have released their data source, or the exports below could pass by
    // reading the database again.
    ASSERT_EQ(reportes::fuenteDatos(), nullptr);

    QString origen = Salida(QStringLiteral("x.rpt"));
    QString pdf = Salida(QStringLiteral("y.pdf"));
    int formato = 31;
    ExportarArchivo(origen, pdf, formato);
    // The last "-" sends the text to standard output, so the tool adds no file to the folder, and
    // -layout keeps the columns where the expected text has them.
    EXPECT_EQ(EjecutaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}),
              QString::fromUtf8(Bytes(kCarpetaReportes + QStringLiteral("/ventas_prueba.txt"))));

    QString hoja = Salida(QStringLiteral("y.xls"));
    formato = 25;
    ExportarArchivo(origen, hoja, formato);
    const QString celdas = CeldasHoja(hoja);
    // The sheet made from the saved report must hold the same cells as the one printed straight
    // from the data; only cells are compared, so the differing file extensions don't matter.
    EXPECT_EQ(celdas, CeldasHoja(Salida(QStringLiteral("directa.xlsx"))));
    // The amount under its heading "Importe" (I3).
    EXPECT_TRUE(celdas.contains(QStringLiteral("I5 n 1500.5"))) << celdas.toStdString();
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
}

TEST_F(ExportarReporteTest, UnReporteQueNoExisteSeAvisaUnaVezSinError)
{
    mensajes_.esperaMensajes(2);
    // Both routines share one signature, which lets a single loop call them through a pointer.
    // Each gives one notice, hence the two messages announced above.
    for (auto exporta : {&ExportarReporte, &ExportarArchivo}) {
        QString origen = Salida(QStringLiteral("NOEXISTE.rpt"));
        QString destino = Salida(QStringLiteral("x.pdf"));
        int formato = 31;
        exporta(origen, destino, formato);
    }
    ASSERT_EQ(mensajes_.mensajes().size(), 2);
    for (const auto& m : mensajes_.mensajes()) {
        EXPECT_EQ(m.texto, QStringLiteral("No se encontr\u00f3 el Reporte: \r\n") + Salida(QStringLiteral("NOEXISTE.rpt")));
        EXPECT_EQ(m.estilo, vb::vbInformation);
        EXPECT_EQ(m.titulo, QStringLiteral("Aviso al Operador!!!"));
    }
    EXPECT_TRUE(Archivos().isEmpty());
}

// ExportarReporte swallows the failure that makes ExportarArchivo ask: the same unreadable source
// gives no message and leaves no destination file.
TEST_F(ExportarReporteTest, ExportarReportePasaPorAltoCadaFalla)
{
    QString origen = Azar();
    QString destino = Salida(QStringLiteral("x.pdf"));
    int formato = 31;
    ExportarReporte(origen, destino, formato);
    EXPECT_TRUE(mensajes_.mensajes().isEmpty());
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("azar.rpt")});
}

TEST_F(ExportarReporteTest, ExportarArchivoPreguntaEnCadaPasoQueFalla)
{
    // The answers are the button numbers 3 abort, 4 retry and 5 ignore. With {4, 3} the open is
    // tried twice and then given up, which makes two questions; with {5, 3} the second question
    // comes from the next step.
    struct Caso {
        const char* nombre;
        std::vector<int> respuestas;
        int preguntas;
    };
    // After "ignore" on the open, every later step but the release fails too.
    for (const Caso& caso : {Caso{"ignorar siempre", {5, 5, 5, 5, 5}, 5}, Caso{"ignorar y abandonar", {5, 3}, 2},
                             Caso{"abandonar", {3}, 1}, Caso{"reintentar", {4, 3}, 2}}) {
        // Clears the prompts of the case before, so the count below starts from zero.
        mensajes_.reinicia();
        for (int r : caso.respuestas)
            mensajes_.responde(r);
        QString origen = Azar();
        QString destino = Salida(QStringLiteral("x.pdf"));
        int formato = 31;
        ExportarArchivo(origen, destino, formato);
        ASSERT_EQ(mensajes_.mensajes().size(), caso.preguntas) << caso.nombre;
        const auto& primera = mensajes_.mensajes().first();
        EXPECT_TRUE(primera.texto.startsWith(kPregunta + QStringLiteral("20525 El reporte azar.rpt no se puede leer")))
            << primera.texto.toStdString();
        EXPECT_EQ(primera.estilo, vb::vbAbortRetryIgnore + vb::vbQuestion);
        EXPECT_EQ(primera.titulo, QStringLiteral("ExportarArchivo"));
        // Error 91 means an object was never set: ignoring the failed open leaves the next step
        // without a report. After a retry the second question is about the open again, so that
        // case is not checked here.
        if (caso.preguntas > 1 && caso.respuestas[0] == 5) {
            EXPECT_TRUE(mensajes_.mensajes()[1].texto.startsWith(kPregunta + QStringLiteral("91 ")));
        }
        EXPECT_EQ(Archivos(), QStringList{QStringLiteral("azar.rpt")}) << caso.nombre;
    }
}

TEST_F(ExportarReporteTest, UnDestinoQueNoEsArchivoPreguntaDosVecesYNoEscribe)
{
    CorreVentas(QStringLiteral("x.rpt"), 7);
    mensajes_.responde(vb::vbIgnore);
    mensajes_.responde(vb::vbAbort);
    // The steps are run directly because ExportarArchivo takes no destination type. The 2 in the
    // last argument is the type refused here: ignoring that error leads to the missing-type error,
    // and abort ends the run there.
    errores::Rutina rutina(&exportacion::PreguntaError);
    exportacion::PasosExportacion(rutina, Salida(QStringLiteral("x.rpt")), Salida(QStringLiteral("y.pdf")), 31, 2);
    ASSERT_EQ(mensajes_.mensajes().size(), 2);
    EXPECT_TRUE(mensajes_.mensajes()[0].texto.startsWith(kPregunta + QStringLiteral("5 Tipo de destino")));
    EXPECT_TRUE(mensajes_.mensajes()[1].texto.startsWith(kPregunta + QStringLiteral("5 Falta el tipo de destino")));
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("x.rpt")});
}

TEST_F(ExportarReporteTest, ObtieneArchivoTemporalNombraPorLaHoraYBorraLoQueHabia)
{
    exportacion::fijaReloj([] { return QTime(14, 30, 5); });
    const QString carpeta = gSistema->CarpetaTemporal();
    const QString esperado = carpeta + QStringLiteral("/143005.PDF");
    {
        // The block closes the file before the routine has to delete it.
        QFile viejo(esperado);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("de antes");
    }
    QString nombre, extension = QStringLiteral("PDF");
    EXPECT_EQ(ObtieneArchivoTemporal(nombre, extension), esperado);
    // The extension is passed by reference and comes back with its dot added.
    EXPECT_EQ(extension, QStringLiteral(".PDF"));
    EXPECT_FALSE(QFile::exists(esperado));

    // Within the same second "PDF" and ".PDF" give that path again, and the
    // first call's file goes; a name is kept as given.
    {
        QFile primero(esperado);
        ASSERT_TRUE(primero.open(QIODevice::WriteOnly));
    }
    QString otraExtension = QStringLiteral(".PDF");
    EXPECT_EQ(ObtieneArchivoTemporal(nombre, otraExtension), esperado);
    EXPECT_FALSE(QFile::exists(esperado));
    QString conNombre = QStringLiteral("FC-A 0001"), xls = QStringLiteral("xls");
    EXPECT_EQ(ObtieneArchivoTemporal(conNombre, xls), carpeta + QStringLiteral("/FC-A 0001.xls"));
    exportacion::fijaReloj([] { return QTime(9, 5, 0); });
    // The name is still empty after the earlier calls, so the path follows the new clock. Each
    // part takes two digits: 9:05:00 gives 090500.
    EXPECT_EQ(ObtieneArchivoTemporal(nombre, extension), carpeta + QStringLiteral("/090500.PDF"));
}

} // namespace
