/*
 * Drives the sending window through its public fields, key handler and bar clicks, then checks
 * widgets, database rows and shared globals. Tests set the values of a send on the window first
 * and load it with AseguraCarga or a method that loads it, because loading reads the settings, the
 * user's row and the attachment. The mode tests use a subclass that records uploads, and the
 * contact tests install a callback that plays the operator in the lookup window. The budget link
 * tests replace the random source so that the link can be compared exactly, and the last test
 * needs no window at all.
 */
#include "entorno_envio.h"

#include "common/pagina_html.h"
#include "controls/utildex.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/modelo_consulta.h"
#include "pages/frm_rpw_pendiente_entrega.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "platform/vexanor/cls_sistema.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QWebEngineView>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Adds nothing to its base; it gives these tests their own suite name.
class VentanaEnvio : public PruebaEnvio {};

// A window whose uploads are recorded: each gives the link "L_" + name.
class EnvioConSubidas : public FrmEnviar {
public:
    // One entry for each upload, as "original path|name|type", in the order of the calls.
    QStringList subidas;
    QString uploadAdjuntoWeb(QString& archivoOriginal, QString& NombreArchivo, QString& Ext, bool, bool, bool,
                             bool* subido) override
    {
        // The link goes back through mLinkWeb and the success through the optional flag, while the
        // return value stays empty. The caller builds its list of links from mLinkWeb, so an
        // override that left it alone would give a message without links.
        subidas << archivoOriginal + QLatin1Char('|') + NombreArchivo + QLatin1Char('|') + Ext;
        mLinkWeb = QStringLiteral("L_") + NombreArchivo;
        if (subido)
            *subido = true;
        return {};
    }
};

QString Hoy()
{
    // The date part of upload names: 5 March 2024 gives 20240305.
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

TEST_F(VentanaEnvio, LaPaginaDeEntregaDeLaDemoAbreLaVentanaDeCorreo)
{
    // Fixes the page's date while it is being built. The source is shared, so it is set back to
    // null once the page has loaded.
    fuentesPagina().hoy = [] { return QDate(2024, 3, 5); };
    FrmRPW_PendienteEntrega pagina;
    // A spy records signals only from its construction on, so it has to exist before Mostrar
    // starts the load. The same holds for the preview's spy further down.
    QSignalSpy cargada(pagina.wbExplorer, &QWebEngineView::loadFinished);
    pagina.Mostrar(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("00001234"), QStringLiteral("R"), false,
                   QStringLiteral("1"));
    ASSERT_TRUE(cargada.wait(30000));
    fuentesPagina().hoy = nullptr;

    FrmEnviar& v = FrmEnviarCompartida();
    QSignalSpy vista(v.WebBrowser1, &QWebEngineView::loadFinished);
    QString cuenta;
    QString archivo = pagina.ArchivoHTML;
    v.EnviarMail_Especial(cuenta, archivo);

    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), "Formulario Envio de eMail");
    EXPECT_EQ(v.TextoCampo("De"), "admin@example.com");
    EXPECT_EQ(v.txtAttach->text(), archivo + ";");
    // The page's lines are joined with nothing between them, so the message holds the page without
    // its line breaks.
    EXPECT_EQ(v.TextoCampo("Mensaje"), archivos::LeeLineas(archivo).join(QString()));
    EXPECT_EQ(v.TextoCampo("Para"), "");
    EXPECT_TRUE(v.UtilDex1->ItemChecked("Email"));
    EXPECT_FALSE(v.UtilDex1->ItemChecked("Whatsapp"));
    EXPECT_TRUE(v.MostrarAntes);
    EXPECT_EQ(v.ArchivoWeb, archivo);
    // The page in the preview, its style sheet beside it.
    ASSERT_TRUE(vista.wait(30000));
    EXPECT_FALSE(v.WebBrowser1->isHidden());
    EXPECT_EQ(v.WebBrowser1->url(), QUrl::fromLocalFile(archivo));
    // The page refers to its style sheet by a relative path, so the preview needs the sheet in the
    // same folder.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(archivo).absolutePath() + "/Style_DivaZERE.css"));
    // Sizes are written in twips at 15 to the pixel: 1260 / 15 = 84 pixels. The message box is
    // this low to leave room for the preview.
    EXPECT_EQ(v.txtfields[3]->height(), 1260 / 15);

    // F2 without a subject.
    mensajes.esperaMensajes(1);
    // Key codes are the classic virtual-key numbers: 113 is F2, 27 is Esc and 116, used further
    // down, is F5.
    v.Form_KeyDown(113, 0);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, "Debe informar el asunto del mensaje");
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 64);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, "Aviso al operador!");
    // A send refused for lack of a subject leaves the answer at 0 and the window open, so the
    // operator can correct it. Esc then hides and unloads the window and sets the answer to 2.
    EXPECT_EQ(gRespuestaEnvio, 0);

    v.Form_KeyDown(27, 0);
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(v.Cargada());
    EXPECT_EQ(gRespuestaEnvio, 2);
    EXPECT_TRUE(v.pSalir);
}

