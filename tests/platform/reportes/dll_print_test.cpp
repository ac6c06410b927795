#include "herramientas_prueba.h"
#include "salida_grabada.h"

#include "platform/reportes/control_reporte.h"
#include "platform/reportes/definicion_reporte.h"
#include "platform/reportes/dll_print.h"
#include "platform/reportes/formula_seleccion.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_dialogos.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kCarpetaReportes = QStringLiteral(REPARTO_TEST_DIR "/reportes");
const QString kConexion = QStringLiteral("DSN=PRUEBA; UID=PRUEBA; PWD=secreto-de-prueba");

QString Lee(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "falta " << ruta.toStdString();
    return QString::fromUtf8(f.readAll());
}

class Reportes : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = std::make_unique<BasePrueba>();
        base_->ejecuta(Lee(kCarpetaReportes + QStringLiteral("/datos_prueba.sql")));
        datos_ = std::make_unique<DatosDePrueba>(base_->conexion());
        print_.pPathSistema = kCarpetaReportes;
        ASSERT_TRUE(salidas_.isValid());
    }
    void TearDown() override
    {
        datos_.reset();
        base_.reset();
    }

    QString Salida(const QString& nombre) const { return salidas_.filePath(nombre); }
    QStringList ArchivosDeSalida() const
    {
        return QDir(salidas_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    void AArchivo(const QString& ruta, const vb::Variant& tipo)
    {
        print_.Destino = print_.DestinoArchivo();
        print_.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(ruta));
        print_.PropiedadReporte(QStringLiteral("PrintFileType"), tipo);
    }

    // A definition written for one test in the output folder.
    QString Definicion(const QString& nombre, const QString& texto)
    {
        const QString ruta = Salida(nombre + QStringLiteral(".rpt"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return ruta;
    }

    long ErrorDe(const std::function<void()>& corrida, QString* descripcion = nullptr)
    {
        try {
            corrida();
        } catch (const vb::ErrorVB& e) {
            if (descripcion)
                *descripcion = e.Description;
            return e.Number;
        }
        return 0;
    }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<DatosDePrueba> datos_;
    SalidaGrabada salida_;
    ObservadorGrabado observador_;
    DLL_Print print_;
    QTemporaryDir salidas_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();
};

const QString kSeleccionPrueba =
    QStringLiteral("({prueba_ventas.tc} = 'FC' or {PRUEBA_VENTAS.TC}='NC') and {PRUEBA_VENTAS.IMPORTE} <> 40");

TEST_F(Reportes, ConSeleccionFormulasYSubreporteDaLasPaginasYElPdfEsperados)
{
    print_.CargaFormulas({QStringLiteral("NombreEmpresa = 'Distribuidora O'Neill'"), QString(),
                          QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'")},
                         0);
    print_.Destino = print_.DestinoPantalla();
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, kSeleccionPrueba, kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    EXPECT_EQ(salida_.trabajos[0].destino, QStringLiteral("pantalla"));
    EXPECT_EQ(salida_.trabajos[0].volcado, Lee(kCarpetaReportes + QStringLiteral("/ventas_prueba.volcado")));

    const QString pdf = Salida(QStringLiteral("ventas.pdf"));
    AArchivo(pdf, vb::Variant(QStringLiteral("31")));
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, kSeleccionPrueba, kConexion);
    EXPECT_EQ(EjecutaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}),
              Lee(kCarpetaReportes + QStringLiteral("/ventas_prueba.txt")));
    EXPECT_EQ(ArchivosDeSalida(), QStringList{QStringLiteral("ventas.pdf")});

    // The connection goes to the data hook and nowhere else.
    EXPECT_EQ(datos_->conexiones.first(), kConexion);
    ASSERT_EQ(observador_.ejecuciones.size(), 2u);
    const auto& e = observador_.ejecuciones[1];
    EXPECT_EQ(e.archivo, kCarpetaReportes + QStringLiteral("/ventas_prueba.rpt"));
    EXPECT_EQ(e.destino, 2);
    EXPECT_EQ(e.archivoSalida, pdf);
    EXPECT_EQ(e.tipoArchivo, 31);
    EXPECT_EQ(e.paginas, 1);
    EXPECT_EQ(e.formulas.value(QStringLiteral("NombreEmpresa")), QStringLiteral("Distribuidora O'Neill"));
    ASSERT_EQ(e.consultas.size(), 4);  // the main query, then one per document
    EXPECT_EQ(e.consultas[0],
              QStringLiteral("SELECT V.CLIENTE, V.TC, V.IDCOMPROBANTE, V.FECHA, V.IMPORTE, V.[NUMERO ASIENTO] AS ASIENTO\n"
                             "FROM PRUEBA_VENTAS V with(nolock)\n"
                             "WHERE ((V.[tc] = 'FC' OR V.[TC] = 'NC') AND V.[IMPORTE] <> 40)"
                             " ORDER BY [CLIENTE] ASC, V.[FECHA] ASC"));
    EXPECT_EQ(e.consultas[1],
              QStringLiteral("SELECT R.DESCRIPCION, R.CANTIDAD FROM PRUEBA_RENGLONES R\n"
                             "WHERE R.IDCOMPROBANTE = '000100001234A' AND 1=1 ORDER BY R.[DESCRIPCION] ASC"));
    for (const auto& ejecucion : observador_.ejecuciones)
        for (const QString& texto : ejecucion.consultas + ejecucion.formulas.values())
            EXPECT_FALSE(texto.contains(QStringLiteral("secreto")));
}

