// The automatic mailing of stored documents: the dated work folder, the
// attachments per document type, the document mode of the link (upload and
// the account's file row) and the rule or forced mailing.

#include "entorno_envio.h"

#include "../totals/espera_modal.h"

#include "../platform/reportes/herramientas_prueba.h"
#include "../platform/reportes/salida_grabada.h"
#include "common/frm_msgbox.h"
#include "platform/correo/zu_email.h"
#include "platform/http/http.h"
#include "platform/reportes/dll_print.h"
#include "platform/vb/fechas.h"
#include "sending/frm_enviar_interno.h"
#include "support/servidor_local.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWebEngineView>

namespace {

const QString kFactura = QStringLiteral("000100000055A");

void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

QString EnPrograma(const QString& nombre)
{
    return archivos::CarpetaPrograma() + QLatin1Char('/') + nombre;
}

// Records each report run (destination, file and type) and writes a small
// file where a file run would.
class PrintGrabado : public DLL_Print {
public:
    QStringList corridas;
    void Reporte(const QString& NombreRep, const QStringList&, const QString& Formula, const QString&,
                 const std::optional<vb::Variant>&, const std::optional<vb::Variant>&,
                 const std::optional<vb::Variant>&, const std::optional<vb::Variant>&,
                 const std::optional<vb::Variant>&, const QString&, const QString&, const QString&,
                 const QString&) override
    {
        const QString archivo = PropiedadReporte(QStringLiteral("PrintFileName")).toString();
        corridas << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(QFileInfo(NombreRep).fileName())
                        .arg(Destino)
                        .arg(QFileInfo(archivo).fileName(), PropiedadReporte(QStringLiteral("PrintFileType")).toString(),
                             Formula);
        if (Destino == kArchivo && !archivo.isEmpty()) {
            QFile f(archivo);
            if (f.open(QIODevice::WriteOnly))
                f.write("corrida");
        }
    }
};

// The arguments of one mailing or preparation, the demo invoice of F001 by
// default, and the results the preparation gives back.
struct Llamada {
    QString cuenta = QStringLiteral("F001");
    QString tc = QStringLiteral("FC");
    QString id = kFactura;
    bool pantalla = false;
    bool forzar = false;
    QString adjuntos;
    QString copia;

    bool Prepara() { return FrmEnviarCompartida().PreparaAdjuntos(cuenta, tc, id, pantalla, adjuntos, copia); }
    void Verifica(const QString& fijo = {})
    {
        FrmEnviarCompartida().VerificaeMail(cuenta, tc, id, pantalla, forzar, fijo);
    }
};

const char* const kReportes[] = {"FC-A.rpt", "PR-X.rpt", "OPG-X.rpt", "LiqOPG.rpt", "RETIBR.rpt", "RETIGAN.rpt", "RETIVA.rpt"};

class Automatico : public PruebaEnvio {
protected:
    void SetUp() override
    {
        PruebaEnvio::SetUp();
        vb::EstableceReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)); });
        QDir(Carpeta()).removeRecursively();
        auto grabado = std::make_unique<PrintGrabado>();
        print_ = grabado.get();
        print_->pPathSistema = archivos::CarpetaPrograma();
        anterior_ = gPrint.Sustituye(std::move(grabado));
        base_->ejecuta("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('F001', 'FERRETERIA EL TORNILLO')");
        // The report files the runs look for (the recording output reads none).
        for (const char* r : kReportes)
            Escribe(EnPrograma(QLatin1String(r)), "reporte");
    }
    void TearDown() override
    {
        for (const char* r : kReportes)
            QFile::remove(EnPrograma(QLatin1String(r)));
        gPrint.Sustituye(std::move(anterior_));
        QDir(archivos::CarpetaTemporal() + "/E-MAILS").removeRecursively();
        vb::EstableceReloj(nullptr);
        PruebaEnvio::TearDown();
    }
    static QString Carpeta() { return archivos::CarpetaTemporal() + "/E-MAILS/ENVIOS/05-03-2024/09.07.03"; }
    static QString EnCarpeta(const QString& nombre) { return Carpeta() + "/" + nombre; }
    QStringList Archivos() const { return QDir(Carpeta()).entryList(QDir::Files, QDir::Name); }

    PrintGrabado* print_ = nullptr;
    std::unique_ptr<DLL_Print> anterior_;
};

} // namespace