TEST_F(VentanaEnvio, SinPaginaNoSeMuestraYSinFilaDeUsuarioConservaElRemitente)
{
    FrmEnviar& v = FrmEnviarCompartida();
    QString cuenta;
    QString vacia;
    v.EnviarMail_Especial(cuenta, vacia);
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(v.Cargada());  // the user's row put "De"
    // Unloads the window so that the next check starts clean; otherwise Cargada would still be
    // true from the first call.
    v.Descarga();

    gUsuarioLogeado = QStringLiteral("NADIE");
    Ajuste("eMail_De", "ventas@example.com");
    v.EnviarMail_Especial(cuenta, vacia);
    // With no row for this user nothing writes to a field, and with no page nothing is shown, so
    // the window is not loaded. Once there is a page, "De" comes from the eMail_De setting.
    EXPECT_FALSE(v.Cargada());
    QString pagina = Pagina(QStringLiteral("<html>hola</html>"));
    v.EnviarMail_Especial(cuenta, pagina);
    EXPECT_EQ(v.TextoCampo("De"), "ventas@example.com");
}

TEST_F(VentanaEnvio, ElDestinatarioSaleDeLaCuentaYLaPaginaSeLeeEn1252)
{
    base_->ejecuta("UPDATE MA_CUENTASADIC SET Mail = 'compras@example.com' WHERE Codigo = 'A001'");
    FrmEnviar& v = FrmEnviarCompartida();
    QString cuenta = QStringLiteral("A001");
    // The letter ñ is one byte in Windows-1252 and that byte is not valid UTF-8 here, so reading
    // the page in the wrong encoding would change the text. The line breaks drop out, which brings
    // the two paragraphs together.
    QString pagina = Pagina(QString::fromUtf8("<p>Año</p>\r\n<p>dos</p>\r\n"));
    v.EnviarMail_Especial(cuenta, pagina);
    EXPECT_EQ(v.TextoCampo("Para"), "compras@example.com");
    EXPECT_EQ(v.TextoCampo("Mensaje"), QString::fromUtf8("<p>Año</p><p>dos</p>"));
}

TEST_F(VentanaEnvio, LaBarraTieneSusCincoElementos)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    for (const char* tag : {"ENVIAR", "CONSULTAR_50", "SALIR_50", "Email", "Whatsapp"})
        EXPECT_TRUE(v.UtilDex1->ItemVisible(tag)) << tag;
    EXPECT_TRUE(v.UtilDex1->ItemCheckable("Email"));
    EXPECT_TRUE(v.UtilDex1->ItemCheckable("Whatsapp"));
    EXPECT_FALSE(v.UtilDex1->ItemCheckable("ENVIAR"));
    EXPECT_FALSE(v.UtilDex1->NuevoVisible());
    EXPECT_FALSE(v.UtilDex1->GrabarVisible());
    // SetUp removed the settings file, so no theme is stored and the bar takes the default 4 plus
    // one.
    EXPECT_EQ(v.UtilDex1->Estilo(), 5);
    EXPECT_EQ(v.UtilDex1->TopOffset(), 90);
}

TEST_F(VentanaEnvio, ElEstiloDeLaBarraSaleDelIniMasUno)
{
    // The section name is the Windows user and the database name in upper case, joined by an
    // underscore and followed by "Styles". It is written before the load because the bar takes its
    // style then: 2 + 1 = 3.
    gIni->GrabarIni("tb417mw.ini", gSistema->UsuarioWindows().toUpper() + "_" + gDB->gDBName.toUpper() + "Styles",
                    "Styles", "2");
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    EXPECT_EQ(v.UtilDex1->Estilo(), 3);
}

// A theme number no theme has (past 16 bits, beyond any double) is read as
// the form theme reads it: no setting, the default 4, and the bar takes 5.
TEST_F(VentanaEnvio, UnEstiloFueraDeRangoEsElEstiloPorDefecto)
{
    const QString seccion = gSistema->UsuarioWindows().toUpper() + "_" + gDB->gDBName.toUpper() + "Styles";
    // 32767 is the largest 16-bit value and is still taken as a setting, giving 2, while 32768
    // falls back to 5. For 3.5 the result is 5, which both rounding to 4 and the default lead to.
    const struct {
        const char* valor;
        int estilo;
    } casos[] = {{"0", 1}, {"3.5", 5}, {"32767", 2}, {"32768", 5}, {"1e30", 5}, {"-1e30", 5}, {"1e400", 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        gIni->GrabarIni("tb417mw.ini", seccion, "Styles", c.valor);
        FrmEnviar& v = FrmEnviarCompartida();
        v.AseguraCarga();
        EXPECT_EQ(v.UtilDex1->Estilo(), c.estilo);
        // The style is read while loading, so each value needs a new window.
        LiberaFrmEnviar();
    }
}

struct CasoMensaje {
    const char* nombre;
    const char* auxiliar;  // VALORAUX of the last message; nullptr: none
    const char* esperado;
};

// Joins the database fixture with the parameter interface, so SetUp runs afresh for each case.
class MensajePorDefecto : public PruebaEnvio, public ::testing::WithParamInterface<CasoMensaje> {};

TEST_P(MensajePorDefecto, UltimoMensajeONombreDeLaEmpresa)
{
    Ajuste("Nombre", "DISTRIBUIDORA S&S");
    // The key is "UM_" followed by the user and the program name, here ADMIN and reparto from
    // SetUp. The message is kept in the auxiliary value; the "x" in the main value must not appear
    // in the window.
    if (GetParam().auxiliar)
        Ajuste("UM_ADMINreparto", "x", QString::fromUtf8(GetParam().auxiliar));
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    EXPECT_EQ(v.TextoCampo("Mensaje"), QString::fromUtf8(GetParam().esperado));
}

// A saved message with an http link is dropped in favour of two line breaks and the company name,
// while one with an https link stays. The first field becomes part of the test name, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, MensajePorDefecto,
    ::testing::Values(CasoMensaje{"sin_mensaje_guardado", nullptr, "\r\n\r\nDISTRIBUIDORA S&S"},
                      CasoMensaje{"mensaje_guardado", "Saludos cordiales", "Saludos cordiales"},
                      CasoMensaje{"enlace_seguro_queda", "ver https://x", "ver https://x"},
                      CasoMensaje{"enlace_http_se_descarta", "ver http://x", "\r\n\r\nDISTRIBUIDORA S&S"}),
    [](const auto& p) { return std::string(p.param.nombre); });

