// Trip printing of the load guide: what ImprimirViaje hands the report
// component for each report and destination, what Reporte sets on the
// window's report control, and the six trip reports run on the demo trip.

#include "prueba_ventana.h"

#include "../platform/reportes/salida_grabada.h"
#include "data/estado_inicio.h"
#include "platform/files/archivos.h"
#include "platform/reportes/dll_print.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_sistema.h"
#include "../platform/reportes/herramientas_prueba.h"
#include "common/frm_impresion.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kReportes = QStringLiteral(REPARTO_SOURCE_DIR "/reportes");
const QString kClave = QStringLiteral("000100000001X");
const QString kConexion = QStringLiteral("DSN=REPARTO; UID=ADMIN; PWD=admin");

// Records what a report run is handed, and runs nothing.
class PrintGrabado : public DLL_Print {
public:
    struct Corrida {
        QString nombre;
        QStringList orden;
        QString seleccion;
        QString conexion;
        QStringList titulos;  // "-" where none was given
        QStringList subreportes;
        int destino = 0;
        int copias = 0;
        bool elegirImpresora = true;
        QStringList formulas;  // loaded before the run
        int cantidadFormulas = 0;
    };
    std::vector<Corrida> corridas;
    QStringList propiedades;  // "name=value" in the order set
    QStringList formulas;
    int cantidadFormulas = 0;

    using DLL_Print::PropiedadReporte;
    void PropiedadReporte(const QString& Nombre, const vb::Variant& Valor) override
    {
        propiedades << Nombre + u'=' + Valor.toString();
        DLL_Print::PropiedadReporte(Nombre, Valor);
    }
    void CargaFormulas(const QStringList& Formulas, int Cantidad) override
    {
        formulas = Formulas;
        cantidadFormulas = Cantidad;
    }
    void Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                 const QString& gConnString, const std::optional<vb::Variant>& T0,
                 const std::optional<vb::Variant>& T1, const std::optional<vb::Variant>& T2,
                 const std::optional<vb::Variant>& T3, const std::optional<vb::Variant>& T4, const QString& SR1,
                 const QString& SR2, const QString& SR3, const QString& SR4) override
    {
        Corrida c{NombreRep, Orden, Formula, gConnString, {}, {SR1, SR2, SR3, SR4}, Destino, Copias,
                  ElegirImpresora, formulas, cantidadFormulas};
        for (const auto* t : {&T0, &T1, &T2, &T3, &T4})
            c.titulos << (t->has_value() ? (*t)->toString() : QStringLiteral("-"));
        corridas.push_back(c);
    }
};

// Records every member set on the report control, "member[index]=value".
class ControlGrabado : public ControlReporte {
public:
    QStringList miembros;
    void Establece(int miembro, const vb::Variant& valor, int indice) override
    {
        if (miembro == kFormulas || miembro == kOrden)
            miembros << QStringLiteral("%1[%2]=%3").arg(miembro).arg(indice).arg(valor.toString());
        else if (miembro == kEjecutar)
            miembros << QStringLiteral("112");
        else
            miembros << QStringLiteral("%1=%2").arg(miembro).arg(valor.toString());
    }
};

QString TextoPdf(const QString& pdf)
{
    return EjecutaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The lines of a text with their runs of blanks made one.
QStringList Renglones(const QString& texto)
{
    QStringList r;
    for (QString l : texto.split(u'\n')) {
        l = l.simplified();
        if (!l.isEmpty())
            r << l;
    }
    return r;
}

class ImpresionViaje : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        // The program folder outlives a test: an earlier export's folder goes.
        QDir(Carpeta()).removeRecursively();
        gConexionReportes = kConexion;
        auto grabado = std::make_unique<PrintGrabado>();
        print_ = grabado.get();
        anterior_ = gPrint.Sustituye(std::move(grabado));
        abridorAnterior_ = clsSistema::fijaAbridor([this](const QUrl& url) {
            abiertos_ << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        clsSistema::fijaAbridor(abridorAnterior_);
        gPrint.Sustituye(std::move(anterior_));
        PruebaVentana::TearDown();
    }

    // The window on the demo database showing the trip's key in its header.
    frmReparto& Viaje(const QString& sucursal = QStringLiteral("1"), const QString& numero = QStringLiteral("1"),
                      const QString& letra = QStringLiteral("X"))
    {
        frmReparto& v = Carga();
        Campo("sucursal")->setText(sucursal);
        Campo("numero")->setText(numero);
        Campo("letra")->setText(letra);
        return v;
    }

    const PrintGrabado::Corrida& UnicaCorrida()
    {
        EXPECT_EQ(print_->corridas.size(), 1u);
        return print_->corridas.back();
    }

    QString Carpeta() const { return QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("VIAJES")); }

    PrintGrabado* print_ = nullptr;
    QStringList abiertos_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();

private:
    std::unique_ptr<DLL_Print> anterior_;
    clsSistema::Abridor abridorAnterior_;
};