TEST_F(Automatico, LaCarpetaDeTrabajoLlevaFechaYHoraYEsPrivada)
{
    EXPECT_EQ(envio::CarpetaTrabajoEnvios(), Carpeta());
    for (const QString& nivel : {Carpeta(), archivos::CarpetaTemporal() + "/E-MAILS/ENVIOS/05-03-2024",
                                 archivos::CarpetaTemporal() + "/E-MAILS/ENVIOS", archivos::CarpetaTemporal() + "/E-MAILS"})
        EXPECT_EQ(QFileInfo(nivel).permissions() & 0x7077,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            << nivel.toStdString();
    // A second call in the same second uses the same folder.
    EXPECT_EQ(envio::CarpetaTrabajoEnvios(), Carpeta());
}

TEST_F(Automatico, ElFormatoEligeElCodigoDeExportacion)
{
    struct Caso {
        const char* formato;
        int codigo;
        bool conocido;
    };
    for (const Caso& c : {Caso{"html", 22, true}, Caso{"HTM", 22, true}, Caso{"Rtf", 15, true}, Caso{"XLS", 25, true},
                          Caso{"pdf", 31, true}, Caso{"RPT", 7, true}, Caso{"DOC", 99, false}}) {
        int codigo = 99;
        EXPECT_EQ(envio::CodigoExportacion(c.formato, codigo), c.conocido) << c.formato;
        EXPECT_EQ(codigo, c.codigo) << c.formato;
    }
    EXPECT_EQ(envio::LiteralLike("F%_['"), "F[%][_][[]''");
}

TEST_F(Automatico, UnaFacturaEnXlsSinConversion)
{
    Ajuste("eMail_formatoadjunto", "XLS");
    Llamada l;
    ASSERT_TRUE(l.Prepara());
    EXPECT_EQ(l.adjuntos, EnCarpeta("F001_FC1.XLS"));
    EXPECT_EQ(l.copia, EnCarpeta("F001_FC.htm"));
    EXPECT_EQ(l.tc, "FC");
    EXPECT_EQ(gPrint->Destino, DLL_Print::kArchivo);
    // The HTML copy, then the attachment; the second run gets the selection
    // as the first left it.
    ASSERT_EQ(print_->corridas.size(), 2);
    EXPECT_TRUE(print_->corridas[0].startsWith("FC-A.rpt|2|F001_FC.htm|22|")) << print_->corridas[0].toStdString();
    EXPECT_TRUE(print_->corridas[1].startsWith("FC-A.rpt|2|F001_FC1.XLS|25|")) << print_->corridas[1].toStdString();
    EXPECT_GT(base_->valor("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE IDCOMPROBANTE = '000100000055A'").toInt(), 0);
}

TEST_F(Automatico, SinCuentaLosArchivosLlevanElIdentificador)
{
    Ajuste("eMail_formatoadjunto", "DOC");
    Llamada l;
    l.cuenta = "  ";
    ASSERT_TRUE(l.Prepara());
    EXPECT_EQ(l.cuenta, kFactura);
    EXPECT_EQ(l.adjuntos, EnCarpeta(kFactura + "_FC1.DOC"));

    // A cash closing mails no file.
    Llamada cierre;
    cierre.tc = "@CJA";
    cierre.id = "15";
    ASSERT_TRUE(cierre.Prepara());
    EXPECT_EQ(cierre.adjuntos, "");
}

TEST_F(Automatico, UnPagoSumaLosCertificadosDeSusRetenciones)
{
    Ajuste("eMail_formatoadjunto", "RPT");
    auto asiento = [&](const char* ib, const char* gan, const char* iva) {
        base_->ejecuta("DELETE FROM MV_ASIENTOS WHERE TC = 'OPG'");
        base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Cuenta, Debe, Haber, "
                                      "LIVA_Ret_IBtos, LIVA_Ret_Ganancias, LIVA_Ret_Perc) VALUES ('OPG', '0001', "
                                      "'00000007', 'X', 1, 'P001', 0, 100, %1, %2, %3)")
                           .arg(ib, gan, iva));
    };
    Llamada l;
    l.cuenta = "P001";
    l.tc = "OPG";
    l.id = "000100000007X";
    asiento("10", "20", "30");
    ASSERT_TRUE(l.Prepara());
    EXPECT_EQ(l.adjuntos.split(';'), QStringList({EnCarpeta("P001_OPG1.RPT"), EnCarpeta("P001_IBR1.RPT"),
                                                EnCarpeta("P001_GAN1.RPT"), EnCarpeta("P001_IVA1.RPT")}));
    EXPECT_EQ(l.tc, "OPG");
    EXPECT_EQ(l.copia, EnCarpeta("P001_IVA.htm"));
    ASSERT_GE(print_->corridas.size(), 2);
    EXPECT_TRUE(print_->corridas[0].startsWith("OPG-X.rpt|2|P001_OPG.htm|22|")) << print_->corridas[0].toStdString();
    EXPECT_TRUE(print_->corridas[1].startsWith("OPG-X.rpt|2|P001_OPG1.RPT|7|")) << print_->corridas[1].toStdString();

    asiento("0", "20", "NULL");
    ASSERT_TRUE(l.Prepara());
    EXPECT_EQ(l.adjuntos, EnCarpeta("P001_OPG1.RPT") + ";" + EnCarpeta("P001_GAN1.RPT"));
    EXPECT_EQ(l.tc, "OPG");
}