TEST_F(VentanaEnvio, CuentaDelUsuarioConAjustesYRemitentePropio)
{
    // Covers two details of the user's row: the blanks after the address are kept as stored, and a
    // null server becomes "OTRO" with localhost as the host.
    base_->ejecuta("UPDATE TA_USUARIOS SET email_usuario = 'yo@example.com  ', eMail_Server = NULL WHERE NOMBRE = 'ADMIN'");
    Ajuste("email_password", "secreto");
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    EXPECT_EQ(v.mEmailUsuario, "yo@example.com  ");
    EXPECT_EQ(v.mEmailServer, "OTRO");
    EXPECT_EQ(v.mEmailPassword, "secreto");
    EXPECT_EQ(v.mEmailOtroServer.toString(), "localhost");
    // Position 0 is an empty placeholder; the recipients start at index 1.
    EXPECT_EQ(gDestinatarios, QStringList{QString()});
    v.Descarga();

    // No user row and no address anywhere: the installation's own sender.
    gUsuarioLogeado = QStringLiteral("NADIE");
    Ajuste("email_usuario", nullptr);
    envios::GrabaEnvios("RemitentePropio", "envios@example.com");
    envios::GrabaEnvios("ServidorRemitentePropio", "smtp.example.com");
    // The password is stored encrypted and the window decrypts it, so the check below compares
    // plain text. The server kind is spelled "Otro" on this path and "OTRO" on the one with a user
    // row, and both checks are exact on letter case.
    envios::GrabaEnvios("ClaveRemitentePropio", gFunciones->Encripta("clave-propia"));
    v.AseguraCarga();
    EXPECT_EQ(v.mEmailUsuario, "envios@example.com");
    EXPECT_EQ(v.mEmailServer, "Otro");
    EXPECT_EQ(v.mEmailPassword, "clave-propia");
    EXPECT_EQ(v.mEmailOtroServer.toString(), "smtp.example.com");
}

// The window is shared between sends, so whatever unloading left behind would go into the next
// one: a wrong attachment, document or account.
TEST_F(VentanaEnvio, DescargarBorraLosValoresDelEnvio)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.archAdjunto = "a.pdf";
    v.TC = "FC";
    v.IdComprobante = "000100000001A";
    v.Cuenta = "A001";
    v.mLinkWeb = "https://x";
    v.show();
    v.cmdExit_Click();
    EXPECT_EQ(v.archAdjunto, "");
    EXPECT_EQ(v.TC, "");
    EXPECT_EQ(v.IdComprobante, "");
    EXPECT_EQ(v.Cuenta, "");
    EXPECT_EQ(v.mLinkWeb, "");
    EXPECT_FALSE(v.EnvioManual);
}

TEST_F(VentanaEnvio, ElArchivoDeUnInformeEsElUnicoAdjunto)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.EnviarArchivo("/tmp/x/Informe.pdf");
    EXPECT_TRUE(v.isVisible());
    // A single report file goes in without the closing semicolon that a page's path gets.
    EXPECT_EQ(v.txtAttach->text(), "/tmp/x/Informe.pdf");
    EXPECT_EQ(v.archAdjunto, "/tmp/x/Informe.pdf");
    EXPECT_TRUE(v.MostrarAntes);
    EXPECT_TRUE(v.WebBrowser1->isHidden());
    // With no preview to make room for, the message box takes 5460 / 15 = 364 pixels instead of
    // 84.
    EXPECT_EQ(v.txtfields[3]->height(), 5460 / 15);
}

TEST_F(VentanaEnvio, UnInformeAdjuntoQueNoSeLeeAbreLaVentanaSinPreguntar)
{
    // A saved report the engine cannot read: every export step fails.
    const QString informe = carpeta_.filePath(QStringLiteral("Ventas.rpt"));
    QFile f(informe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(512, '\x7f'));
    // Closed before the window loads, so the bytes are on disk when the export opens the file.
    f.close();
    FrmEnviar& v = FrmEnviarCompartida();
    v.archAdjunto = informe;
    v.AseguraCarga();
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    // Loading switches the attachment from the .rpt to a name ending in .PDF, even though no
    // export step succeeded, and the attachment box follows that name.
    EXPECT_TRUE(v.archAdjunto.endsWith(QStringLiteral(".PDF"))) << v.archAdjunto.toStdString();
    EXPECT_EQ(v.txtAttach->text(), v.archAdjunto);
}

