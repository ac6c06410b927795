// The tool reparto-bd, run as the operator runs it, and the text form of
// values it prints.

#include "herramienta_reparto_bd.h"
#include "platform/ado/base_embebida.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "support/base_prueba.h"
#include "../reportes/herramientas_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// An empty base with the report tests' sales.
void CreaBaseDeVentas(const QString& base)
{
    ASSERT_EQ(CorreRepartoBd({QStringLiteral("crear"), base, QStringLiteral("--vacia")}).codigo, 0);
    QFile datos(QStringLiteral(REPARTO_TEST_DIR "/reportes/datos_prueba.sql"));
    ASSERT_TRUE(datos.open(QIODevice::ReadOnly));
    ASSERT_EQ(CorreRepartoBd({QStringLiteral("sql"), base}, QString::fromUtf8(datos.readAll())).codigo, 0);
}

} // namespace

TEST(RepartoBd, CreaLaBaseDeDemostracionYMuestraSusFilas)
{
    ASSERT_TRUE(QFileInfo(RutaRepartoBd()).isExecutable()) << RutaRepartoBd().toStdString();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    EXPECT_EQ(CorreRepartoBd({QStringLiteral("crear"), ruta}).codigo, 0);
    const Salida s = CorreRepartoBd({QStringLiteral("sql"), ruta},
                                    QStringLiteral("SELECT NOMBRE, Administrador, CLASEPUSA, verproforma FROM TA_USUARIOS ORDER BY NOMBRE\n"
                                                   "GO\n"
                                                   "SELECT fecha_hora, Moneda2, Moneda4 FROM TA_COTIZACION\n"));
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_EQ(s.salida, QStringLiteral("ADMIN\t1\t\t1\nOPERADOR\t0\t\t0\n2026-01-02\t1050.5\t0\n"));
    // The demo passwords are stored enciphered with the installation's key
    // (the program folder's, shared with this test).
    const Salida claves = CorreRepartoBd({QStringLiteral("sql"), ruta},
                                         QStringLiteral("SELECT Password FROM TA_USUARIOS ORDER BY NOMBRE"));
    const QStringList cifradas = claves.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(cifradas.size(), 2);
    EXPECT_NE(cifradas[0], QStringLiteral("admin"));
    EXPECT_EQ(clsFunciones().Desencripta(cifradas[0]), QStringLiteral("admin"));
    EXPECT_EQ(clsFunciones().Desencripta(cifradas[1]), QStringLiteral("operador"));
    // A database is never created over an existing file.
    const Salida otra = CorreRepartoBd({QStringLiteral("crear"), ruta});
    EXPECT_EQ(otra.codigo, 1);
    EXPECT_TRUE(otra.errores.startsWith(QStringLiteral("error "))) << otra.errores.toStdString();
}

TEST(RepartoBd, UnErrorSeInformaSinLasFilasDeLaSentenciaFallida)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("VACIA.db"));
    ASSERT_EQ(CorreRepartoBd({QStringLiteral("crear"), ruta, QStringLiteral("--vacia")}).codigo, 0);
    const Salida s = CorreRepartoBd({QStringLiteral("sql"), ruta},
                                    QStringLiteral("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'UNO')\n"
                                                   "GO\n"
                                                   "SELECT IdCajas, Descripcion FROM V_TA_CAJAS\n"
                                                   "GO\n"
                                                   "SELECT * FROM NOESTA\n"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.salida, QStringLiteral("1\tUNO\n"));
    EXPECT_TRUE(s.errores.startsWith(QStringLiteral("error 208: "))) << s.errores.toStdString();
    // Without --vacia there would be demo users.
    EXPECT_EQ(CorreRepartoBd({QStringLiteral("sql"), ruta}, QStringLiteral("SELECT count(*) FROM TA_USUARIOS")).salida,
              QStringLiteral("0\n"));
}