TEST_F(Automatico, DatosDeImpresionQueFallanNoPreparanNiEnvianNada)
{
    base_->ejecuta("DROP TABLE AUX_MV_CPTE");
    FrmEnviar& v = FrmEnviarCompartida();
    Llamada l;
    l.forzar = true;
    gRespuestaEnvio = 1;
    mensajes.esperaMensajes(1);
    l.Verifica("c@example.com");
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith("No se pudieron preparar los datos de impresion del comprobante."));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Aviso al Operador");
    EXPECT_TRUE(print_->corridas.isEmpty());
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM v_ma_emailmov"), QStringList{"0"});
    EXPECT_FALSE(v.isVisible());
}

TEST_F(Automatico, SinReglaNoSeEnviaNada)
{
    FrmEnviar& v = FrmEnviarCompartida();
    Llamada l;
    // The demo's rule is inactive; a type with pattern characters is taken literally.
    base_->ejecuta("INSERT INTO v_ma_email (CodigoActivador, baja, Asunto) VALUES ('FC,ND', 0, 'Factura')");
    for (const char* tipo : {"F%", "F_", "[F]C", "NC"}) {
        l.tc = QLatin1String(tipo);
        l.Verifica();
    }
    EXPECT_TRUE(print_->corridas.isEmpty());
    EXPECT_TRUE(QDir(Carpeta()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(v.Cargada());
}

TEST_F(Automatico, LaReglaArmaElAsuntoYMuestraLaVentana)
{
    base_->ejecuta("INSERT INTO v_ma_email (CodigoActivador, baja, SinConfirmacion, De, Para, Asunto, mensaje) "
                   "VALUES ('FC,ND', 0, 0, 'ventas@example.com', 'regla@example.com', 'Factura', 'Su factura')");
    base_->ejecuta("UPDATE VT_CLIENTES SET fax = '1155556666' WHERE CODIGO = 'A001'");
    base_->ejecuta("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, fax) VALUES ('F001', 'FERRETERIA EL TORNILLO', '1144443333')");
    Ajuste("eMail_formatoadjunto", "XLS");
    FrmEnviar& v = FrmEnviarCompartida();
    Llamada l;
    QString asunto, de, para, mensaje, adjunto, whatsapp, etiqueta;
    bool modal = false;
    CuandoHayaModal([&](QWidget*) {
        modal = v.isModal() && v.isVisible();
        asunto = v.TextoCampo("Asunto");
        de = v.TextoCampo("De");
        para = v.TextoCampo("Para");
        mensaje = v.TextoCampo("Mensaje");
        adjunto = v.txtAttach->text();
        whatsapp = v.txtParaWhatsapp->text();
        etiqueta = v.LblMailWSapp->text();
        v.cmdExit_Click();
    });
    l.Verifica();
    EXPECT_TRUE(modal);
    EXPECT_EQ(asunto, "Factura(FC 000100000055A) FERRETERIA EL TORNILLO");
    EXPECT_EQ(de, "ventas@example.com");
    EXPECT_EQ(para, "roberto.torres@example.com");
    EXPECT_EQ(mensaje, "Su factura");
    EXPECT_EQ(adjunto, EnCarpeta("F001_FC1.XLS"));
    EXPECT_EQ(whatsapp, "1144443333");
    EXPECT_EQ(etiqueta, "1144443333");
    // The HTML copy is gone, the attachment stays; nothing was sent.
    EXPECT_FALSE(QFileInfo::exists(EnCarpeta("F001_FC.htm")));
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM v_ma_emailmov"), QStringList{"0"});
    EXPECT_FALSE(v.Cargada());
}

TEST_F(Automatico, LaVistaEnPantallaTerminaTrasLasVistas)
{
    base_->ejecuta("INSERT INTO v_ma_email (CodigoActivador, baja, SinConfirmacion, Asunto) VALUES ('FC', 0, 1, 'Factura')");
    Ajuste("eMail_formatoadjunto", "XLS");
    FrmEnviar& v = FrmEnviarCompartida();
    Llamada l;
    l.pantalla = true;
    l.Verifica();
    ASSERT_EQ(print_->corridas.size(), 2);
    EXPECT_TRUE(print_->corridas[0].startsWith("FC-A.rpt|1|")) << print_->corridas[0].toStdString();
    EXPECT_TRUE(print_->corridas[1].startsWith("FC-A.rpt|1|")) << print_->corridas[1].toStdString();
    EXPECT_TRUE(l.pantalla);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM v_ma_emailmov"), QStringList{"0"});
}

TEST_F(Automatico, LaReglaSinContactosUsaSuPropioDestinatario)
{
    base_->ejecuta("DELETE FROM MA_CONTACTOS WHERE CuentaRel = 'F001'");
    base_->ejecuta("INSERT INTO v_ma_email (CodigoActivador, baja, SinConfirmacion, De, Para, Asunto, mensaje) "
                   "VALUES ('FCC', 0, NULL, 'ventas@example.com', 'regla@example.com', 'Factura', NULL)");
    Ajuste("eMail_formatoadjunto", "XLS");
    FrmEnviar& v = FrmEnviarCompartida();
    Llamada l;
    QString para, mensaje;
    bool modal = false;
    CuandoHayaModal([&](QWidget*) {
        modal = v.isVisible();
        para = v.TextoCampo("Para");
        mensaje = v.TextoCampo("Mensaje");
        v.cmdExit_Click();
    });
    l.Verifica();
    // "FC" is found inside "FCC"; a Null confirmation asks.
    EXPECT_TRUE(modal);
    EXPECT_EQ(para, "regla@example.com");
    // A Null message leaves the box empty, and the window puts its default.
    EXPECT_FALSE(mensaje.isEmpty());
}

TEST_F(Automatico, ElEnvioForzadoRespetaLosCamposEscritos)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    Ajuste("eMail_formatoadjunto", "XLS");
    v.PonCampo("Asunto", "Mi asunto");
    v.PonCampo("Para", "");
    Llamada l;
    l.pantalla = true;
    l.forzar = true;
    QString para, asunto, de;
    CuandoHayaModal([&](QWidget*) {
        para = v.TextoCampo("Para");
        asunto = v.TextoCampo("Asunto");
        de = v.TextoCampo("De");
        v.cmdExit_Click();
    });
    Ajuste("email_de", "ventas@example.com");
    l.Verifica("fijo@example.com");
    EXPECT_FALSE(l.pantalla);
    EXPECT_EQ(para, "fijo@example.com");
    EXPECT_EQ(asunto, "Mi asunto");
    EXPECT_FALSE(de.isEmpty());
}

TEST_F(Automatico, ElEnvioForzadoSinAsuntoLoArmaConElTipoYElNombre)
{
    FrmEnviar& v = FrmEnviarCompartida();
    Llamada l;
    l.tc = "";
    v.AseguraCarga();
    v.ChkAutomatico->setChecked(true);
    QString asunto, adjunto;
    CuandoHayaModal([&](QWidget*) {
        asunto = v.TextoCampo("Asunto");
        adjunto = v.txtAttach->text();
        v.cmdExit_Click();
    });
    l.Verifica();
    EXPECT_TRUE(l.forzar);
    EXPECT_EQ(asunto, " 000100000055A FERRETERIA EL TORNILLO");
    // No type: nothing prepared.
    EXPECT_EQ(adjunto, "");
    EXPECT_TRUE(print_->corridas.isEmpty());
}

// --- Document mode of the link ---------------------------------------------------------------

namespace {

class DocumentoLink : public Automatico {
protected:
    void SetUp() override
    {
        Automatico::SetUp();
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty()) << CertificadoPrueba::una().error.toStdString();
        ApuntaA(*gDBQZ, base_->nombre());
        gDBQZ->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDBQZ->gOpenFlag);
        Ajuste("FTP_CODIGOCTA", "C001");
        Ajuste("GeneralinkPrespuesto", "SI");
        http::EstableceCertificados(CertificadoPrueba::una().certificado);
        envios::GrabaEnvios("HerramientaFTP", "ftpkt5");
        Escribe(EnPrograma("ftpkt5"), "x");
    }
    void TearDown() override
    {
        http::EstableceCertificados(QString());
        QFile::remove(EnPrograma("ftpkt5"));
        QFile::remove(EnPrograma("ComandosI.txt"));
        servidor_.reset();
        Automatico::TearDown();
    }
    ServidorLocal& Pagina(int status = 200)
    {
        const auto& cert = CertificadoPrueba::una();
        servidor_ = std::make_unique<ServidorLocal>(
            "servidor_subida.py", QStringList{cert.certificado, cert.clave, QString::number(status), "ok"});
        EXPECT_TRUE(servidor_->escucha());
        envios::GrabaEnvios("ServidorSubida", "127.0.0.1:" + QString::number(servidor_->puerto()));
        return *servidor_;
    }
    FrmEnviar& Ventana()
    {
        FrmEnviar& v = FrmEnviarCompartida();
        v.AseguraCarga();
        v.TC = "PR";
        v.IdComprobante = "000100000009A";
        v.Cuenta = "A001";
        v.PonCampo("Mensaje", "Hola");
        return v;
    }
    // The HTML page and the attachment a caller hands over.
    void Llama(FrmEnviar& v, QString& adjunto)
    {
        QString archivo = carpeta_.filePath("pagina.htm");
        Escribe(archivo, "<html></html>");
        adjunto = carpeta_.filePath("A0011.XLS");
        Escribe(adjunto, "hoja");
        QString suc = "0001", nro = "00000009", letra = "A";
        v.ObtenerLink(suc, nro, letra, false, archivo, adjunto);
        EXPECT_FALSE(QFileInfo::exists(archivo));
    }

    std::unique_ptr<ServidorLocal> servidor_;
};

} // namespace