TEST_F(VentanaEnvio, LasTeclasSiguenElModo)
{
    EnvioConSubidas v;
    v.AseguraCarga();
    // Index 1 is the WhatsApp mode. The same click also uploads the attachments and builds the
    // text, but here there are none.
    v.optMetodoEnvio_Click(1);
    v.show();
    // Esc does nothing in the WhatsApp mode.
    v.Form_KeyDown(27, 0);
    EXPECT_TRUE(v.isVisible());
    v.UtilDex1_click("CERRAR");
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(v.pSalir);
    // Closing from the bar sets pSalir as Esc does in mail mode, but does not give the answer 2.
    EXPECT_NE(gRespuestaEnvio, 2);
}

// --- Mode switch ------------------------------------------------------------------

TEST_F(VentanaEnvio, PasarAWhatsappSubeCadaArchivoYArmaElTexto)
{
    EnvioConSubidas v;
    v.AseguraCarga();
    v.PonCampo("Mensaje", "Hola");
    v.PonCampo("Asunto", " Pedido ");
    // The list ends in a semicolon, and the empty piece after it must not count as a third file.
    v.txtAttach->setText("/d/a.htm;/d/b.PDF;");
    v.UtilDex1_click("Whatsapp");
    EXPECT_EQ(v.windowTitle(), "Formulario Envio de Whatsapp");
    EXPECT_EQ(v.height(), 10635 / 15);
    EXPECT_FALSE(v.frameWhatsapp->isHidden());
    EXPECT_TRUE(v.Frame5->isHidden());
    EXPECT_TRUE(v.frmEspera->isHidden());
    EXPECT_FALSE(v.UtilDex1->ItemChecked("Email"));
    EXPECT_EQ(v.archAdjunto, "/d/a.htm;/d/b.PDF;");
    // Several files are named by date and position, counted from 0. The type comes from the
    // extension: .htm gives HTML and .PDF gives PDF.
    EXPECT_EQ(v.subidas, QStringList({"/d/a.htm|" + Hoy() + "_0|HTML", "/d/b.PDF|" + Hoy() + "_1|PDF"}));
    // Each new link goes in front of the earlier ones, so the last file uploaded comes first.
    EXPECT_EQ(v.mLinkWeb, kCrLf + "L_" + Hoy() + "_1" + kCrLf + "L_" + Hoy() + "_0" + kCrLf + kCrLf);
    // The text edit gives its line breaks back as a bare \n. The subject has lost the blanks
    // around it, and the links follow under one heading. The single arg call fills both %1 marks.
    EXPECT_EQ(v.txtMensajeWhatsapp->toPlainText(),
              QString("Hola\n \n\nPedido\n\nLink del documento : L_%1_1\nL_%1_0\n").arg(Hoy()));

    v.UtilDex1_click("Email");
    EXPECT_EQ(v.windowTitle(), "Formulario Envio de eMail");
    EXPECT_FALSE(v.Frame5->isHidden());
}

struct CasoUnArchivo {
    const char* nombre;
    const char* archivo;
    const char* tc;
    const char* esperado;  // name|type, "%1" today
};

class UnSoloArchivo : public PruebaEnvio, public ::testing::WithParamInterface<CasoUnArchivo> {};

// A single attachment is named by the date alone, without a position. When a document type is set,
// the name is that type followed by the document id, and the upload type is PDF even though the
// path ends in .htm.
TEST_P(UnSoloArchivo, NombreYTipo)
{
    EnvioConSubidas v;
    v.archAdjunto = QString::fromLatin1(GetParam().archivo);
    v.TC = QString::fromLatin1(GetParam().tc);
    v.IdComprobante = "000100000007A";
    v.optMetodoEnvio_Click(1);
    // The document case carries a %1 at its end just so that arg has a mark to replace; the empty
    // string then removes it, leaving "FC000100000007A|PDF".
    const QString esperado = QString::fromLatin1(GetParam().esperado).arg(v.TC.isEmpty() ? Hoy() : QString());
    EXPECT_EQ(v.subidas, QStringList{v.archAdjunto + "|" + esperado});
}

INSTANTIATE_TEST_SUITE_P(Casos, UnSoloArchivo,
                         ::testing::Values(CasoUnArchivo{"pagina", "/d/p.htm", "", "%1|HTML"},
                                           CasoUnArchivo{"pdf", "/d/p.Pdf", "", "%1|PDF"},
                                           CasoUnArchivo{"documento", "/d/p.htm", "FC", "FC000100000007A|PDF%1"}),
                         [](const auto& p) { return std::string(p.param.nombre); });