TEST_F(Reportes, LaHojaDeCalculoTieneUnaFilaPorLineaYCeldasConTipo)
{
    const QString ruta = Salida(QStringLiteral("VIAJES_X.xls"));
    AArchivo(ruta, vb::Variant(qint32(25)));
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    const QStringList celdas = CeldasHoja(ruta).split(u'\n');
    // Each text in the column of the edge it is aligned on: the amounts and
    // their totals under "Importe", the lines' quantities in a column of
    // their own (not under "Asiento", which begins where they end).
    for (const char* celda : {"A1 s Sin nombre", "A3 s Comprobante", "I3 s Importe", "C4 s ALMACEN SUR",
                              "A5 s 000100001234A", "D5 n 45365.4375", "E5 n 120", "I5 n 1500.5", "B6 s ACEITE 1 L",
                              "F6 n 10", "H9 n 2", "I9 n 1750.5", "I14 n 1850.49"})
        EXPECT_TRUE(celdas.contains(QString::fromUtf8(celda))) << celda;
    EXPECT_EQ(celdas.filter(QRegularExpression(QStringLiteral("^E\\d+ "))),
              (QStringList{QStringLiteral("E3 s Asiento"), QStringLiteral("E5 n 120"), QStringLiteral("E8 n 121"),
                           QStringLiteral("E11 n 122")}));
    // Numbers and dates in the formats their fields print with.
    std::map<QString, QString> formatos;
    for (const CeldaHoja& c : CeldasConFormato(ruta))
        formatos[QStringLiteral("%1%2").arg(QChar(u'A' + c.columna)).arg(c.fila + 1)] = c.formato;
    EXPECT_EQ(formatos[QStringLiteral("D5")], QStringLiteral("dd/mm/yyyy hh:mm"));
    EXPECT_EQ(formatos[QStringLiteral("I5")], QStringLiteral("#,##0.00"));
    EXPECT_EQ(formatos[QStringLiteral("I9")], QStringLiteral("#,##0.00"));
    EXPECT_EQ(formatos[QStringLiteral("E5")], QStringLiteral("General"));
    EXPECT_EQ(ArchivosDeSalida(), QStringList{QStringLiteral("VIAJES_X.xls")});
}

TEST_F(Reportes, LasExportacionesQueFaltanAvisanYNoEscribenNada)
{
    for (int tipo : {0, 99}) {
        AArchivo(Salida(QStringLiteral("adjunto.htm")), vb::Variant(QString::number(tipo)));
        QString texto;
        EXPECT_EQ(ErrorDe([&] { print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion); }, &texto),
                  reportes::kErrorNoDisponible);
        EXPECT_EQ(texto, QStringLiteral("Formato de exportacion no disponible: ") + QString::number(tipo));
    }
    // No mail hook: mail is not available.
    print_.Destino = print_.DestinoMail();
    EXPECT_EQ(ErrorDe([&] { print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion); }),
              reportes::kErrorNoDisponible);
    EXPECT_TRUE(ArchivosDeSalida().isEmpty());
    EXPECT_TRUE(datos_->consultas.isEmpty());
}