TEST_F(DocumentoLink, SubeElArchivoConSuExtensionYLoRegistraUnaVez)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = Ventana();
    QString adjunto;
    Llama(v, adjunto);
    EXPECT_EQ(s.LeeJson()["consulta"].toString(), "ruta_destino=%2FClientes%2FC001%2FPRESUPUESTOS%2F000100000009A.XLS");
    EXPECT_EQ(base_->filas("SELECT CUENTA, RUTA_ARCHIVO, OBSERVACIONES, EsPresupuesto, NroPresupuesto "
                           "FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS"),
              QStringList{"A001\t000100000009A.XLS\t000100000009A.XLS\t1\t000100000009A"});
    EXPECT_TRUE(v.TextoCampo("Mensaje").startsWith("<a href='")) << v.TextoCampo("Mensaje").toStdString();
    EXPECT_TRUE(v.TextoCampo("Mensaje").endsWith("'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>."));
    EXPECT_EQ(v.txtAttach->text(), adjunto);
    EXPECT_TRUE(v.MostrarAntes);
    EXPECT_TRUE(v.WebBrowser1->isHidden());

    Llama(v, adjunto);
    EXPECT_FALSE(s.LeeJson().isEmpty());
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS"), QStringList{"1"});
}

TEST_F(DocumentoLink, UnPresupuestoSeImprimeSeSubeYSeRegistra)
{
    ServidorLocal& s = Pagina();
    Ajuste("eMail_formatoadjunto", "XLS");
    FrmEnviar& v = Ventana();
    v.IdComprobante = "000100000401X";
    v.Cuenta = "M001";
    QString suc = "0001", nro = "00000401", letra = "X";
    QString archivo;
    QString adjunto;
    v.ObtenerLink(suc, nro, letra, false, archivo, adjunto);
    EXPECT_EQ(archivo, EnCarpeta("M001.htm"));
    EXPECT_EQ(adjunto, EnCarpeta("M0011.XLS"));
    ASSERT_EQ(print_->corridas.size(), 2);
    EXPECT_TRUE(print_->corridas[0].startsWith("PR-X.rpt|2|M001.htm|22|")) << print_->corridas[0].toStdString();
    EXPECT_TRUE(print_->corridas[1].startsWith("PR-X.rpt|2|M0011.XLS|25|")) << print_->corridas[1].toStdString();
    EXPECT_EQ(Archivos(), QStringList{"M0011.XLS"});
    EXPECT_EQ(s.LeeJson()["consulta"].toString(), "ruta_destino=%2FClientes%2FC001%2FPRESUPUESTOS%2F000100000401X.XLS");
    EXPECT_EQ(base_->filas("SELECT CUENTA, RUTA_ARCHIVO, EsPresupuesto, NroPresupuesto FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS"),
              QStringList{"M001\t000100000401X.XLS\t1\t000100000401X"});
    EXPECT_EQ(v.txtAttach->text(), adjunto);
    EXPECT_TRUE(v.TextoCampo("Mensaje").startsWith("<a href='"));
}