// A chat cannot show an anchor, so the address and the label each get a line of their own, and the
// tag, the quotes around the label and the closing dot go. With no attachment there is no upload
// and no links heading.
TEST_F(VentanaEnvio, ElTextoDeWhatsappQuitaElAnclaYElSaldoDeCaja)
{
    EnvioConSubidas v;
    v.AseguraCarga();
    v.PonCampo("Asunto", "Presupuesto");
    v.PonCampo("Mensaje", "Le envio\r\n<a href='https://h/x'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>.");
    v.optMetodoEnvio_Click(1);
    EXPECT_EQ(v.subidas, QStringList());
    EXPECT_EQ(v.txtMensajeWhatsapp->toPlainText(),
              "Le envio\nhttps://h/x\nLINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI\n \n\nPresupuesto\n");

    // A message with this cash balance phrase is left out whole, "al dia" included, so just the
    // subject remains.
    v.PonCampo("Mensaje", "SALDO CONSOLIDADO DE CAJA al dia");
    v.optMetodoEnvio_Click(1);
    EXPECT_EQ(v.txtMensajeWhatsapp->toPlainText(), "\nPresupuesto\n");
}

// --- Contacts ------------------------------------------------------------------------

class ContactosEnvio : public PruebaEnvio {
protected:
    void SetUp() override
    {
        PruebaEnvio::SetUp();
        // The lookup object is shared, so it is released before and after each test to keep one
        // test's list or selection out of the next.
        gConsulta.Libera();
        // The lambda takes the place of showing the lookup window, so no test waits for a person.
        // Setting it returns the earlier one, which TearDown must put back because the lambda
        // holds a pointer to this fixture.
        anterior_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) {
            if (alMostrar)
                alMostrar(w);
        });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(anterior_);
        gConsulta.Libera();
        PruebaEnvio::TearDown();
    }
    // The condition is pasted into the statement as it stands, so it has to be valid SQL with its
    // quotes already doubled. The default counts the whole table.
    long Contactos(const QString& condicion = "1=1")
    {
        return long(base_->valor("SELECT COUNT(*) FROM MA_CONTACTOS WHERE " + condicion).toDouble());
    }
    // What the operator does when the lookup opens. Set it before the call that opens the window;
    // when it is empty the lookup gets no input.
    std::function<void(Lib_FrmCons3&)> alMostrar;

private:
    Lib_ClsCons3::Presentacion anterior_;
};

TEST_F(ContactosEnvio, LaConsultaConDosMarcasEsSeleccionMultiple)
{
    // The list holds the contacts of the two demo customers, in this order.
    base_->ejecuta("DELETE FROM MA_CONTACTOS WHERE CuentaRel = 'F001'");
    FrmEnviar& v = FrmEnviarCompartida();
    alMostrar = [](Lib_FrmCons3& w) {
        w.Lista->Marca(1, true);
        w.Lista->Marca(2, true);
        w.CmdAceptar_Click();
    };
    // F5 in mail mode opens the same contact lookup as the button used below.
    v.Form_KeyDown(116, 0);
    EXPECT_EQ(v.TextoCampo("Para"), "Seleccion Multiple");
    EXPECT_EQ(gDestinatarios, QStringList({"", "juan.perez@example.com", "maria.lopez@example.com"}));

    alMostrar = [](Lib_FrmCons3& w) {
        w.Lista->Marca(2, true);
        w.CmdAceptar_Click();
    };
    v.CmdConsultar_Click();
    EXPECT_EQ(v.TextoCampo("Para"), "maria.lopez@example.com");
    // The second choice replaces the recipients instead of adding to them. With a single mark the
    // box shows the address itself; the fixed label is kept for two.
    EXPECT_EQ(gDestinatarios, QStringList({"", "maria.lopez@example.com"}));
}

TEST_F(ContactosEnvio, LaConsultaDeWhatsappTomaElCelularOElTelefono)
{
    FrmEnviar& v = FrmEnviarCompartida();
    // The account decides which contacts are listed: the first row gives one number for B001 and
    // another for A001.
    v.Cuenta = "B001";
    alMostrar = [](Lib_FrmCons3& w) {
        w.Carga();
        w.SeleccionaFila(1);
        w.CmdAceptar_Click();
    };
    v.cmdConsultarContacto_Click();
    EXPECT_EQ(v.txtParaWhatsapp->text(), "4777-9876");
    v.Cuenta = "A001";
    v.cmdConsultarContacto_Click();
    EXPECT_EQ(v.txtParaWhatsapp->text(), "11 4444-5555");
}

TEST_F(ContactosEnvio, LasCajasDelContactoMuestranSusDatosOSusAvisos)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    EXPECT_EQ(v.TxtNombre->text(), "");
    // The hints are real text in the boxes, not placeholders, so code that reads a box has to tell
    // a hint from an entry.
    EXPECT_EQ(v.TxtCargo->text(), "Ingrese el Cargo");
    EXPECT_EQ(v.TxtTelefono->text(), "Ingrese el Celular");
    v.PonCampo("Para", "maria.lopez@example.com");
    v.VerificarContacto();
    EXPECT_EQ(v.TxtNombre->text(), "MARIA LOPEZ");
    EXPECT_EQ(v.TxtCargo->text(), "COMPRAS");
    // This contact has no mobile stored, so the box keeps its hint instead of going blank.
    EXPECT_EQ(v.TxtTelefono->text(), "Ingrese el Celular");
}