TEST(AdoConcurrencia, DosProgramasInsertandoALaVezNoPierdenFilas)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE CARGA (Proceso int NOT NULL, Numero int NOT NULL, "
                                "CONSTRAINT PK_CARGA PRIMARY KEY (Proceso, Numero))"));
    auto guion = [](int proceso) {
        QString texto;
        for (int i = 1; i <= 500; ++i)
            texto += QStringLiteral("INSERT INTO CARGA (Proceso, Numero) VALUES (%1, %2)\nGO\n").arg(proceso).arg(i);
        return texto;
    };
    QProcess a;
    QProcess b;
    a.start(RutaRepartoBd(), {QStringLiteral("sql"), base.ruta()});
    b.start(RutaRepartoBd(), {QStringLiteral("sql"), base.ruta()});
    ASSERT_TRUE(a.waitForStarted(10000));
    ASSERT_TRUE(b.waitForStarted(10000));
    a.write(guion(1).toUtf8());
    b.write(guion(2).toUtf8());
    a.closeWriteChannel();
    b.closeWriteChannel();
    ASSERT_TRUE(a.waitForFinished(100000));
    ASSERT_TRUE(b.waitForFinished(100000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_EQ(base.filas(QStringLiteral("SELECT Proceso, count(*) FROM CARGA GROUP BY Proceso ORDER BY Proceso")),
              (QStringList{QStringLiteral("1\t500"), QStringLiteral("2\t500")}));
}

struct CasoTexto {
    const char* nombre;
    vb::Variant valor;
    const char* texto;
};

void PrintTo(const CasoTexto& caso, std::ostream* os) { *os << caso.nombre; }

class TextoPlano : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoPlano, EscribeElValorComoLoImprimeRepartoBd)
{
    EXPECT_EQ(ado::TextoPlano(GetParam().valor), QString::fromUtf8(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, TextoPlano,
    ::testing::Values(
        CasoTexto{"Nulo", vb::Variant::Null(), "NULL"},
        CasoTexto{"Vacio", vb::Variant(), ""},
        CasoTexto{"TextoTalCual", vb::Variant(QStringLiteral(" a\u00f1o ")), " a\u00f1o "},
        CasoTexto{"Entero", vb::Variant(qint32(-1234567)), "-1234567"},
        CasoTexto{"DobleSinCerosAlFinal", vb::Variant(10.5), "10.5"},
        CasoTexto{"DobleEntero", vb::Variant(3.0), "3"},
        CasoTexto{"DobleGrandeSinExponente", vb::Variant(1e17), "100000000000000000"},
        CasoTexto{"MonedaConPunto", vb::Variant(vb::Moneda::fromRaw(12345000)), "1234.5"},
        CasoTexto{"MonedaNegativa", vb::Variant(vb::Moneda::fromRaw(-5)), "-0.0005"},
        CasoTexto{"Verdadero", vb::Variant(true), "1"},
        CasoTexto{"FechaYHora", vb::Variant(QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9))), "2026-12-14 08:05:09"},
        CasoTexto{"FechaAMedianoche", vb::Variant(QDate(2026, 1, 2)), "2026-01-02"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(RepartoBd, CorreUnReporteSinVentana)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("R.db"));
    ASSERT_NO_FATAL_FAILURE(CreaBaseDeVentas(base));
    const QString rpt = QStringLiteral(REPARTO_TEST_DIR "/reportes/ventas_prueba.rpt");
    const QString hoja = dir.filePath(QStringLiteral("ventas.xlsx"));
    const Salida s = CorreRepartoBd({QStringLiteral("reporte"), base, rpt, hoja, QStringLiteral("--seleccion"),
                                     QStringLiteral("{PRUEBA_VENTAS.CLIENTE} = 'KIOSCO O''BRIEN'"),
                                     QStringLiteral("--formula"), QStringLiteral("NombreEmpresa = 'Prueba'")});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_TRUE(QFileInfo(hoja).size() > 0);

    const Salida falta = CorreRepartoBd({QStringLiteral("reporte"), base, dir.filePath(QStringLiteral("NO.rpt")),
                                         dir.filePath(QStringLiteral("no.pdf"))});
    EXPECT_EQ(falta.codigo, 1);
    EXPECT_TRUE(falta.errores.contains(QStringLiteral("error 53: No se encuentra el reporte "))) << falta.errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no.pdf"))));
    EXPECT_EQ(CorreRepartoBd({QStringLiteral("reporte"), base, rpt, dir.filePath(QStringLiteral("x.doc"))}).codigo, 2);
}

TEST(RepartoBd, EligeElTipoPorLaExtensionYExportaUnReporteGuardadoSinBase)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("R.db"));
    ASSERT_NO_FATAL_FAILURE(CreaBaseDeVentas(base));
    const QString rpt = QStringLiteral(REPARTO_TEST_DIR "/reportes/ventas_prueba.rpt");
    struct Caso {
        const char* archivo;
        const char* comienzo;
    };
    for (const Caso& caso : {Caso{"v.htm", "<!DOCTYPE html>"}, Caso{"v.HTML", "<!DOCTYPE html>"},
                             Caso{"v.rtf", "{\\rtf1"}, Caso{"v.rpt", "{\"archivo\":\"ventas_prueba.rpt\""}}) {
        const QString salida = dir.filePath(QString::fromUtf8(caso.archivo));
        const Salida s = CorreRepartoBd({QStringLiteral("reporte"), base, rpt, salida, QStringLiteral("--seleccion"),
                                         QStringLiteral("{PRUEBA_VENTAS.TC} = 'NC'")});
        EXPECT_EQ(s.codigo, 0) << caso.archivo << s.errores.toStdString();
        QFile f(salida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caso.archivo;
        EXPECT_TRUE(f.readAll().startsWith(caso.comienzo)) << caso.archivo;
    }

    // The saved report needs no base: the one named does not exist.
    const QString pdf = dir.filePath(QStringLiteral("v.pdf"));
    const Salida s = CorreRepartoBd({QStringLiteral("reporte"), dir.filePath(QStringLiteral("NADA.db")),
                                     dir.filePath(QStringLiteral("v.rpt")), pdf});
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("NADA.db"))));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST(RepartoBd, EscribeLosDatosDeImpresionDeUnComprobante)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    ASSERT_EQ(CorreRepartoBd({QStringLiteral("crear"), ruta}).codigo, 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("IMAGENES")));
    const QString reportes = QStringLiteral(REPARTO_SOURCE_DIR "/reportes/");
    ASSERT_TRUE(QFile::copy(reportes + QStringLiteral("ARCA.PNG"), dir.filePath(QStringLiteral("ARCA.PNG"))));
    ASSERT_TRUE(QFile::copy(reportes + QStringLiteral("logo.jpg"), dir.filePath(QStringLiteral("IMAGENES/logo.jpg"))));

    const Salida s = CorreRepartoBd({QStringLiteral("impresion"), ruta, QStringLiteral("FC"), QStringLiteral("0001"),
                                     QStringLiteral("00000056"), QStringLiteral("A")});
    ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
    const QStringList lineas = s.salida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2) << s.salida.toStdString();
    EXPECT_TRUE(lineas[0].contains(QStringLiteral("\tFC\t000100000056A\t"))) << lineas[0].toStdString();
    const QStringList qr = lineas[1].split(u'\t');
    ASSERT_EQ(qr.size(), 6);
    EXPECT_EQ(qr.mid(0, 3), (QStringList{QStringLiteral("QR"), QStringLiteral("000100000056A"), QStringLiteral("IZ")}));
    EXPECT_GT(qr[3].toLongLong(), 0);
    EXPECT_EQ(qr[4].toLongLong(), QFileInfo(reportes + QStringLiteral("ARCA.PNG")).size());
    EXPECT_EQ(qr[5].toLongLong(), QFileInfo(reportes + QStringLiteral("logo.jpg")).size());
}