TEST_F(DocumentoLink, UnaSubidaFallidaNoRegistraNiCambiaElMensaje)
{
    ServidorLocal& s = Pagina(500);
    FrmEnviar& v = Ventana();
    QString adjunto;
    mensajes.esperaMensajes(1);
    Llama(v, adjunto);
    EXPECT_FALSE(s.LeeJson().isEmpty());
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS"), QStringList{"0"});
    EXPECT_EQ(v.TextoCampo("Mensaje"), "Hola");
    EXPECT_EQ(v.txtAttach->text(), adjunto);
}

TEST_F(DocumentoLink, UnaPaginaQueNoSePuedeLeerNoSubeNada)
{
    ServidorLocal& s = Pagina();
    FrmEnviar& v = Ventana();
    QString archivo = carpeta_.filePath("no_existe.htm");
    QString adjunto = carpeta_.filePath("A0011.XLS");
    QString suc = "0001", nro = "00000009", letra = "A";
    try {
        v.ObtenerLink(suc, nro, letra, false, archivo, adjunto);
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 53);
    }
    EXPECT_FALSE(s.HayLinea(300));
    EXPECT_EQ(base_->filas("SELECT COUNT(*) FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS"), QStringList{"0"});
}

// --- The whole road: the demo invoice mailed at once -------------------------------------------