// The start-up value "Email_Prueba", in any letter case, loads the test
// message; any other value leaves the message alone.
TEST_F(ContactosEnvio, ElMensajeDePruebaVieneConEmailPruebaEnCualquierCaso)
{
    const struct {
        const char* valor;
        bool prueba;
    } casos[] = {{"Email_Prueba", true}, {"EMAIL_PRUEBA", true}, {"email_prueba", true},
                 {"Email_Prueba2", false}, {"", false}};
    // This start-up value is global to the process and the fixtures don't restore it, so it is
    // saved here and put back after the loop.
    const QString anterior = gParametroAdicional;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        gParametroAdicional = QString::fromLatin1(c.valor);
        FrmEnviar& v = FrmEnviarCompartida();
        v.AseguraCarga();
        // The fields are filled before VerificarContacto because that call is what swaps in the
        // test message. The value ending in 2 makes sure the whole word is compared and not just
        // its beginning.
        v.PonCampo("Asunto", "FACTURA 12");
        v.PonCampo("Mensaje", "Hola");
        v.VerificarContacto();
        if (c.prueba) {
            EXPECT_EQ(v.TextoCampo("Asunto"), "MENSAJE DE PRUEBA VEXA NOR");
            EXPECT_TRUE(v.TextoCampo("Mensaje").startsWith("Este es un mensaje de prueba para ajustar el envio de e-mail"))
                << v.TextoCampo("Mensaje").toStdString();
            EXPECT_TRUE(v.TextoCampo("Mensaje").endsWith("\r\nProgracion Vexa Nor")) << v.TextoCampo("Mensaje").toStdString();
        } else {
            EXPECT_EQ(v.TextoCampo("Asunto"), "FACTURA 12");
            EXPECT_EQ(v.TextoCampo("Mensaje"), "Hola");
        }
        LiberaFrmEnviar();
    }
    gParametroAdicional = anterior;
}

TEST_F(ContactosEnvio, UnDestinatarioNuevoSeGuardaAunqueHayaContactosSinDireccion)
{
    // A contact with an empty address must not pass for the new recipient; if it matched, the
    // address below would not be stored.
    base_->ejecuta("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, email) VALUES ('SIN DIRECCION', '')");
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    v.PonCampo("Para", "nuevo@example.com");
    QString email;
    QString cuenta;
    QString nombre;
    v.GrabarContacto(email, cuenta, nombre);
    EXPECT_EQ(email, "nuevo@example.com");
    // The three boxes still show their hints, and these are stored as empty text: two tabs with
    // nothing around them.
    EXPECT_EQ(base_->filas("SELECT Nombre_y_Apellido, Cargo, CELULAR FROM MA_CONTACTOS WHERE email = 'nuevo@example.com'"),
              QStringList{"\t\t"});
    EXPECT_EQ(Contactos("email = 'nuevo@example.com'"), 1);

    // An address already kept, an empty recipient: nothing more.
    const long antes = Contactos();
    v.PonCampo("Para", "juan.perez@example.com");
    // The call before filled this variable with its address, so it is emptied to start each case
    // alike.
    email.clear();
    v.GrabarContacto(email, cuenta, nombre);
    v.PonCampo("Para", "");
    email.clear();
    v.GrabarContacto(email, cuenta, nombre);
    // The label for several recipients is not an address. It is recognised here in lower case and
    // with blanks around it, so no contact is made from it.
    v.PonCampo("Para", " seleccion multiple ");
    email.clear();
    v.GrabarContacto(email, cuenta, nombre);
    EXPECT_EQ(Contactos(), antes);
}

TEST_F(ContactosEnvio, UnApostrofeEnLaDireccionNoRompeNada)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    v.PonCampo("Para", "o'b@example.com");
    v.TxtNombre->setText("O'BRIEN");
    QString email;
    // With an account given, saving also links the contact to it in MA_CONTACTOS_CUENTAS, which is
    // checked below through the new id.
    QString cuenta = "A001";
    QString nombre;
    v.GrabarContacto(email, cuenta, nombre);
    EXPECT_EQ(base_->filas("SELECT Nombre_y_Apellido FROM MA_CONTACTOS WHERE email = 'o''b@example.com'"),
              QStringList{"O'BRIEN"});
    const long id = v.ObtenerIdContacto(email);
    EXPECT_GT(id, 0);
    EXPECT_EQ(base_->filas(QString("SELECT CUENTA FROM MA_CONTACTOS_CUENTAS WHERE IDCONTACTO = %1").arg(id)),
              QStringList{"A001"});
    v.VerificarContacto();
    EXPECT_EQ(v.TxtNombre->text(), "O'BRIEN");
}