TEST_F(Reportes, UnReporteQueNoExisteEsElError53ConSuRuta)
{
    AArchivo(Salida(QStringLiteral("x.pdf")), vb::Variant(qint32(31)));
    QString texto;
    EXPECT_EQ(ErrorDe([&] { print_.Reporte(QStringLiteral("NO_EXISTE"), {QString()}, {}, kConexion); }, &texto), 53);
    EXPECT_EQ(texto, QStringLiteral("No se encuentra el reporte ") + kCarpetaReportes + QStringLiteral("/NO_EXISTE.rpt"));
    EXPECT_TRUE(ArchivosDeSalida().isEmpty());
}

TEST_F(Reportes, UnaConsultaQueFallaNoDejaArchivo)
{
    AArchivo(Salida(QStringLiteral("x.pdf")), vb::Variant(qint32(31)));
    EXPECT_NE(ErrorDe([&] {
                  print_.Reporte(QStringLiteral("ventas_prueba"), {QStringLiteral("+{PRUEBA_VENTAS.NO_EXISTE}")}, {},
                                 kConexion);
              }),
              0);
    EXPECT_EQ(datos_->consultas.size(), 1);
    EXPECT_TRUE(ArchivosDeSalida().isEmpty());
    EXPECT_TRUE(observador_.ejecuciones.empty());
}

TEST_F(Reportes, LaImpresoraElegidaEnElDialogoImprimeLasCopiasUnaVez)
{
    mensajes_.respondeImpresora(ui::DialogoImpresora{QStringLiteral("LASER2"), 2});
    clsDialogos dialogo;
    dialogo.MostrarImpresora();
    ASSERT_TRUE(dialogo.Aceptado);
    print_.ElegirImpresora = false;
    print_.Destino = print_.DestinoImpresora();
    print_.Copias = dialogo.Copias;
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 2u);
    EXPECT_EQ(salida_.trabajos[0].impresora, QStringLiteral("LASER2"));
    EXPECT_EQ(salida_.trabajos[0].copias, 2);
    EXPECT_EQ(salida_.trabajos[1].impresora, QStringLiteral("LASER2"));
    EXPECT_EQ(salida_.trabajos[1].copias, 1);
    EXPECT_EQ(observador_.ejecuciones[0].impresora, QStringLiteral("LASER2"));
    EXPECT_EQ(observador_.ejecuciones[0].copias, 2);

    // A printer named for the run wins over the session's.
    print_.ImpresoraNombre = QStringLiteral("laser1");
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    EXPECT_EQ(salida_.trabajos[2].impresora, QStringLiteral("laser1"));
}

TEST_F(Reportes, ElegirImpresoraPreguntaYCancelarNoImprime)
{
    print_.Destino = print_.DestinoImpresora();
    print_.ElegirImpresora = true;
    print_.ImpresoraNombre = QStringLiteral("LASER1");
    print_.Copias = 3;
    mensajes_.respondeImpresora(std::nullopt);
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    EXPECT_TRUE(salida_.trabajos.empty());
    EXPECT_TRUE(datos_->consultas.isEmpty());

    mensajes_.respondeImpresora(ui::DialogoImpresora{QStringLiteral("LASER2"), 4});
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    EXPECT_EQ(salida_.trabajos[0].impresora, QStringLiteral("LASER2"));
    EXPECT_EQ(salida_.trabajos[0].copias, 4);

    print_.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(QStringLiteral("x.pdf")));
    print_.PostImpresion(10);
    EXPECT_FALSE(print_.ElegirImpresora);
    EXPECT_EQ(print_.Copias, 1);
    EXPECT_TRUE(print_.ImpresoraNombre.isEmpty());
    EXPECT_TRUE(print_.PropiedadReporte(QStringLiteral("printfilename")).isEmpty());
    EXPECT_EQ(print_.Destino, print_.DestinoImpresora());
}

TEST_F(Reportes, UnaImpresoraQueNoExisteEsUnErrorSinConsulta)
{
    print_.Destino = print_.DestinoImpresora();
    print_.ImpresoraNombre = QStringLiteral("NO_HAY");
    QString texto;
    EXPECT_EQ(ErrorDe([&] { print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion); }, &texto),
              reportes::kErrorReporte);
    EXPECT_EQ(texto, QStringLiteral("La impresora NO_HAY no existe."));
    EXPECT_TRUE(salida_.trabajos.empty());
    EXPECT_TRUE(datos_->consultas.isEmpty());
}