// The operator's road on a fresh demo database: the print data of the demo
// invoice A, then its layout to PDF. The QR in the PDF carries the
// authority's codes of an invoice A (1) and of a CUIT (80), and the page the
// issuer's name and tax id.
TEST(RepartoBd, LaFacturaDemoEnPdfLlevaLosCodigosDeLaAutoridadYElEmisor)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    ASSERT_EQ(CorreRepartoBd({QStringLiteral("crear"), ruta}).codigo, 0);
    const QString reportes = QStringLiteral(REPARTO_SOURCE_DIR "/reportes/");
    ASSERT_TRUE(QFile::copy(reportes + QStringLiteral("ARCA.PNG"), dir.filePath(QStringLiteral("ARCA.PNG"))));
    const Salida impresion = CorreRepartoBd({QStringLiteral("impresion"), ruta, QStringLiteral("FC"),
                                             QStringLiteral("0001"), QStringLiteral("00000055"), QStringLiteral("A")});
    ASSERT_EQ(impresion.codigo, 0) << impresion.errores.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("factura.pdf"));
    const Salida reporte = CorreRepartoBd({QStringLiteral("reporte"), ruta, reportes + QStringLiteral("FC-A.rpt"), pdf,
                                           QStringLiteral("--seleccion"),
                                           QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '000100000055A'")});
    ASSERT_EQ(reporte.codigo, 0) << reporte.errores.toStdString();

    const QString texto =
        EjecutaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("DISTRIBUIDORA DEL SUR S.A."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CUIT: 30-71234567-9"))) << texto.toStdString();

    // Of the page's pictures (logo, the authority's logo, QR) one reads as a code.
    EjecutaPrograma(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("imagen"))});
    QStringList leidos;
    for (const QString& png : QDir(dir.path()).entryList({QStringLiteral("imagen*.png")}, QDir::Files, QDir::Name)) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(png)});
        zbar.waitForFinished(60000);
        const QString leido = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
        if (!leido.isEmpty())
            leidos << leido;
    }
    ASSERT_EQ(leidos.size(), 1) << leidos.join(u' ').toStdString();
    const QString prefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
    ASSERT_TRUE(leidos[0].startsWith(prefijo)) << leidos[0].toStdString();
    const QByteArray datos = QByteArray::fromBase64(leidos[0].mid(prefijo.size()).toLatin1());
    EXPECT_TRUE(datos.contains("\"tipoCmp\":1,")) << datos.constData();
    EXPECT_TRUE(datos.contains("\"tipoDocRec\":80,")) << datos.constData();
}