// The contact boxes take no more than the contact's columns hold (the name
// 100 characters, the position and the mobile 50): typing past that stops
// there, and the contact is kept with what the boxes show.
TEST_F(ContactosEnvio, LasCajasDelContactoNoTomanMasDeLoQueGuardaLaBase)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    v.show();
    v.PonCampo("Para", "largo@example.com");
    const struct {
        QLineEdit* caja;
        QChar letra;
        int largo;
    } cajas[] = {{v.TxtNombre, u'N', 100}, {v.TxtCargo, u'C', 50}, {v.TxtTelefono, u'7', 50}};
    for (const auto& c : cajas) {
        c.caja->setFocus();
        // The hint is real text, so without this the typed letters would be added to it and the
        // comparison would fail.
        c.caja->clear();
        // 120 keys go past both limits, so the boxes must stop at 100 and 50 characters.
        QTest::keyClicks(c.caja, QString(120, c.letra));
        EXPECT_EQ(c.caja->text(), QString(c.largo, c.letra)) << c.caja->objectName().toStdString();
    }
    QString email;
    QString cuenta;
    QString nombre;
    v.GrabarContacto(email, cuenta, nombre);
    EXPECT_EQ(base_->filas("SELECT Nombre_y_Apellido, Cargo, CELULAR FROM MA_CONTACTOS WHERE email = 'largo@example.com'"),
              QStringList{QString(100, u'N') + u'\t' + QString(50, u'C') + u'\t' + QString(50, u'7')});
}

TEST_F(ContactosEnvio, SinDestinatarioNoHayIdDeContacto)
{
    base_->ejecuta("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, email) VALUES ('SIN DIRECCION', '')");
    FrmEnviar& v = FrmEnviarCompartida();
    QString vacio;
    // An empty address must give 0 without matching the contact stored above with an empty email;
    // otherwise a send with no recipient would be tied to that person.
    EXPECT_EQ(v.ObtenerIdContacto(vacio), 0);
}

// --- Send log and reports ------------------------------------------------------------------

TEST_F(VentanaEnvio, UnEnvioFallidoGuardaElTextoDeError)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    v.PonCampo("De", "ventas@example.com");
    v.PonCampo("Para", "a@example.com");
    v.PonCampo("Asunto", "Factura");
    v.TC = "FC";
    QString codigo;
    v.RegistrarEnvio(true, "sin respuesta;\r\ndel servidor", codigo, vb::Variant(false));
    // The semicolon becomes a comma and the line break a blank, so the reason fits on one line.
    // The same text comes back in codigo and is stored as the status.
    EXPECT_EQ(codigo, "ERROR AL ENVIAR: sin respuesta, del servidor");
    // The CuentaEmail column holds the address of the loaded account, not the one typed in "De",
    // so the two differ in this row.
    EXPECT_EQ(base_->filas("SELECT De, Para, Asunto, CodigoActivador, status, Usuario, TC, CuentaEmail, Tipo FROM v_ma_emailmov"),
              QStringList{"ventas@example.com\ta@example.com\tFactura\t\tERROR AL ENVIAR: sin respuesta, del servidor\tADMIN\tFC\tadmin@example.com\tE"});
}

TEST_F(VentanaEnvio, TrasDosMarcasElEnvioCorrectoNoAvisa)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    // Two addresses after the empty first position. The send is still logged as a single row, with
    // status OK and no activation code.
    gDestinatarios = QStringList{"", "a@example.com", "b@example.com"};
    v.lblProgress->setText("50%");
    v.InformarEnvioCorrecto();
    EXPECT_EQ(v.lblProgress->text(), "");
    EXPECT_EQ(base_->filas("SELECT status, CodigoActivador FROM v_ma_emailmov"), QStringList{"OK\t"});
}

TEST_F(VentanaEnvio, UnEnvioFallidoAvisaYDejaLaVentanaUsable)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    v.MostrarAntes = true;
    // Puts the button in the disabled state, so the check further down proves that a failure
    // enables it again and the operator can retry.
    v.cmdSend->setEnabled(false);
    mensajes.esperaMensajes(1);
    v.InformarErrorCuenta();
    EXPECT_EQ(mensajes.textos(),
              QStringList{QString::fromUtf8("El envío del Email falló por las posibles razones:: \r\n"
                                            "No se pudo enviar el correo, verifique la configuracion de la cuenta")});
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 0);
    EXPECT_TRUE(v.cmdSend->isEnabled());
    EXPECT_EQ(base_->filas("SELECT status FROM v_ma_emailmov"),
              QStringList{"ERROR AL ENVIAR: No se pudo enviar el correo, verifique la configuracion de la cuenta"});
}

TEST_F(VentanaEnvio, EstadoPorcentajeYContestado)
{
    FrmEnviar& v = FrmEnviarCompartida();
    v.AseguraCarga();
    v.MostrarPorcentaje(50);
    EXPECT_EQ(v.lblProgress->text(), "50%");
    v.AgregarEstado("Conectando");
    EXPECT_EQ(v.lstStatus->count(), 1);
    // Adding a status line must not select it: -1 means there is no current row.
    EXPECT_EQ(v.lstStatus->currentRow(), -1);
    base_->ejecuta("INSERT INTO v_ma_emailmov (uidl, status) VALUES ('u''1', 'OK')");
    // The blanks around the user name are cut, and the uidl with an apostrophe must still find its
    // row. The call after it has a blank uidl and leaves the row unchanged.
    v.ActualizaContestado(" PEPE ", "u'1", "");
    v.ActualizaContestado("PEPE", " ", "");
    EXPECT_EQ(base_->filas("SELECT status, contestadopor FROM v_ma_emailmov"), QStringList{"HTML\tPEPE"});
}

// --- Budget link -------------------------------------------------------------------------------