TEST_F(Reportes, UnaSeleccionQueNoSeLeeNoLlegaALaBase)
{
    for (const char* seleccion : {"{PRUEBA_VENTAS.CLIENTE} = 'PC|JUAN' OR 'a'='a'",
                                  "{PRUEBA_VENTAS.CLIENTE} = 'x' OR 1=1", "{PRUEBA_VENTAS.CLIENTE} = 'x''"})
        EXPECT_EQ(ErrorDe([&] {
                      print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, QString::fromUtf8(seleccion),
                                     kConexion);
                  }),
                  reportes::kErrorFormula)
            << seleccion;
    EXPECT_TRUE(datos_->consultas.isEmpty());
    EXPECT_TRUE(salida_.trabajos.empty());
}

TEST_F(Reportes, UnApostrofeDobladoEncuentraSuFila)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE PRUEBA_AUX (USUARIO varchar(50) NULL)\n"
                                  "INSERT INTO PRUEBA_AUX VALUES ('PC|O''BRIEN')\n"
                                  "INSERT INTO PRUEBA_AUX VALUES ('PC|JUAN')"));
    const QString ruta = Definicion(QStringLiteral("usuarios"), QStringLiteral(R"({
  "sql": "SELECT A.USUARIO FROM PRUEBA_AUX A WHERE {SELECCION}",
  "tablas": { "AUX_MV_CPTE": "A" },
  "bandas": { "detalle": { "alto": 5, "elementos": [ { "tipo": "campo", "campo": "USUARIO" } ] } }
})"));
    print_.Reporte(ruta, {QString()}, QStringLiteral("{AUX_MV_CPTE.USUARIO} = 'PC|O''BRIEN'"), kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    EXPECT_EQ(salida_.trabajos[0].volcado, QStringLiteral("== Pagina 1 de 1 ==\n10.0 10.0 texto I \"PC|O'BRIEN\"\n"));
}

TEST_F(Reportes, DistintoDeUnaFechaDejaFueraTodoEseDia)
{
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()},
                   QStringLiteral("{PRUEBA_VENTAS.FECHA}<> cdate('15/03/2024')"), kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    const QString volcado = salida_.trabajos[0].volcado;
    EXPECT_TRUE(volcado.contains(QStringLiteral("000100001234A")));  // the 14th
    EXPECT_TRUE(volcado.contains(QStringLiteral("000100000077B")));  // the 16th
    EXPECT_FALSE(volcado.contains(QStringLiteral("000100001235A")));  // the 15th at midnight
    EXPECT_FALSE(volcado.contains(QStringLiteral("000100001236B")));  // the 15th at 18:45
}