TEST_F(ImpresionViaje, LaGuiaEnPantallaLlevaSeleccionTitulosYParametros)
{
    frmReparto& v = Viaje();
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje");
    v.ImprimirViaje(QString(), print_->DestinoPantalla(), false);

    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.nombre, QStringLiteral("V_MV_Viaje"));
    EXPECT_EQ(c.orden, QStringList{QString()});
    EXPECT_EQ(c.seleccion, QStringLiteral("{mv_viajes.Idcomprobante} ='000100000001X'"));
    EXPECT_EQ(c.conexion, kConexion);
    EXPECT_EQ(c.titulos, (QStringList{QStringLiteral("NombreEmpresa = 'DISTRIBUIDORA DEL SUR S.A.'"),
                                      QStringLiteral("Direccion = 'AV. SAN MARTIN 1450 '"),
                                      QStringLiteral("Localidad = 'BAHIA BLANCA'"),
                                      QStringLiteral("Telefono = '(0291) 455-1200'"), QStringLiteral("-")}));
    EXPECT_EQ(c.subreportes, (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(c.destino, DLL_Print::kPantalla);
    EXPECT_FALSE(c.elegirImpresora);
    EXPECT_EQ(c.formulas, (QStringList{QStringLiteral("parametros= ' '"), QString(), QString(), QString(), QString()}));
    EXPECT_EQ(c.cantidadFormulas, 5);
    EXPECT_TRUE(print_->propiedades.isEmpty());
    EXPECT_TRUE(abiertos_.isEmpty());
    EXPECT_TRUE(QFileInfo(Carpeta()).isDir());
}

TEST_F(ImpresionViaje, LaClaveDelViajeSaleDeSucursalNumeroYLetra)
{
    struct Caso {
        const char* nombre;
        QString sucursal, numero, letra, clave;
    };
    const Caso casos[] = {
        {"cortos", QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("X"), QStringLiteral("000100000012X")},
        {"largos: los ultimos 4 y 8", QStringLiteral("12345"), QStringLiteral("123456789"), QStringLiteral("X"),
         QStringLiteral("234523456789X")},
        {"llenos", QStringLiteral("0002"), QStringLiteral("00000045"), QStringLiteral("B"), QStringLiteral("000200000045B")},
        {"letra como se tipeo", QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("000100000001x")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        frmReparto& v = Carga();
        // Texts longer than the fields take when typed.
        for (const char* dataField : {"sucursal", "numero", "letra"})
            Campo(dataField)->setMaxLength(20);
        Campo("sucursal")->setText(caso.sucursal);
        Campo("numero")->setText(caso.numero);
        Campo("letra")->setText(caso.letra);
        EXPECT_EQ(v.ClaveViaje(), caso.clave);
    }
}

TEST_F(ImpresionViaje, ParametrosYEmpresaSeEscribenComoEstan)
{
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'L''ESQUINA' WHERE CLAVE = 'NOMBRE'"));
    frmReparto& v = Viaje();
    v.LblAnulado->setText(QStringLiteral("ANULADO"));
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje_consolidado");
    v.ImprimirViaje(QStringLiteral("Consolidado"), print_->DestinoPantalla(), false);

    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.nombre, QStringLiteral("V_MV_Viaje_consolidado"));
    EXPECT_EQ(c.titulos.first(), QStringLiteral("NombreEmpresa = 'L'ESQUINA'"));
    EXPECT_EQ(c.formulas.first(), QStringLiteral("parametros= 'Consolidado ANULADO'"));
}

TEST_F(ImpresionViaje, ElConsolidadoAArchivoVaALaCarpetaViajesQueSeAbre)
{
    ASSERT_FALSE(QFileInfo::exists(Carpeta()));
    frmReparto& v = Viaje();
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje_consolidado");
    v.ImprimirViaje(QStringLiteral("Consolidado"), print_->DestinoArchivo(), false);

    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.destino, DLL_Print::kArchivo);
    EXPECT_EQ(print_->propiedades,
              (QStringList{QStringLiteral("PrintFileName=") + Carpeta() + QStringLiteral("/Consolidado_000100000001X.xls"),
                           QStringLiteral("PrintFileType=25")}));
    EXPECT_TRUE(QFileInfo(Carpeta()).isDir());
    EXPECT_EQ(abiertos_, QStringList{QFileInfo(Carpeta()).absoluteFilePath()});

    // The guide's file has no kind before its key.
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje");
    v.ImprimirViaje(QString(), print_->DestinoArchivo(), false);
    EXPECT_EQ(print_->PropiedadReporte(QStringLiteral("PrintFileName")).toString(),
              Carpeta() + QStringLiteral("/_000100000001X.xls"));
}

