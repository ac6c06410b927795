// The README's recipe of a program folder made by hand (scripts/prepara-carpeta)
// on an empty folder: the program started there signs in on its demo
// database and prints the guide of the demo trip from the load guide's
// REPORTE; an invoice's print data finds the pictures there.

#include "../data/entorno_datos.h"
#include "../platform/reportes/herramientas_prueba.h"
#include "../platform/reportes/salida_grabada.h"
#include "app/servicios_programa.h"
#include "common/frm_impresion.h"
#include "platform/files/archivos.h"
#include "platform/reportes/dll_print.h"
#include "startup/acceso_usuario.h"
#include "startup/verifica_conexion.h"
#include "support/variable_entorno.h"
#include "trips/frm_reparto.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kRaiz = QStringLiteral(REPARTO_SOURCE_DIR);

QString CarpetaCompilacion()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../.."));
}

// Runs a program with the environment given on top of the test's; its
// standard output, after checking that it ended well.
QString Ejecuta(const QString& programa, const QStringList& argumentos, const QStringList& entorno)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& v : entorno)
        e.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    p.setProcessEnvironment(e);
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(120000)) << programa.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CarpetaDelPrograma : public PruebaDatos {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporal_.isValid());
        carpeta_ = temporal_.filePath(QStringLiteral("programa"));
        Ejecuta(QStringLiteral("bash"), {kRaiz + QStringLiteral("/scripts/prepara-carpeta"), carpeta_},
                {QStringLiteral("BUILD_DIR=") + CarpetaCompilacion()});
        home_ = std::make_unique<VariableEntorno>("REPARTO_HOME", QFile::encodeName(carpeta_));
        InstalaServiciosPrograma();
        PruebaDatos::SetUp();
        gIdControlAcceso = 0;
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaDatos::TearDown();
        home_.reset();
    }

    QTemporaryDir temporal_;
    QString carpeta_;
    std::unique_ptr<VariableEntorno> home_;
};

TEST_F(CarpetaDelPrograma, LaRecetaDejaTodoLoQueElProgramaLeeYConElSeImprimeLaGuia)
{
    // Everything the README lists, where the program looks for it.
    for (const char* archivo : {"V_MV_Viaje.rpt", "V_MV_Viaje_Mod1.rpt", "V_MV_Viaje_consolidado.rpt",
                                "V_MV_Viaje_consolidado_Mod1.rpt", "V_MV_Viaje_consolidadoNP.rpt",
                                "V_MV_VIAJE_MODCTACTE.rpt", "FC-A.rpt", "AFIP.PNG", "ARCA.PNG", "IMAGENES/logo.jpg",
                                "DEMO.db", "DEMO_PDV.db", "reparto.clave"})
        EXPECT_TRUE(QFileInfo(QDir(carpeta_).filePath(QString::fromUtf8(archivo))).isFile()) << archivo;

    // The program signs in on the folder's database and prints the demo
    // trip's guide on screen from REPORTE.
    SalidaGrabada salida;
    const auto conexion = frmReparto::fijaConexion([] {
        QString cadena;
        VerificaConexion(false, QStringLiteral("@Server=SQLITE;@DbName=DEMO;@UsuarioLogeado=ADMIN;@Password=admin;"),
                         cadena, 3);
    });
    const auto impresion = frmReparto::fijaMuestraImpresion([](FrmImpresion& f) {
        f.ChkTipo(0)->setCheckState(Qt::Checked);
        f.OptDestino(0)->setChecked(true);
        f.CmdAceptar->click();
    });
    {
        frmReparto ventana;
        ventana.Form_Load();
        EXPECT_EQ(finesDePrograma, 0);
        EXPECT_EQ(archivos::RutaLocal(gPrint->pPathSistema), carpeta_ + u'/');
        ventana.CampoPorDataField(QStringLiteral("sucursal"))->setText(QStringLiteral("1"));
        ventana.CampoPorDataField(QStringLiteral("letra"))->setText(QStringLiteral("X"));
        QLineEdit* numero = ventana.CampoPorDataField(QStringLiteral("numero"));
        numero->setText(QStringLiteral("1"));
        ventana.CampoValida(numero);
        ventana.UtilDex1_click(QStringLiteral("REPORTE"));
    }
    frmReparto::fijaMuestraImpresion(impresion);
    frmReparto::fijaConexion(conexion);
    ASSERT_EQ(salida.trabajos.size(), 1u);
    EXPECT_EQ(salida.trabajos[0].destino, QStringLiteral("pantalla"));
    for (const char* texto : {"Guia de Carga", "000100000001X", "000100000090A", "000100000091A", "000100000190R",
                              "Totales del viaje", "40.500,00"})
        EXPECT_TRUE(salida.trabajos[0].volcado.contains(QString::fromUtf8(texto))) << texto;

    // An invoice's print data takes the tax authority's logo and the
    // company's from the folder.
    const QString impresionFactura =
        Ejecuta(CarpetaCompilacion() + QStringLiteral("/tools/reparto-bd/reparto-bd"),
                {QStringLiteral("impresion"), QDir(carpeta_).filePath(QStringLiteral("DEMO.db")), QStringLiteral("FC"),
                 QStringLiteral("0001"), QStringLiteral("00000055"), QStringLiteral("A")},
                {QStringLiteral("REPARTO_HOME=") + carpeta_});
    const QStringList qr = impresionFactura.split(u'\n').filter(QRegularExpression(QStringLiteral("^QR\t"))).value(0).split(u'\t');
    ASSERT_EQ(qr.size(), 6) << impresionFactura.toStdString();
    EXPECT_GT(qr[3].toLongLong(), 0);  // the QR
    EXPECT_GT(qr[4].toLongLong(), 0);  // the tax authority's logo
    EXPECT_GT(qr[5].toLongLong(), 0);  // the company's logo
}

} // namespace