TEST_F(VentanaEnvio, ElIdDelPresupuestoEscondeLaCuentaEntreDigitos)
{
    int n = 0;
    // Each value times nine is a whole number plus 0.09, so the digits run 1, 2, 3 up to 9 and
    // start again. The added 0.01 keeps rounding from pulling a value down to the digit below.
    modHelpDeskWeb::fijaAzar([&n] { return (n++ % 9) / 9.0 + 0.01; });
    const QString id = modHelpDeskWeb::IntercalaDigitosAzar("ABC");
    ASSERT_EQ(id.size(), 9);
    // The result is three times as long as the text, with the first two letters each followed by
    // three digits. With four letters the last two stand together, at positions 8 and 9, and two
    // digits close the id.
    EXPECT_EQ(id, "A123B456C");
    const QString id4 = modHelpDeskWeb::IntercalaDigitosAzar("ABCD");
    EXPECT_EQ(id4.size(), 12);
    EXPECT_EQ(QString() + id4[0] + id4[4] + id4[8] + id4[9], "ABCD");
    EXPECT_EQ(modHelpDeskWeb::IntercalaDigitosAzar(""), "");
    for (int i = 0; i < 50; ++i) {
        // Back to the real random source. The values can't be foreseen, so the loop checks just
        // the range: the digits run from 1 to 9, with no zero.
        modHelpDeskWeb::fijaAzar(nullptr);
        const QString azar = modHelpDeskWeb::IntercalaDigitosAzar("ABC");
        for (int p : {1, 2, 3, 5, 6, 7})
            EXPECT_TRUE(azar[p] >= '1' && azar[p] <= '9') << azar.toStdString();
    }
}

TEST_F(VentanaEnvio, ElEnlaceDelPresupuesto)
{
    // A source that stays at 0 makes each inserted digit a 1, so the whole link can be written
    // out.
    modHelpDeskWeb::fijaAzar([] { return 0.0; });
    envios::GrabaEnvios("ServidorWeb", "sitio.example.com");
    // Without a DATABASE_ID_WEB setting the ib part is 106. The blanks around the customer number
    // are cut, as are those around the setting in the next case.
    EXPECT_EQ(modHelpDeskWeb::GeneraLinkPresupuesto("AB", " 7 "),
              "https://sitio.example.com/ac/budget_file?id=A111B1&ib=106&idc=7");
    Ajuste("DATABASE_ID_WEB", " 12 ");
    // The ampersand is encoded after the digits are put in: "A&" becomes A111&1 and then A111%261.
    // Left as it is, it would end the id and begin another parameter.
    EXPECT_EQ(modHelpDeskWeb::GeneraLinkPresupuesto("A&", "0"),
              "https://sitio.example.com/ac/budget_file?id=A111%261&ib=12&idc=0");
}

TEST_F(VentanaEnvio, ElEnlaceVaAlFinalDelMensajeDeUnPresupuesto)
{
    modHelpDeskWeb::fijaAzar([] { return 0.0; });
    envios::GrabaEnvios("ServidorWeb", "sitio.example.com");
    Ajuste("GeneralinkPrespuesto", "si");
    FrmEnviar& v = FrmEnviarCompartida();
    // The type is accepted in lower case, and the link also depends on the setting above being on.
    v.TC = "pr";
    v.Cuenta = "A1";
    v.AseguraCarga();
    v.PonCampo("Mensaje", "Hola");
    v.PonCampo("Para", "juan.perez@example.com");
    const QString ancla = "<a href='https://sitio.example.com/ac/budget_file?id=A11111&ib=106&idc=1'> "
                          "'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>.";
    v.txtfields_LostFocus(1);
    EXPECT_EQ(v.TextoCampo("Mensaje"), "Hola\r\n" + ancla);
    v.txtfields_LostFocus(1);
    // Leaving the field again replaces the old anchor instead of adding a second one, but the line
    // breaks around it stay, so two more appear before the link.
    EXPECT_EQ(v.TextoCampo("Mensaje"), "Hola\r\n\r\n\r\n" + ancla);

    // Another document type leaves the message as it is.
    v.TC = "FC";
    v.txtfields_LostFocus(1);
    EXPECT_EQ(v.TextoCampo("Mensaje"), "Hola\r\n\r\n\r\n" + ancla);
}

// --- URL file names ------------------------------------------------------------------------------

TEST(NombresURL, DecodificaYCambiaBlancos)
{
    QString valor = "a%20b%25c";
    EXPECT_EQ(FrmEnviar::GetStringFile(valor, false), "a_b%c");
    // The argument comes back decoded, with its blank, while the result has the blank turned into
    // an underscore.
    EXPECT_EQ(valor, "a b%c");
    QString mas = "x+y%2Fz";
    // With the flag on, the encoded slash comes out as a backslash; the plus sign counts as a
    // blank and so becomes an underscore.
    EXPECT_EQ(FrmEnviar::GetStringFile(mas, true), "x_y\\z");
    EXPECT_TRUE(FrmEnviar::ObtieneNombreArchivoURL("sin-barra").isEmpty());
    // The name is what follows the last slash, decoded as above. An address with no slash, as in
    // the check before, gives an empty result instead of the whole text.
    EXPECT_EQ(FrmEnviar::ObtieneNombreArchivoURL("https://h/c/Mi%20Doc.pdf").toString(), "Mi_Doc.pdf");
}