TEST_F(Reportes, LasBandasPasanDePaginaConEncabezadoYPieEnCadaUna)
{
    QString filas = QStringLiteral("CREATE TABLE PRUEBA_AUX (USUARIO varchar(50) NULL)\n");
    for (int i = 1; i <= 20; ++i)
        filas += QStringLiteral("INSERT INTO PRUEBA_AUX VALUES ('U%1')\n").arg(i, 2, 10, QLatin1Char('0'));
    base_->ejecuta(filas);
    const QString ruta = Definicion(QStringLiteral("ticket"), QStringLiteral(R"({
  "pagina": 80, "altoPagina": 60, "margen": 2,
  "sql": "SELECT A.USUARIO FROM PRUEBA_AUX A WHERE {SELECCION}",
  "tablas": { "AUX_MV_CPTE": "A" },
  "orden": "+{AUX_MV_CPTE.USUARIO}",
  "bandas": {
    "encabezadoPagina": { "alto": 5, "elementos": [ { "tipo": "texto", "texto": "Usuarios" } ] },
    "detalle": { "alto": 5, "elementos": [ { "tipo": "campo", "x": 5, "campo": "USUARIO" } ] },
    "piePagina": { "alto": 5, "elementos": [ { "tipo": "pagina", "x": 50 }, { "tipo": "paginas", "x": 60 } ] }
  }
})"));
    print_.Reporte(ruta, {QString()}, {}, kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    const QStringList lineas = salida_.trabajos[0].volcado.split(u'\n');
    EXPECT_EQ(lineas.count(QStringLiteral("2.0 2.0 texto I \"Usuarios\"")), 3);
    EXPECT_TRUE(lineas.contains(QStringLiteral("== Pagina 3 de 3 ==")));
    // Nine rows fit between header and footer; the footer carries its page.
    const qsizetype segunda = lineas.indexOf(QStringLiteral("== Pagina 2 de 3 =="));
    ASSERT_GT(segunda, 0);
    EXPECT_EQ(lineas[segunda - 3], QStringLiteral("7.0 47.0 texto I \"U09\""));
    EXPECT_EQ(lineas[segunda - 2], QStringLiteral("52.0 53.0 texto I \"1\""));
    EXPECT_EQ(lineas[segunda - 1], QStringLiteral("62.0 53.0 texto I \"3\""));
    EXPECT_EQ(lineas[segunda + 2], QStringLiteral("7.0 7.0 texto I \"U10\""));
}

TEST_F(Reportes, ImagenesDeArchivoYDeColumnaYLaFechaDeLaCorrida)
{
    QImage logo(4, 2, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(Salida(QStringLiteral("Logo.png"))));
    QImage foto(3, 5, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    foto.save(&buffer, "PNG");
    base_->ejecuta(QStringLiteral("CREATE TABLE PRUEBA_FOTOS (FOTO text NULL)\nINSERT INTO PRUEBA_FOTOS VALUES ('")
                   + QString::fromLatin1(png.toBase64()) + QStringLiteral("')"));
    const QString ruta = Definicion(QStringLiteral("fotos"), QStringLiteral(R"({
  "sql": "SELECT F.FOTO FROM PRUEBA_FOTOS F",
  "bandas": {
    "encabezadoReporte": { "alto": 10, "elementos": [
      { "tipo": "imagen", "archivo": "LOGO.PNG", "ancho": 20, "alto": 10 },
      { "tipo": "fecha", "x": 30, "formato": "dd/mm/yyyy" } ] },
    "detalle": { "alto": 10, "elementos": [ { "tipo": "imagen", "campo": "FOTO", "ancho": 6, "alto": 10 } ] }
  }
})"));
    print_.Reporte(ruta, {QString()}, {}, kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    EXPECT_EQ(salida_.trabajos[0].volcado,
              QStringLiteral("== Pagina 1 de 1 ==\n10.0 10.0 imagen 20.0 10.0 4x2\n40.0 10.0 texto I \"%1\"\n"
                             "10.0 20.0 imagen 6.0 10.0 3x5\n")
                  .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST_F(Reportes, UnaSeleccionSinLugarEnLaConsultaEsUnError)
{
    base_->ejecuta(QStringLiteral("CREATE TABLE PRUEBA_AUX (USUARIO varchar(50) NULL)"));
    const QString ruta = Definicion(QStringLiteral("sin_marca"), QStringLiteral(R"({
  "sql": "SELECT A.USUARIO FROM PRUEBA_AUX A",
  "tablas": { "AUX_MV_CPTE": "A" },
  "bandas": { "detalle": { "alto": 5, "elementos": [ { "tipo": "campo", "campo": "USUARIO" } ] } }
})"));
    EXPECT_EQ(ErrorDe([&] { print_.Reporte(ruta, {QString()}, QStringLiteral("{AUX_MV_CPTE.USUARIO} = 'X'"), kConexion); }),
              reportes::kErrorFormula);
    EXPECT_TRUE(datos_->consultas.isEmpty());
    print_.Reporte(ruta, {QString()}, QStringLiteral(" "), kConexion);
    EXPECT_EQ(datos_->consultas, QStringList{QStringLiteral("SELECT A.USUARIO FROM PRUEBA_AUX A")});
}

TEST_F(Reportes, LasFormulasCargadasYLasDelReporteSeAplicanEnOrden)
{
    print_.CargaFormulas({QStringLiteral("NombreEmpresa = 'Primera'"), QStringLiteral("condicion iva = 'IVA:RI'")}, 1);
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion,
                   vb::Variant(QStringLiteral("nombreempresa = 'Segunda'")), vb::Variant(QStringLiteral("Otra = 'x'")),
                   vb::Variant(QString()));
    ASSERT_EQ(observador_.ejecuciones.size(), 1u);
    const QMap<QString, QString> esperadas{{QStringLiteral("Condicion IVA"), QString()},
                                           {QStringLiteral("NombreEmpresa"), QStringLiteral("Segunda")}};
    EXPECT_EQ(observador_.ejecuciones[0].formulas, esperadas);

    // A new load replaces the list; the run's own texts do not stay.
    print_.CargaFormulas({QStringLiteral("Condicion IVA = 'IVA:RI'")}, 0);
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    const QMap<QString, QString> despues{{QStringLiteral("Condicion IVA"), QStringLiteral("IVA:RI")},
                                         {QStringLiteral("NombreEmpresa"), QStringLiteral("Sin nombre")}};
    EXPECT_EQ(observador_.ejecuciones[1].formulas, despues);

    print_.PostImpresion(30);
    print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    EXPECT_EQ(observador_.ejecuciones[2].formulas.value(QStringLiteral("Condicion IVA")), QString());
}

TEST_F(Reportes, NombresDeReporte)
{
    const QString esperado = kCarpetaReportes + QStringLiteral("/ventas_prueba.rpt");
    EXPECT_EQ(print_.RutaReporte(QStringLiteral("VENTAS_PRUEBA")), esperado);
    print_.pPathSistema = kCarpetaReportes + QStringLiteral("/");
    EXPECT_EQ(print_.RutaReporte(QStringLiteral("ventas_prueba")), esperado);
    EXPECT_EQ(print_.RutaReporte(QString(kCarpetaReportes).replace(u'/', u'\\') + QStringLiteral("\\VENTAS_PRUEBA.RPT")),
              esperado);
    print_.pPathSistema = QStringLiteral("  ");
    QString texto;
    EXPECT_EQ(ErrorDe([&] { print_.RutaReporte(QStringLiteral("ventas_prueba")); }, &texto), reportes::kErrorReporte);
    EXPECT_EQ(texto, QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"));
    EXPECT_EQ(print_.RutaReporte(esperado), esperado);
}

TEST_F(Reportes, UnaDefinicionMalEscritaNombraArchivoYLinea)
{
    const QString ruta = Definicion(QStringLiteral("roto"), QStringLiteral("{\n  \"sql\": \"SELECT 1\",\n  \"tablas\": {\n}"));
    QString texto;
    EXPECT_EQ(ErrorDe([&] { print_.Reporte(ruta, {QString()}, {}, kConexion); }, &texto), reportes::kErrorDefinicion);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("El reporte roto.rpt no se puede leer: l\u00ednea 4:"))) << texto.toStdString();
    EXPECT_TRUE(datos_->consultas.isEmpty());
}

TEST_F(Reportes, CodigosDeDestinoYDestinosDesconocidos)
{
    const QList<int> codigos{print_.DestinoPantalla(), print_.DestinoArchivo(), print_.DestinoImpresora(),
                             print_.DestinoMail()};
    EXPECT_EQ(print_.DestinoArchivo(), 2);
    for (int c : codigos) {
        EXPECT_EQ(codigos.count(c), 1);
        EXPECT_NE(c, 0);
        EXPECT_NE(c, -1);
    }
    for (int destino : {0, 99}) {
        print_.Destino = destino;
        print_.Reporte(QStringLiteral("ventas_prueba"), {QString()}, {}, kConexion);
    }
    ASSERT_EQ(salida_.trabajos.size(), 2u);
    EXPECT_EQ(salida_.trabajos[0].destino, QStringLiteral("pantalla"));
    EXPECT_EQ(salida_.trabajos[1].destino, QStringLiteral("pantalla"));
}

TEST_F(Reportes, ElControlDeReporteCorreConSubreporteYOrdenALaPantalla)
{
    ControlReporte control;
    control.Establece(ControlReporte::kConexion, vb::Variant(kConexion));
    control.Establece(ControlReporte::kArchivo, vb::Variant(kCarpetaReportes + QStringLiteral("/ventas_prueba.rpt")));
    control.Establece(ControlReporte::kSeleccion, vb::Variant(QStringLiteral("{PRUEBA_VENTAS.CLIENTE} = 'ALMACEN SUR'")));
    control.Establece(ControlReporte::kFormulas, vb::Variant(QStringLiteral("NombreEmpresa = 'Control'")), 0);
    control.Establece(ControlReporte::kOrden, vb::Variant(QStringLiteral("-{PRUEBA_VENTAS.FECHA}")), 0);
    control.Establece(ControlReporte::kSubreporte, vb::Variant(QStringLiteral("renglones")));
    control.Establece(ControlReporte::kSeleccion, vb::Variant(QStringLiteral("{PRUEBA_RENGLONES.CANTIDAD} = 24")));
    control.Establece(ControlReporte::kSubreporte, vb::Variant(QString()));
    control.Establece(ControlReporte::kPreparacion124, vb::Variant(true));
    control.Establece(ControlReporte::kEjecutar, vb::Variant());
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    const QString volcado = salida_.trabajos[0].volcado;
    EXPECT_TRUE(volcado.contains(QStringLiteral("\"Control\"")));
    EXPECT_TRUE(volcado.contains(QStringLiteral("ARROZ 1 KG")));
    EXPECT_FALSE(volcado.contains(QStringLiteral("ACEITE 1 L")));
    EXPECT_LT(volcado.indexOf(QStringLiteral("000100001235A")), volcado.indexOf(QStringLiteral("000100001234A")));
    EXPECT_FALSE(volcado.contains(QStringLiteral("KIOSCO")));
    EXPECT_EQ(ErrorDe([&] { control.Establece(55, vb::Variant()); }), 438);
}

// Group totals of decimal quantities hold the decimals their rows add up
// to (the doubles' own sums carry binary tails), a row's value the decimal
// it prints; a day no spreadsheet counts (before 1900, after 9999) is the
// text its field prints, a day it counts a date cell.
TEST_F(Reportes, LaHojaTieneLosDecimalesQueSeImprimenYLasFechasQueNoCuentaComoTexto)
{
    const struct {
        int grupo;
        const char* fecha;
        const char* cantidad;
        const char* peso;
    } filas[] = {
        {1, "1753-01-01", "8.216", "0.1"},
        {1, "1899-12-31 10:30", "9.892", "0.2"},
        {1, "1900-01-01", "2.952", "NULL"},
        {1, "9999-12-31", "9.94", "NULL"},
        {2, "2024-03-14 10:30", "3.715", "1.1"},
        {2, "2024-03-15", "34.504", "2.2"},
        {2, "2024-03-16", "22.746", "3.3"},
    };
    QString sql = QStringLiteral("CREATE TABLE PRUEBA_CARGA (ID int NOT NULL, GRUPO int NULL, FECHA datetime NULL, "
                                 "CANTIDAD decimal(18, 3) NULL, PESO float NULL)\n");
    for (int i = 0; i < int(std::size(filas)); ++i)
        sql += QStringLiteral("INSERT INTO PRUEBA_CARGA VALUES (%1, %2, '%3', %4, %5)\n")
                   .arg(i + 1)
                   .arg(filas[i].grupo)
                   .arg(QLatin1String(filas[i].fecha), QLatin1String(filas[i].cantidad), QLatin1String(filas[i].peso));
    // Eighteen rows of 0.544: their binary sum drifts into the fifteenth digit.
    for (int i = 8; i <= 25; ++i)
        sql += QStringLiteral("INSERT INTO PRUEBA_CARGA VALUES (%1, 3, NULL, 0.544, NULL)\n").arg(i);
    base_->ejecuta(sql);
    // A float that holds the binary sum 0.1 + 0.7 (0.7999999999999999), as
    // a program computing in doubles stores it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(base_->ruta().toUtf8().constData(), &db), SQLITE_OK);
    sqlsrv::RegistraEnSqlite(db);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE PRUEBA_CARGA SET PESO = 0.1e0 + 0.7e0 WHERE ID = 3", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const QString ruta = Definicion(QStringLiteral("carga"), QStringLiteral(R"({
  "sql": "SELECT C.ID, C.GRUPO, C.FECHA, C.CANTIDAD, C.PESO FROM PRUEBA_CARGA C WHERE {SELECCION}",
  "tablas": { "PRUEBA_CARGA": "C" },
  "orden": ["+{PRUEBA_CARGA.ID}"],
  "grupos": [ { "campo": "GRUPO", "pie": { "alto": 5, "elementos": [
    { "tipo": "texto", "x": 0, "texto": "Total" },
    { "tipo": "suma", "x": 100, "ancho": 20, "campo": "CANTIDAD", "formato": "#,##0.00", "alineacion": "derecha" },
    { "tipo": "suma", "x": 130, "ancho": 20, "campo": "PESO", "alineacion": "derecha" } ] } } ],
  "bandas": { "detalle": { "alto": 5, "elementos": [
    { "tipo": "campo", "x": 0, "campo": "ID" },
    { "tipo": "campo", "x": 20, "campo": "FECHA", "formato": "dd/mm/yyyy" },
    { "tipo": "campo", "x": 50, "campo": "FECHA" },
    { "tipo": "campo", "x": 100, "ancho": 20, "campo": "CANTIDAD", "formato": "#,##0.00", "alineacion": "derecha" },
    { "tipo": "campo", "x": 130, "ancho": 20, "campo": "PESO", "alineacion": "derecha" } ] } }
})"));
    const QString hoja = Salida(QStringLiteral("carga.xlsx"));
    AArchivo(hoja, vb::Variant(qint32(25)));
    print_.Reporte(ruta, {QString()}, {}, kConexion);
    QStringList celdas;
    for (const QString& celda : CeldasHoja(hoja).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList partes = celda.split(u' ');
        celdas << (partes.value(1) == QStringLiteral("n") ? partes[0] + QStringLiteral(" n ") + NumeroDeCelda(partes.value(2))
                                                         : celda);
    }
    QStringList esperadas = {
        "A1 n 1",       "B1 s 01/01/1753", "C1 s 01/01/1753",          "D1 n 8.216",  "E1 n 0.1",
        "A2 n 2",       "B2 s 31/12/1899", "C2 s 31/12/1899 10:30:00", "D2 n 9.892",  "E2 n 0.2",
        "A3 n 3",       "B3 n 1",          "C3 n 1",                   "D3 n 2.952",  "E3 n 0.8",
        "A4 n 4",       "B4 n 2958465",    "C4 n 2958465",             "D4 n 9.94",
        "A5 s Total",   "D5 n 31",         "E5 n 1.1",
        "A6 n 5",       "B6 n 45365",      "C6 n 45365.4375",          "D6 n 3.715",  "E6 n 1.1",
        "A7 n 6",       "B7 n 45366",      "C7 n 45366",               "D7 n 34.504", "E7 n 2.2",
        "A8 n 7",       "B8 n 45367",      "C8 n 45367",               "D8 n 22.746", "E8 n 3.3",
        "A9 s Total",   "D9 n 60.965",     "E9 n 6.6",
    };
    for (int i = 8; i <= 25; ++i)
        esperadas << QStringLiteral("A%1 n %2").arg(i + 2).arg(i) << QStringLiteral("D%1 n 0.544").arg(i + 2);
    esperadas << QStringLiteral("A28 s Total") << QStringLiteral("D28 n 9.792") << QStringLiteral("E28 n 0");
    EXPECT_EQ(celdas.join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());

    // The preview prints the same days and totals.
    print_.Destino = print_.DestinoPantalla();
    print_.Reporte(ruta, {QString()}, {}, kConexion);
    ASSERT_EQ(salida_.trabajos.size(), 1u);
    const QString volcado = salida_.trabajos[0].volcado;
    for (const char* texto : {"\"01/01/1753\"", "\"31/12/1899 10:30:00\"", "\"31,00\"", "\"60,97\"", "\"9,79\"", "\"0,8\"", "\"1,1\"", "\"6,6\""})
        EXPECT_TRUE(volcado.contains(QString::fromUtf8(texto))) << texto;
}

TEST(ImpresionCompartida, gPrintSeCreaAlUsarseYSeLibera)
{
    gPrint->pPathSistema = QStringLiteral("/tmp");
    EXPECT_TRUE(gPrint.Creada());
    gPrint.Libera();
    EXPECT_FALSE(gPrint.Creada());
    EXPECT_TRUE(gPrint->pPathSistema.isEmpty());
    EXPECT_EQ(gPrint->Destino, gPrint->DestinoPantalla());
    gPrint.Libera();
}

} // namespace