TEST_F(ImpresionViaje, LaCuentaCorrienteALaImpresora)
{
    struct Caso {
        const char* nombre;
        std::optional<ui::DialogoImpresora> dialogo;
        int destino, copias;
    };
    const Caso casos[] = {
        {"dialogo cancelado: vista previa", std::nullopt, DLL_Print::kPantalla, 1},
        {"dialogo aceptado: sus copias", ui::DialogoImpresora{QStringLiteral("LASER2"), 3}, DLL_Print::kImpresora, 3},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        print_->corridas.clear();
        frmReparto& v = Viaje();
        v.NombreReporteViaje = QStringLiteral("CtaCTe");
        mensajes_.respondeImpresora(caso.dialogo);
        v.ImprimirViaje(QStringLiteral("CtaCTe"), print_->DestinoImpresora(), false);

        const auto& c = UnicaCorrida();
        EXPECT_EQ(c.destino, caso.destino);
        EXPECT_EQ(c.copias, caso.copias);
        EXPECT_EQ(c.nombre, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
        EXPECT_EQ(v.NombreReporteViaje, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
        EXPECT_EQ(c.seleccion, QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'"));
        EXPECT_EQ(c.formulas, QStringList(5));
        EXPECT_EQ(c.titulos.size(), 5);
        print_->Copias = 1;
    }
    EXPECT_EQ(mensajes_.dialogos().size(), 2);
}

TEST_F(ImpresionViaje, LaCuentaCorrientePuedeDejarFueraLaFechaDelViaje)
{
    struct Caso {
        const char* nombre;
        QString tipo, fecha;
        bool excluir;
        QString seleccion;
    };
    const Caso casos[] = {
        {"sin excluir", QStringLiteral("CtaCTe"), QStringLiteral("14/12/2026"), false,
         QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
        {"excluyendo", QStringLiteral("CtaCTe"), QStringLiteral("14/12/2026"), true,
         QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('14/12/2026') AND  "
                        "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
        {"fecha de dos cifras y tipo en minusculas", QStringLiteral("ctacte"), QStringLiteral("05/01/27"), true,
         QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('05/01/2027') AND  "
                        "{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        print_->corridas.clear();
        frmReparto& v = Viaje();
        Campo("Fecha")->setText(caso.fecha);
        v.ImprimirViaje(caso.tipo, print_->DestinoPantalla(), caso.excluir);
        const auto& c = UnicaCorrida();
        EXPECT_EQ(c.nombre, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
        EXPECT_EQ(c.seleccion, caso.seleccion);
    }
}

TEST_F(ImpresionViaje, ElBotonOcultoDeCuentaCorrienteNoSeMuestraYPrevisualiza)
{
    frmReparto& v = Viaje();
    EXPECT_FALSE(v.CmdCtaCTe->isEnabled());
    EXPECT_TRUE(v.CmdCtaCTe->isHidden());
    v.CmdCtaCTe_Click();
    const auto& c = UnicaCorrida();
    EXPECT_EQ(c.destino, 0);
    EXPECT_EQ(c.nombre, QStringLiteral("V_MV_VIAJE_MODCTACTE"));
    EXPECT_TRUE(print_->propiedades.isEmpty());
}

TEST_F(ImpresionViaje, UnErrorDelComponenteLlegaAlLlamador)
{
    frmReparto& v = Viaje();
    auto real = gPrint.Sustituye(std::make_unique<DLL_Print>());
    gPrint->pPathSistema = kReportes;
    v.NombreReporteViaje = QStringLiteral("NO_EXISTE");
    try {
        v.ImprimirViaje(QString(), DLL_Print::kPantalla, false);
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 53);
    }
    gPrint.Sustituye(std::move(real));
}

// ---- Reporte: the window's report control ---------------------------------

class ReporteControl : public ImpresionViaje {
protected:
    void SetUp() override
    {
        ImpresionViaje::SetUp();
        frmReparto& v = Carga();
        auto control = std::make_unique<ControlGrabado>();
        control_ = control.get();
        v.CrystalReport1 = std::move(control);
        gPrint->pPathSistema = QStringLiteral("/opt/r");
    }
    ControlGrabado* control_ = nullptr;
};

TEST_F(ReporteControl, ArchivoConexionFormulasOrdenYSubreportesEnSuOrden)
{
    ventana_->Reporte(QStringLiteral("V_MV_Viaje"), {QStringLiteral("+{V.A}"), QStringLiteral("-{V.B}")},
                      QStringLiteral("{mv_viajes.Idcomprobante} ='000100000001X'"),
                      QStringLiteral("DSN=DEMO; UID=ADMIN; PWD=admin"), vb::Variant(QStringLiteral("A = '1'")),
                      std::nullopt, vb::Variant(QStringLiteral("C = '3'")), std::nullopt, std::nullopt,
                      QStringLiteral("Uno"), QString(), QStringLiteral("  "), QStringLiteral("Sub|{x.y} = '1'"));
    EXPECT_EQ(control_->miembros,
              (QStringList{
                  QStringLiteral("20=DSN=DEMO; UID=ADMIN; PWD=admin"), QStringLiteral("94=DEMO"),
                  QStringLiteral("95=ADMIN"), QStringLiteral("96=admin"), QStringLiteral("3=/opt/r/V_MV_Viaje.rpt"),
                  QStringLiteral("13={mv_viajes.Idcomprobante} ='000100000001X'"), QStringLiteral("29[0]=A = '1'"),
                  QStringLiteral("29[2]=C = '3'"), QStringLiteral("30[0]=+{V.A}"), QStringLiteral("30[1]=-{V.B}"),
                  QStringLiteral("108=Uno"), QStringLiteral("20=DSN=DEMO; UID=ADMIN; PWD=admin"),
                  QStringLiteral("94=DEMO"), QStringLiteral("95=ADMIN"), QStringLiteral("96=admin"),
                  QStringLiteral("108=Sub"), QStringLiteral("13={x.y} = '1'"),
                  QStringLiteral("20=DSN=DEMO; UID=ADMIN; PWD=admin"), QStringLiteral("94=DEMO"),
                  QStringLiteral("95=ADMIN"), QStringLiteral("96=admin"), QStringLiteral("108="),
                  QStringLiteral("124=Verdadero"), QStringLiteral("67=2"), QStringLiteral("17=1"),
                  QStringLiteral("112")}));
}

TEST_F(ReporteControl, CasosDeArchivoConexionYOrden)
{
    struct Caso {
        const char* nombre;
        QString carpeta, reporte, conexion;
        QStringList orden;
        QStringList esperado;
    };
    const QStringList fin{QStringLiteral("108="), QStringLiteral("124=Verdadero"), QStringLiteral("67=2"),
                          QStringLiteral("17=1"), QStringLiteral("112")};
    const Caso casos[] = {
        {"sin conexion ni orden: nada de eso se fija", QStringLiteral("/opt/r/"), QStringLiteral("R"), QString(), {},
         QStringList{QStringLiteral("3=/opt/r/R.rpt"), QStringLiteral("13=")} + fin},
        {"un nombre con ruta se toma como esta", QStringLiteral("/opt/r"), QStringLiteral("/srv/x/R.rpt"),
         QStringLiteral("   "), {QString()},
         QStringList{QStringLiteral("3=/srv/x/R.rpt"), QStringLiteral("13="), QStringLiteral("30[0]=")} + fin},
        {"la conexion en minusculas", QStringLiteral("/opt/r"), QStringLiteral("R"),
         QStringLiteral("dsn=BASE; uid=yo; pwd=clave"), {},
         QStringList{QStringLiteral("20=dsn=BASE; uid=yo; pwd=clave"), QStringLiteral("94=BASE"),
                     QStringLiteral("95=yo"), QStringLiteral("96=clave"), QStringLiteral("3=/opt/r/R.rpt"),
                     QStringLiteral("13=")} + fin},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        control_->miembros.clear();
        gPrint->pPathSistema = caso.carpeta;
        ventana_->Reporte(caso.reporte, caso.orden, QString(), caso.conexion);
        EXPECT_EQ(control_->miembros, caso.esperado);
    }
}

TEST_F(ReporteControl, SinCarpetaDelSistemaAvisaYNoCorre)
{
    gPrint->pPathSistema = QStringLiteral("  ");
    mensajes_.responde(vb::vbOK);
    ventana_->Reporte(QStringLiteral("V_MV_Viaje"), {}, QString(), kConexion);
    ASSERT_EQ(mensajes_.mensajes().size(), 1);
    EXPECT_EQ(mensajes_.mensajes()[0].texto,
              QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"));
    EXPECT_EQ(mensajes_.mensajes()[0].estilo, vb::vbCritical + vb::vbOKOnly);
    EXPECT_EQ(mensajes_.mensajes()[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_TRUE(control_->miembros.isEmpty());
}

TEST_F(ReporteControl, UnaConexionDeOtraFormaFallaConElMensajeDeLaRutina)
{
    // "pwd" before "uid": the user's length is negative.
    const QString conexion = QStringLiteral("DSN=B; PWD=x; UID=y");
    const QString texto = QStringLiteral("Ha ocurrido el siguiente error: 5 ");

    // Ignore goes on with the next member; Abort leaves the routine.
    mensajes_.responde(vb::vbIgnore);
    ventana_->Reporte(QStringLiteral("R"), {}, QString(), conexion);
    ASSERT_EQ(mensajes_.mensajes().size(), 1);
    EXPECT_TRUE(mensajes_.mensajes()[0].texto.startsWith(texto)) << mensajes_.mensajes()[0].texto.toStdString();
    EXPECT_TRUE(mensajes_.mensajes()[0].texto.endsWith(QStringLiteral(" ContErr% = 0")));
    EXPECT_EQ(mensajes_.mensajes()[0].estilo, vb::vbAbortRetryIgnore + vb::vbCritical);
    EXPECT_EQ(mensajes_.mensajes()[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(control_->miembros.mid(0, 3),
              (QStringList{QStringLiteral("20=DSN=B; PWD=x; UID=y"), QStringLiteral("94=B"), QStringLiteral("96=x; UID=y")}));
    EXPECT_EQ(control_->miembros.last(), QStringLiteral("112"));

    control_->miembros.clear();
    mensajes_.responde(vb::vbAbort);
    ventana_->Reporte(QStringLiteral("R"), {}, QString(), conexion);
    EXPECT_EQ(control_->miembros, (QStringList{QStringLiteral("20=DSN=B; PWD=x; UID=y"), QStringLiteral("94=B")}));
}

TEST_F(ReporteControl, ElControlVerdaderoMuestraElReporteEnPantalla)
{
    ventana_->CrystalReport1 = std::make_unique<ControlReporte>();
    gPrint->pPathSistema = kReportes;
    SalidaGrabada salida;
    DatosDePrueba datos(base_->conexion());
    ventana_->Reporte(QStringLiteral("V_MV_Viaje"), {QString()}, QStringLiteral("{mv_viajes.Idcomprobante} ='000100000001X'"),
                      kConexion, vb::Variant(QStringLiteral("NombreEmpresa = 'EMPRESA DE PRUEBA'")));
    ASSERT_EQ(salida.trabajos.size(), 1u);
    EXPECT_EQ(salida.trabajos[0].destino, QStringLiteral("pantalla"));
    EXPECT_TRUE(salida.trabajos[0].volcado.contains(QStringLiteral("EMPRESA DE PRUEBA")));
    EXPECT_TRUE(salida.trabajos[0].volcado.contains(QStringLiteral("000100000090A")));
    EXPECT_EQ(datos.conexiones.value(0), kConexion);
}

// ---- The trip reports on the demo trip --------------------------------------

class ReportesDelViaje : public ImpresionViaje {
protected:
    void SetUp() override
    {
        ImpresionViaje::SetUp();
        real_ = gPrint.Sustituye(std::make_unique<DLL_Print>());
        gPrint->pPathSistema = kReportes;
        datos_ = std::make_unique<DatosDePrueba>(base_->conexion());
        ASSERT_TRUE(salidas_.isValid());
    }
    void TearDown() override
    {
        datos_.reset();
        gPrint.Sustituye(std::move(real_));
        ImpresionViaje::TearDown();
    }

    // The report run to a PDF with the company titles, read back as text lines.
    QStringList APdf(const QString& reporte, const QString& seleccion, const QString& parametros = QStringLiteral(" "))
    {
        const QString pdf = salidas_.filePath(reporte + QStringLiteral(".pdf"));
        gPrint->Destino = gPrint->DestinoArchivo();
        gPrint->PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(pdf));
        gPrint->PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(QStringLiteral("31")));
        gPrint->CargaFormulas({QStringLiteral("parametros= '") + parametros + u'\''}, 5);
        gPrint->Reporte(reporte, {QString()}, seleccion, kConexion,
                        vb::Variant(QStringLiteral("NombreEmpresa = 'DISTRIBUIDORA DEL SUR S.A.'")),
                        vb::Variant(QStringLiteral("Direccion = 'AV. SAN MARTIN 1450 '")),
                        vb::Variant(QStringLiteral("Localidad = 'BAHIA BLANCA'")),
                        vb::Variant(QStringLiteral("Telefono = '(0291) 455-1200'")));
        return Renglones(TextoPdf(pdf));
    }

    // The `cuantos` lines after the line `marca`; none when it is missing.
    static QStringList Despues(const QStringList& renglones, const QString& marca, qsizetype cuantos)
    {
        const qsizetype i = renglones.indexOf(marca);
        EXPECT_GE(i, 0) << marca.toStdString();
        return i < 0 ? QStringList() : renglones.mid(i + 1, cuantos);
    }

    static QStringList Con(const QStringList& renglones, const QString& parte)
    {
        return renglones.filter(parte);
    }

    QString Hoy() const { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

    std::unique_ptr<DLL_Print> real_;
    std::unique_ptr<DatosDePrueba> datos_;
    QTemporaryDir salidas_;
};

const QString kSeleccionViaje = QStringLiteral("{mv_viajes.Idcomprobante} ='000100000001X'");
const QString kSeleccionCuenta = QStringLiteral("{VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'");

TEST_F(ReportesDelViaje, LaGuiaListaSusTresComprobantesYTotales)
{
    for (const QString& reporte : {QStringLiteral("V_MV_Viaje"), QStringLiteral("V_MV_Viaje_Mod1")}) {
        SCOPED_TRACE(reporte.toStdString());
        const QStringList r = APdf(reporte, kSeleccionViaje);
        EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Guia de Carga"));
        EXPECT_EQ(r.value(1), QStringLiteral("AV. SAN MARTIN 1450"));
        EXPECT_EQ(r.value(2), QStringLiteral("BAHIA BLANCA"));
        EXPECT_EQ(r.value(3), QStringLiteral("(0291) 455-1200 ") + Hoy());
        EXPECT_EQ(Con(r, QStringLiteral("Viaje:")),
                  QStringList{QStringLiteral("Viaje: 000100000001X Fecha: ") + Hoy() + QStringLiteral(" Precinto: P-1001")});
        EXPECT_EQ(Con(r, QStringLiteral("Vehiculo:")), QStringList{QStringLiteral("Vehiculo: AB123CD Chofer: 1 GOMEZ")});
        EXPECT_EQ(Con(r, QStringLiteral("000100000")),
                  (QStringList{QStringLiteral("Viaje: 000100000001X Fecha: ") + Hoy() + QStringLiteral(" Precinto: P-1001"),
                               QStringLiteral("FC 000100000090A K001 KIOSCO LA ESTACION 3,00 60,00 0,20 22.000,00"),
                               QStringLiteral("FC 000100000091A M001 MINIMERCADO SAN JOSE 4,00 80,00 0,30 18.500,00"),
                               QStringLiteral("RM 000100000190R M001 MINIMERCADO SAN JOSE 12,00 210,00 0,90 0,00")}));
        EXPECT_EQ(Con(r, QStringLiteral("Totales")),
                  QStringList{QStringLiteral("Comprobantes: 3 Totales del viaje 19,00 350,00 1,40 40.500,00")});
        EXPECT_EQ(Con(r, QStringLiteral("Firma")), QStringList{QStringLiteral("Firma del chofer")});
    }
}

TEST_F(ReportesDelViaje, LaGuiaAlternativaMuestraLosArticulosDeCadaComprobante)
{
    const QStringList r = APdf(QStringLiteral("V_MV_Viaje_Mod1"), kSeleccionViaje);
    EXPECT_EQ(Despues(r, QStringLiteral("FC 000100000090A K001 KIOSCO LA ESTACION 3,00 60,00 0,20 22.000,00"), 4),
              (QStringList{QStringLiteral("MITRE 455 SAN MIGUEL"), QStringLiteral("1001 ACEITE GIRASOL 1.5 L UN 6,00"),
                           QStringLiteral("1002 YERBA MATE 1 KG UN 10,00"),
                           QStringLiteral("FC 000100000091A M001 MINIMERCADO SAN JOSE 4,00 80,00 0,30 18.500,00")}));
    EXPECT_EQ(Con(r, QStringLiteral("AGUA MINERAL")), QStringList{QStringLiteral("2001 AGUA MINERAL 2 L UN 24,00")});
}

TEST_F(ReportesDelViaje, ElConsolidadoSumaCadaArticuloDelViaje)
{
    const QStringList r = APdf(QStringLiteral("V_MV_Viaje_consolidado"), kSeleccionViaje, QStringLiteral("Consolidado "));
    EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Consolidado de Articulos"));
    EXPECT_EQ(r.value(1), QStringLiteral("AV. SAN MARTIN 1450 Consolidado"));
    EXPECT_EQ(Despues(r, QStringLiteral("Articulo Descripcion Unidad Cantidad"), 5),
              (QStringList{QStringLiteral("1001 ACEITE GIRASOL 1.5 L UN 18,00"), QStringLiteral("1002 YERBA MATE 1 KG UN 10,00"),
                           QStringLiteral("2001 AGUA MINERAL 2 L UN 24,00"), QStringLiteral("3001 QUESO CREMOSO X KG KG 5,50"),
                           QStringLiteral("Articulos: 4")}));
}

TEST_F(ReportesDelViaje, ElConsolidadoPorFamiliaLlevaSubtotales)
{
    const QStringList r = APdf(QStringLiteral("V_MV_Viaje_consolidado_Mod1"), kSeleccionViaje);
    EXPECT_EQ(Despues(r, QStringLiteral("Articulo Descripcion Unidad Cantidad"), 10),
              (QStringList{QStringLiteral("Familia: 1 ALMACEN"), QStringLiteral("1001 ACEITE GIRASOL 1.5 L UN 18,00"),
                           QStringLiteral("1002 YERBA MATE 1 KG UN 10,00"), QStringLiteral("3001 QUESO CREMOSO X KG KG 5,50"),
                           QStringLiteral("Subtotal familia 33,50"), QStringLiteral("Familia: 2 BEBIDAS"),
                           QStringLiteral("2001 AGUA MINERAL 2 L UN 24,00"), QStringLiteral("Subtotal familia 24,00"),
                           QStringLiteral("Articulos: 4"), QStringLiteral("Pagina 1 de 1")}));
}

TEST_F(ReportesDelViaje, ElConsolidadoDePedidosSoloSumaLosPedidosDelViaje)
{
    // The demo trip carries no order: the list is empty; an order on it is summed.
    QStringList r = APdf(QStringLiteral("V_MV_Viaje_consolidadoNP"), kSeleccionViaje);
    EXPECT_TRUE(Con(r, QStringLiteral("UN ")).isEmpty()) << r.join(u'\n').toStdString();

    base_->ejecuta(QStringLiteral(
        "INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, "
        "IDCOMPLEMENTO_ORIGEN) VALUES ('A001', 'VJ', '0001', '00000001', 'X', 'NP', '000100000001X', '000100000500A', '0')\n"
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, DESCRIPCION, IDUNIDAD, "
        "CANTIDAD) VALUES ('NP', '000100000500A', 0, 1, '1002', 'YERBA MATE 1 KG', 'UN', 7)"));
    r = APdf(QStringLiteral("V_MV_Viaje_consolidadoNP"), kSeleccionViaje);
    EXPECT_EQ(Con(r, QStringLiteral("UN ")), QStringList{QStringLiteral("1002 YERBA MATE 1 KG UN 7,00")});
}

TEST_F(ReportesDelViaje, LaCuentaCorrienteDeLosClientesDelViaje)
{
    const QString antes30 = QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));
    const QString antes20 = QDate::currentDate().addDays(-20).toString(QStringLiteral("dd/MM/yyyy"));
    const QString venc15 = QDate::currentDate().addDays(-15).toString(QStringLiteral("dd/MM/yyyy"));
    const QString venc5 = QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
    const QString viejaK = QStringLiteral("FC 000100000080A ") + antes30 + u' ' + venc15 + QStringLiteral(" $ 15.000,00 15.000,00");
    const QString viejaM = QStringLiteral("FC 000100000180A ") + antes20 + u' ' + venc5 + QStringLiteral(" $ 42.000,00 30.000,00");

    QStringList r = APdf(QStringLiteral("V_MV_VIAJE_MODCTACTE"), kSeleccionCuenta, QString());
    EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Cuenta Corriente de Clientes"));
    EXPECT_EQ(Con(r, QStringLiteral("Cliente:")),
              (QStringList{QStringLiteral("Cliente: K001 KIOSCO LA ESTACION"), QStringLiteral("Cliente: M001 MINIMERCADO SAN JOSE")}));
    EXPECT_EQ(Con(r, QStringLiteral("000100000080A")), QStringList{viejaK});
    EXPECT_EQ(Con(r, QStringLiteral("000100000180A")), QStringList{viejaM});
    // The invoice paid in full by its receipt is not open.
    EXPECT_TRUE(Con(r, QStringLiteral("000100000070A")).isEmpty());
    EXPECT_EQ(Con(r, QStringLiteral("000100000090A")).size(), 1);

    r = APdf(QStringLiteral("V_MV_VIAJE_MODCTACTE"),
             QStringLiteral(" {VE_CPTES_SALDOS_TODOS_MONEDA.FECHA}<> cdate('") + Hoy()
                 + QStringLiteral("') AND  {VT_VIAJESCTA.NRO_VIAJE} = '000100000001X'"),
             QString());
    EXPECT_EQ(Con(r, QStringLiteral("FC ")), (QStringList{viejaK, viejaM}));
    EXPECT_TRUE(Con(r, Hoy() + u' ').filter(QStringLiteral("FC ")).isEmpty());
    EXPECT_EQ(Con(r, QStringLiteral("Saldo del cliente")),
              (QStringList{QStringLiteral("Saldo del cliente 15.000,00"), QStringLiteral("Saldo del cliente 30.000,00")}));
    EXPECT_EQ(Con(r, QStringLiteral("Total general")), QStringList{QStringLiteral("Total general 45.000,00")});
}

TEST_F(ReportesDelViaje, LaGuiaDesdeLaLineaDeOrdenes)
{
    const QString herramienta = QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../tools/reparto-bd/reparto-bd")));
    const QString pdf = salidas_.filePath(QStringLiteral("guia.pdf"));
    EjecutaPrograma(herramienta, {QStringLiteral("reporte"), base_->ruta(), kReportes + QStringLiteral("/V_MV_Viaje.rpt"), pdf,
                          QStringLiteral("--seleccion"), kSeleccionViaje, QStringLiteral("--formula"),
                          QStringLiteral("NombreEmpresa = 'DISTRIBUIDORA DEL SUR S.A.'")});
    const QStringList r = Renglones(TextoPdf(pdf));
    EXPECT_EQ(r.value(0), QStringLiteral("DISTRIBUIDORA DEL SUR S.A. Guia de Carga"));
    EXPECT_EQ(Con(r, QStringLiteral("Totales")),
              QStringList{QStringLiteral("Comprobantes: 3 Totales del viaje 19,00 350,00 1,40 40.500,00")});
}

TEST_F(ReportesDelViaje, ImprimirViajeEnPantallaYEnHojaDeCalculo)
{
    SalidaGrabada salida;
    frmReparto& v = Viaje();
    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje");
    v.ImprimirViaje(QString(), gPrint->DestinoPantalla(), false);
    ASSERT_EQ(salida.trabajos.size(), 1u);
    EXPECT_EQ(salida.trabajos[0].destino, QStringLiteral("pantalla"));
    EXPECT_TRUE(salida.trabajos[0].volcado.contains(QStringLiteral("DISTRIBUIDORA DEL SUR S.A.")));
    EXPECT_TRUE(salida.trabajos[0].volcado.contains(QStringLiteral("000100000190R")));

    v.NombreReporteViaje = QStringLiteral("V_MV_Viaje_consolidado");
    v.ImprimirViaje(QStringLiteral("Consolidado"), gPrint->DestinoArchivo(), false);
    const QString hoja = Carpeta() + QStringLiteral("/Consolidado_000100000001X.xls");
    const QStringList celdas = CeldasHoja(hoja).split(u'\n');
    for (const char* celda : {"B5 s 000100000001X", "A7 s 1001", "D7 s ACEITE GIRASOL 1.5 L", "I7 n 18", "A10 s 3001",
                              "I10 n 5.5", "C11 n 4"})
        EXPECT_TRUE(celdas.contains(QString::fromUtf8(celda))) << celda;
    EXPECT_EQ(abiertos_, QStringList{QFileInfo(Carpeta()).absoluteFilePath()});
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files), QStringList{QStringLiteral("Consolidado_000100000001X.xls")});
}

// The views the account statement reads, on an empty database.
TEST(VistasCuentaViaje, SaldosAbiertosDeLosComprobantes)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, FechaVencimiento, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES "
        "('FC', '000100000001A', 0, '2026-12-01', '2026-12-20', 'C1', 'UNO', 100, 0, '$')\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES "
        "('FC', '000100000002A', 0, '2026-12-02', 'C1', 'UNO', 200, 0, '$')\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES "
        "('FC', '000100000002A', 1, '2026-12-02', 'C1', 'UNO', 50, 0, '$')\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES "
        "('NC', '000100000003A', 0, '2026-12-03', 'C1', 'UNO', 30, 0, '$')\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES "
        "('FC', '000100000004A', 0, '2026-12-04', 'C1', 'UNO', 40, 1, '$')\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES "
        "('RM', '000100000005R', 0, '2026-12-05', 'C1', 'UNO', 0, 0, '$')\n"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA, Moneda) VALUES "
        "('FC', '000100000006A', 0, '2026-12-06', 'C2', 'DOS', 75, 0, '$')\n"
        // Receipts: 40 of the first invoice, the whole of the last; a trip link is no payment.
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES "
        "('C1', 'RC', 'FC', '000100000001X', '000100000001A', 40)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES "
        "('C2', 'RC', 'FC', '000100000002X', '000100000006A', 75)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES "
        "('C1', 'VJ', 'FC', '000100000009X', '000100000002A', '0', 200)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES "
        "('C2', 'VJ', 'FC', '000100000009X', '000100000006A', '0', 75)\n"
        "INSERT INTO MV_APLICACION (CUENTA, TC, TCO_ORIGEN, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN, IMPORTE) VALUES "
        "('C1', 'VJ', 'RM', '000100000009X', '000100000005R', '0', 0)"));

    EXPECT_EQ(base.filas(QStringLiteral("SELECT CUENTA, TC, IDCOMPROBANTE, VENCIMIENTO, TOTAL, SALDO, MONEDA "
                                         "FROM VE_CPTES_SALDOS_TODOS_MONEDA ORDER BY IDCOMPROBANTE")),
              (QStringList{QStringLiteral("C1\tFC\t000100000001A\t2026-12-20\t100\t60\t$"),
                           QStringLiteral("C1\tFC\t000100000002A\t2026-12-02\t200\t200\t$"),
                           QStringLiteral("C1\tNC\t000100000003A\t2026-12-03\t-30\t-30\t$")}));
    EXPECT_EQ(base.filas(QStringLiteral("SELECT NRO_VIAJE, CUENTA, NOMBRE FROM VT_VIAJESCTA ORDER BY CUENTA")),
              (QStringList{QStringLiteral("000100000009X\tC1\tUNO"), QStringLiteral("000100000009X\tC2\tDOS")}));
}

} // namespace

// ---------------------------------------------------------------- the toolbar's "REPORTE"

namespace {

// What the print-options window is given and how it is answered.
struct Eleccion {
    QString noIncluir;   // the caption it was shown with
    bool cuentaMarcada = true;
    std::function<void(FrmImpresion&)> elige;
    int veces = 0;
};

} // namespace

class ReporteViaje : public ImpresionViaje {
protected:
    void SetUp() override
    {
        ImpresionViaje::SetUp();
        anteriorMuestra_ = frmReparto::fijaMuestraImpresion([this](FrmImpresion& f) {
            ++eleccion_.veces;
            eleccion_.noIncluir = f.ChkNoIncluir->text();
            eleccion_.cuentaMarcada = FrmImpresion::Marcada(f.ChkTipo(2));
            if (eleccion_.elige)
                eleccion_.elige(f);
        });
    }
    void TearDown() override
    {
        frmReparto::fijaMuestraImpresion(anteriorMuestra_);
        ImpresionViaje::TearDown();
    }
    // Trip 000100000001X typed and confirmed.
    frmReparto& Mostrado()
    {
        frmReparto& v = Carga();
        Campo("SUCURSAL")->setText(QStringLiteral("1"));
        Campo("LETRA")->setText(QStringLiteral("X"));
        Valida("NUMERO", QStringLiteral("1"));
        EXPECT_TRUE(v.EsViajeExistente);
        return v;
    }
    QStringList Corridas() const
    {
        QStringList corridas;
        for (const auto& c : print_->corridas)
            corridas << QStringLiteral("%1 %2").arg(c.nombre).arg(c.destino);
        return corridas;
    }

    Eleccion eleccion_;

private:
    frmReparto::MuestraModal anteriorMuestra_;
};

TEST_F(ReporteViaje, GuiaAExcelYConsolidadoAPantallaLaGuiaPrimero)
{
    frmReparto& v = Mostrado();
    eleccion_.elige = [](FrmImpresion& f) {
        f.ChkTipo(0)->setCheckState(Qt::Checked);
        f.OptDestino(2)->setChecked(true);
        f.ChkTipo(1)->setCheckState(Qt::Checked);
        f.OptDestinoCons(0)->setChecked(true);
        f.CmdAceptar->click();
    };
    v.Form_KeyDown(115, 0);  // F4

    EXPECT_EQ(eleccion_.veces, 1);
    EXPECT_EQ(eleccion_.noIncluir, QStringLiteral("No incluir comprobantes con fecha ") + Campo("Fecha")->text());
    EXPECT_FALSE(eleccion_.cuentaMarcada);
    EXPECT_EQ(Corridas(), QStringList({QStringLiteral("V_MV_Viaje %1").arg(DLL_Print::kArchivo),
                                       QStringLiteral("V_MV_Viaje_consolidado %1").arg(DLL_Print::kPantalla)}));
    EXPECT_EQ(print_->propiedades.first(),
              QStringLiteral("PrintFileName=") + Carpeta() + QStringLiteral("/_000100000001X.xls"));
    EXPECT_EQ(v.NombreReporteViaje, QStringLiteral("V_MV_Viaje_consolidado"));
}

TEST_F(ReporteViaje, CadaPapelConSuNombreYSuDestino)
{
    struct Caso {
        const char* nombre;
        bool pedidos;
        std::function<void(FrmImpresion&)> elige;
        QStringList corridas;
    };
    const QString pantalla = QString::number(DLL_Print::kPantalla);
    const QString impresora = QString::number(DLL_Print::kImpresora);
    const Caso casos[] = {
        {"formato alternativo", false,
         [](FrmImpresion& f) {
             f.ChkFormato->setCheckState(Qt::Checked);
             f.ChkTipo(0)->setCheckState(Qt::Checked);
             f.OptDestino(0)->setChecked(true);
             f.ChkTipo(1)->setCheckState(Qt::Checked);
         },
         {"V_MV_Viaje_Mod1 " + pantalla, "V_MV_Viaje_consolidado_Mod1 " + pantalla}},
        {"pedidos: su consolidado siempre", true,
         [](FrmImpresion& f) {
             f.ChkFormato->setCheckState(Qt::Checked);
             f.ChkTipo(1)->setCheckState(Qt::Checked);
         },
         {"V_MV_Viaje_consolidadoNP " + pantalla}},
        // Nothing chosen yet: the guide goes to the screen rather than nowhere.
        {"la guia sin eleccion va a pantalla", false, [](FrmImpresion& f) { f.ChkTipo(0)->setCheckState(Qt::Checked); },
         {"V_MV_Viaje " + pantalla}},
        {"la cuenta corriente a la impresora junto a la guia", false,
         [](FrmImpresion& f) {
             f.ChkTipo(0)->setCheckState(Qt::Checked);
             f.OptDestino(0)->setChecked(true);
             f.ChkTipo(2)->setCheckState(Qt::Checked);
             f.OptDestinoCtaCte(1)->setChecked(true);
         },
         {"V_MV_Viaje " + pantalla, "V_MV_VIAJE_MODCTACTE " + impresora}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        print_->corridas.clear();
        // Each case starts from the window's design values, not the last case's choices.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        frmReparto& v = Mostrado();
        v.UsaPedidos = c.pedidos;
        eleccion_.elige = [&c](FrmImpresion& f) {
            c.elige(f);
            f.CmdAceptar->click();
        };
        if (c.corridas.join(u' ').contains(QLatin1String("MODCTACTE")))
            mensajes_.respondeImpresora(ui::DialogoImpresora{QStringLiteral("LASER1"), 1});
        v.UtilDex1_click(QStringLiteral("reporte"));
        EXPECT_EQ(Corridas(), c.corridas);
    }
}

TEST_F(ReporteViaje, CanceladoOFueraDeLaPrimeraSolapaNoImprime)
{
    frmReparto& v = Mostrado();
    eleccion_.elige = [](FrmImpresion& f) {
        f.ChkTipo(0)->setCheckState(Qt::Checked);
        f.OptDestino(0)->setChecked(true);
        f.CmdCancelar->click();
    };
    v.UtilDex1_click(QStringLiteral("REPORTE"));
    EXPECT_EQ(eleccion_.veces, 1);
    EXPECT_TRUE(print_->corridas.empty());

    v.SSTab1->setCurrentIndex(2);
    v.UtilDex1_click(QStringLiteral("REPORTE"));
    EXPECT_EQ(eleccion_.veces, 1);
    EXPECT_TRUE(print_->corridas.empty());
}

TEST_F(ReportesDelViaje, ReporteDejaLaGuiaEnLaCarpetaViajes)
{
    SalidaGrabada salida;
    frmReparto& v = Carga();
    Campo("SUCURSAL")->setText(QStringLiteral("1"));
    Campo("LETRA")->setText(QStringLiteral("X"));
    Valida("NUMERO", QStringLiteral("1"));
    const auto anterior = frmReparto::fijaMuestraImpresion([](FrmImpresion& f) {
        f.ChkTipo(0)->setCheckState(Qt::Checked);
        f.OptDestino(2)->setChecked(true);
        f.ChkTipo(1)->setCheckState(Qt::Checked);
        f.OptDestinoCons(0)->setChecked(true);
        f.CmdAceptar->click();
    });
    v.UtilDex1_click(QStringLiteral("REPORTE"));
    frmReparto::fijaMuestraImpresion(anterior);
    EXPECT_TRUE(QFileInfo::exists(Carpeta() + QStringLiteral("/_000100000001X.xls")));
    ASSERT_EQ(salida.trabajos.size(), 1u);
    EXPECT_EQ(salida.trabajos[0].destino, QStringLiteral("pantalla"));
}