namespace {

class CorreoAutomatico : public Automatico {
protected:
    void SetUp() override
    {
        Automatico::SetUp();
        // The real report output, over the test database.
        auto real = std::make_unique<DLL_Print>();
        real->pPathSistema = archivos::CarpetaPrograma();
        grabado_ = gPrint.Sustituye(std::move(real));
        datos_ = std::make_unique<DatosDePrueba>(base_->conexion());
        QFile::remove(EnPrograma("FC-A.rpt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(REPARTO_SOURCE_DIR "/reportes/FC-A.rpt"), EnPrograma("FC-A.rpt")));
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty()) << CertificadoPrueba::una().error.toStdString();
        ZuEmail::EstableceCertificados(CertificadoPrueba::una().certificado);
        relojAnterior_ = FrmMsgBox::EstableceReloj([this] { return ahora_ += 1000; });
        Ajuste("eMail_OtroServer", "127.0.0.1");
        Ajuste("email_password", "secreto");
        Ajuste("eMail_formatoadjunto", "");
        Ajuste("email_de", "admin@example.com");
        const auto& cert = CertificadoPrueba::una();
        servidor_ = std::make_unique<ServidorLocal>(
            "servidor_smtp.py", QStringList{cert.certificado, cert.clave, "admin@example.com", "secreto"});
        ASSERT_TRUE(servidor_->escucha());
        Ajuste("email_puerto", QByteArray::number(servidor_->puerto()).constData());
    }
    void TearDown() override
    {
        servidor_.reset();
        ZuEmail::EstableceCertificados(QString());
        FrmMsgBox::EstableceReloj(relojAnterior_);
        datos_.reset();
        gPrint.Sustituye(std::move(grabado_));
        Automatico::TearDown();
    }

    std::unique_ptr<ServidorLocal> servidor_;
    std::unique_ptr<DLL_Print> grabado_;
    std::unique_ptr<DatosDePrueba> datos_;

private:
    qint64 ahora_ = 0;
    FrmMsgBox::Reloj relojAnterior_;
};

} // namespace

TEST_F(CorreoAutomatico, LaFacturaDelDemoSaleEnPdfAlDestinatarioFijo)
{
    FrmEnviar& v = FrmEnviarCompartida();
    Llamada l;
    l.forzar = true;
    gRespuestaEnvio = 1;
    l.Verifica("c@example.com");

    EXPECT_EQ(Archivos(), QStringList({"F001_FC1.PDF", "F001_FC1.RPT"}));
    const QJsonObject m = servidor_->LeeJson();
    QStringList para;
    for (const QJsonValue& d : m["para"].toArray())
        para << d.toString();
    EXPECT_EQ(para, QStringList{"c@example.com"});
    EXPECT_EQ(m["asunto"].toString().toUpper(), "FC 000100000055A FERRETERIA EL TORNILLO");
    const QJsonArray adjuntos = m["adjuntos"].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject()["nombre"].toString(), "F001_FC1.PDF");
    QFile pdf(EnCarpeta("F001_FC1.PDF"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(adjuntos[0].toObject()["sha256"].toString(),
              QString::fromLatin1(QCryptographicHash::hash(pdf.readAll(), QCryptographicHash::Sha256).toHex()));
    const QString texto = EjecutaPrograma("pdftotext", {"-layout", EnCarpeta("F001_FC1.PDF"), "-"});
    EXPECT_TRUE(texto.contains("00000055")) << texto.toStdString();
    EXPECT_EQ(base_->filas("SELECT Para, status, TC, IdComprobante FROM v_ma_emailmov"),
              QStringList{"c@example.com\tOK\tFC\t000100000055A"});
    EXPECT_FALSE(servidor_->HayLinea(300));
    EXPECT_FALSE(v.Cargada());
}

// The automatic send fills the recipient box with every address it has: a
// list longer than the box once took reaches every one of them, none cut,
// and the log says OK naming them all.
TEST_F(CorreoAutomatico, UnaListaLargaDeDestinatariosLlegaEntera)
{
    QStringList lista;
    for (int i = 0; i < 6; ++i)
        lista << QStringLiteral("cliente.numero%1@example.com").arg(i, 2, 10, QLatin1Char('0'));
    lista << QStringLiteral("pedro@example.com");
    const QString para = lista.join(u';');
    ASSERT_GT(para.size(), 150);
    Llamada l;
    l.forzar = true;
    gRespuestaEnvio = 1;
    l.Verifica(para);
    const QJsonObject m = servidor_->LeeJson();
    QStringList llegaron;
    for (const QJsonValue& d : m["para"].toArray())
        llegaron << d.toString();
    EXPECT_EQ(llegaron, lista);
    EXPECT_EQ(base_->filas("SELECT Para, status FROM v_ma_emailmov"), QStringList{para + "\tOK"});
}