// The installation's passwords are set through the tool, read from its
// standard input and stored enciphered; an empty line removes one.
TEST(RepartoBd, ClaveGuardaLaClaveDeLaInstalacionCifrada)
{
    const auto guardada = [] {
        return gIni->LeerIni(QStringLiteral("tb417mw.ini"), QStringLiteral("Instalacion"), QStringLiteral("ClaveDueno"));
    };
    const Salida s = CorreRepartoBd({QStringLiteral("clave"), QStringLiteral("clavedueno")},
                                    QStringLiteral("la del dueno\nresto\n"));
    EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
    EXPECT_NE(guardada(), QStringLiteral("la del dueno"));
    EXPECT_EQ(gFunciones->Desencripta(guardada()), QStringLiteral("la del dueno"));
    EXPECT_EQ(CorreRepartoBd({QStringLiteral("clave"), QStringLiteral("ClaveDueno")}, QStringLiteral("\n")).codigo, 0);
    EXPECT_EQ(guardada(), QString());
    EXPECT_EQ(CorreRepartoBd({QStringLiteral("clave"), QStringLiteral("OtraCosa")}, QStringLiteral("x\n")).codigo, 2);
}

// The helper that runs the tool never takes a run it gave up on for one that
// ended well: a tool still running when the wait is over (here a stand-in
// that never ends) and one that never started are each a failure of the
// test that says why, with no exit code of 0.
TEST(RepartoBd, ElAyudanteDiceQueLaHerramientaNoTerminoONoArranco)
{
    struct Caso {
        const char* nombre;
        QString programa;
        QStringList argumentos;
        QString dice;
    };
    const Caso casos[] = {
        {"no termina", QStringLiteral("/usr/bin/sleep"), {QStringLiteral("infinity")}, QStringLiteral("no termino en 300 ms")},
        {"no existe", QStringLiteral("/no/existe/reparto-bd"), {QStringLiteral("crear")}, QStringLiteral("no arranco")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Salida s;
        EXPECT_NONFATAL_FAILURE(s = CorreRepartoBd(c.argumentos, {}, QProcessEnvironment::systemEnvironment(),
                                                   c.programa, 300),
                                c.dice.toStdString());
        EXPECT_NE(s.codigo, 0);
        EXPECT_TRUE(s.errores.contains(c.dice)) << s.errores.toStdString();
    }
}
