/*
 * Checks the detail page of a sales document at two levels: the bytes written to disk, and the
 * window that builds and offers them. The first fixture gives each test a temporary folder and
 * builds pages through Generar on a window that is never loaded. The second adds a signed-in user
 * and drives the shared window through Mostrar, the toolbar and the installed service. Tests steer
 * the code by replacing process-wide hooks (section table, date source, mail sender), often with
 * lambdas that capture their own locals, so the teardowns must clear those hooks before the next
 * test runs.
 */
#include "entorno_paginas.h"

#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/detail/secciones_detalle.h"
#include "pages/kit/cls_cons_cptes_vtas.h"
#include "pages/kit/hoja_estilo.h"
#include "pages/clsdivazere_htm.h"
#include "data/estado_inicio.h"
#include "platform/files/archivos.h"
#include "platform/vb/error.h"
#include "platform/vexanor/cls_funciones.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

namespace {

// Compared byte for byte, so the doubled quotes, the odd spacing and the missing line end are part
// of the expectation. "reparto" and 05-03-2024 come from the application name and the date that
// PruebaPaginas::SetUp fixes; changing either there breaks this text.
const QString kHead19 = QStringLiteral(
    "<HTML><HEAD><META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"reparto\"\" > <META HTTP-EQUIV=\"\"Content-Type\"\"; "
    "CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > <!-- Generado por Zirarav uz Izuvozezivi - "
    "05-03-2024--><TITLE> BSC001CBTEdetalle</TITLE><LINK REL =stylesheet TYPE=text/css HREF=Style_DivaZERE.css "
    "TITLE=Style></HEAD>");

// The detail page on an empty database that knows the type "FC" as
// "FACTURA", for the company "DISTRIBUIDORA DEL SUR S.A.".
class Detalle : public PruebaPaginas {
protected:
    void SetUp() override
    {
        // The base setup must come first: it creates base_ and the NOMBRE row that Empresa only
        // updates.
        PruebaPaginas::SetUp();
        Empresa(QStringLiteral("DISTRIBUIDORA DEL SUR S.A."));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, Descripcion) "
                                      "VALUES ('FC', 'VEXA', 1, 'FACTURA')"));
        ASSERT_TRUE(carpeta_.isValid());
    }
    void TearDown() override
    {
        // Tests fill the section table with lambdas that refer to their local variables. Those are
        // gone by now, so the table goes back to its defaults before another test can build a
        // page.
        seccionesDetalle() = SeccionesDetalle();
        mensajes.verificaSinPendientes();
        PruebaPaginas::TearDown();
    }

    // Doubles apostrophes so that the name stays one SQL literal: O'HARA is sent as 'O''HARA'. It
    // is an UPDATE, so it needs the NOMBRE row already in place.
    void Empresa(const QString& nombre)
    {
        base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + QString(nombre).replace("'", "''")
                       + QStringLiteral("' WHERE CLAVE = 'NOMBRE'"));
    }
    QString Ruta() const { return carpeta_.filePath(QStringLiteral("FrmConsCpteVtasDetalle.htm")); }
    // The page the frame writes for type tc, 0001 00000010 A, on a window
    // that is never loaded.
    QByteArray Pagina(const QString& tc)
    {
        // A new window for each call keeps state from one page out of the next. The path is the
        // same each time, so a second call replaces the first page, and callers compare the
        // returned bytes rather than the file.
        FrmConsCpteVtasDetalle ventana;
        ventana.Generar(Ruta(), tc, QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
        return Bytes(Ruta());
    }

    // Google Test builds a new fixture object for each test, so each test has its own folder,
    // removed with its contents when the fixture is destroyed.
    QTemporaryDir carpeta_;
};

} // namespace

// Both rule sets go to the same file name in turn, and then the kit's own writer must give the
// same bytes as the complete set.
TEST_F(Detalle, LasDosHojasDeEstiloSonLasEsperadas)
{
    struct Caso {
        const char* nombre;
        ReglasHoja reglas;
        const char* esperado;
    };
    const Caso casos[] = {
        {"la del detalle", ReglasHoja::Completa, "estilo_detalle.css"},
        {"la de las paginas vinculadas", ReglasHoja::SinTableRow2, "estilo_vinculadas.css"},
    };
    const QString hoja = carpeta_.filePath(QStringLiteral("Style_DivaZERE.css"));
    for (const Caso& c : casos) {
        // An older, longer sheet is replaced.
        QFile vieja(hoja);
        ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
        // If the writer did not truncate the file, the tail of these 5000 bytes would remain after
        // the new text and the comparison would fail.
        vieja.write(QByteArray(5000, 'x'));
        vieja.close();
        EscribeHojaEstilo(carpeta_.path(), c.reglas);
        EXPECT_EQ(Bytes(hoja), Esperado(c.esperado)) << c.nombre;
    }
    clsConsCptesVtas kit;
    // The folder is passed here with its final slash, while the linked pages' kit below gets it
    // without one. Both must end up at the same Style_DivaZERE.css.
    kit.writeStyleCSS(carpeta_.path() + QLatin1Char('/'));
    EXPECT_EQ(Bytes(hoja), Esperado("estilo_detalle.css"));
    // One CRLF more than the 30 of the linked pages' sheet, which lacks the .TableRow2 rule.
    EXPECT_EQ(Esperado("estilo_detalle.css").count("\r\n"), 31);
}

TEST_F(Detalle, LaCabeceraLlevaLosValoresDelEnlaceSinComillas)
{
    clsConsCptesVtas kit;
    // The second argument set to true leaves out the "<BODY>" that otherwise follows the head
    // directly, with no line end between them.
    EXPECT_EQ(kit.getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false), kHead19 + QStringLiteral("<BODY>"));
    EXPECT_EQ(kit.getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), true), kHead19);
}

// The two kits must agree on the head but not on the stylesheet, so both are checked here against
// the same kHead19.
TEST_F(Detalle, ElKitDeLasPaginasVinculadasDejaFueraTableRow2)
{
    clsDivaZere_HTM kit;
    const QString hoja = carpeta_.filePath(QStringLiteral("Style_DivaZERE.css"));
    kit.writeStyleCSS(carpeta_.path());
    EXPECT_EQ(Bytes(hoja), Esperado("estilo_vinculadas.css"));
    EXPECT_EQ(Bytes(hoja).count("\r\n"), 30);
    EXPECT_FALSE(Bytes(hoja).contains(".TableRow2"));
    EXPECT_EQ(kit.getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false), kHead19 + QStringLiteral("<BODY>"));
    // Only the title may differ between two pages' heads, so the expected text is kHead19 with
    // that one word replaced.
    EXPECT_EQ(kit.getCabeceraHTML(QStringLiteral("BSC001RECIBOdetalle"), true),
              QString(kHead19).replace(QStringLiteral("BSC001CBTEdetalle"), QStringLiteral("BSC001RECIBOdetalle")));
}

// FC has a row in TA_COMPROBANTES and ZZ has none, so the pair covers both forms of the title
// line: "FACTURA - 000100000010 A" with the description, and "ZZ 000100000010 A" with the bare
// code and no dash.
TEST_F(Detalle, UnTipoConDescripcionYUnoSinEllaDanSusPaginas)
{
    EXPECT_EQ(Pagina(QStringLiteral("FC")), Esperado("detalle_fc.htm"));
    EXPECT_EQ(Pagina(QStringLiteral("ZZ")), Esperado("detalle_zz.htm"));
}

TEST_F(Detalle, LosTextosDeLaBaseSeEscapan)
{
    Empresa(QStringLiteral("A&B <S.A.>"));
    // The doubled apostrophe stores the code X'Y. The page shows "NOTA <B>" only if the lookup
    // also quotes that apostrophe properly; a lookup that found nothing would show the code
    // instead.
    base_->ejecuta(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, Descripcion) "
                                  "VALUES ('X''Y', 'VEXA', 1, 'NOTA <B>')"));
    const QByteArray pagina = Pagina(QStringLiteral("X'Y"));
    EXPECT_TRUE(pagina.contains("<I>A&amp;B &lt;S.A.&gt;</I>"));
    EXPECT_TRUE(pagina.contains("<U>NOTA &lt;B&gt; - 000100000010 A</U>"));
    // No row exists for this type, so the code itself is printed and needs the same escaping as a
    // description.
    const QByteArray sinDescripcion = Pagina(QStringLiteral("<Q>"));
    EXPECT_TRUE(sinDescripcion.contains("<U>&lt;Q&gt; 000100000010 A</U>"));
}

// Each answer to the error dialog leads to a different page: Ignore drops the company line and
// goes on, Retry writes it on the second attempt, and Abort leaves only the head.
TEST_F(Detalle, UnaFallaEnLaLineaDeLaEmpresaSeRespondeEnElDialogo)
{
    struct Caso {
        const char* nombre;
        int respuesta;
        int lineasEmpresa;
        bool terminaTrasLaCabecera;
    };
    const Caso casos[] = {
        {"ignorar", vb::vbIgnore, 0, false},
        {"reintentar", vb::vbRetry, 1, false},
        {"anular", vb::vbAbort, 0, true},
    };
    for (const Caso& c : casos) {
        // Forgets the dialogs of the previous round, so the count of one below belongs to this
        // answer alone.
        mensajes.reinicia();
        // The head reads today's date first, the company line next.
        int lecturas = 0;
        // Only the second reading fails. After Retry the third reading succeeds and the company
        // line appears once; had the failure been permanent, Retry would have met it again. The
        // counter belongs to one round, and the next round installs a new lambda before building
        // its page.
        fuentesPagina().hoy = [&] {
            if (++lecturas == 2)
                vb::Raise(5, QStringLiteral("falla de prueba"));
            return QDate(2024, 3, 5);
        };
        mensajes.responde(c.respuesta);
        // The page ends in a line end, so the split leaves an empty last element: the last real
        // line is at size() - 2, and a page holding just the head has two elements. Each line
        // keeps its '\r', which is why the end is tested with startsWith.
        const QList<QByteArray> lineas = Pagina(QStringLiteral("FC")).split('\n');
        EXPECT_EQ(mensajes.mensajes().size(), 1) << c.nombre;
        int empresa = 0;
        for (const QByteArray& l : lineas)
            empresa += l.contains("DISTRIBUIDORA DEL SUR S.A.") ? 1 : 0;
        EXPECT_EQ(empresa, c.lineasEmpresa) << c.nombre;
        if (c.terminaTrasLaCabecera) {
            EXPECT_EQ(lineas.size(), 2) << c.nombre;  // the head and its line end
        } else {
            EXPECT_TRUE(lineas.at(lineas.size() - 2).startsWith("</body></html>")) << c.nombre;
            // The title line comes after the failed one, so finding it shows that the build went
            // on.
            EXPECT_TRUE(lineas.join('\n').contains("<U>FACTURA - 000100000010 A</U>")) << c.nombre;
        }
    }
}

// Replaces each section with a recorder, so the test sees which sections run, in which order, and
// where their output falls in the page.
TEST_F(Detalle, LasSeccionesCorrenEnSuOrdenYBajoSusCondiciones)
{
    QStringList corridas;
    SeccionesDetalle& s = seccionesDetalle();
    // Makes a section that writes its own name to the page and then notes it in corridas. The name
    // is captured by value because the parameter ends when anota returns, before the section ever
    // runs.
    auto anota = [&](const char* nombre) {
        return [&corridas, nombre](ConstruccionDetalle& c) {
            c.rutina.paso([&] { c.pagina.Linea(QLatin1String(nombre)); });
            corridas << QLatin1String(nombre);
        };
    };
    s.cabecera = anota("cabecera");
    s.insumos = anota("insumos");
    s.tareas = anota("tareas");
    s.observaciones = anota("observaciones");
    s.mediosPago = anota("mediosPago");
    s.moneda = anota("moneda");
    s.totales = anota("totales");
    s.aplicados = anota("aplicados");
    s.aplicantes = anota("aplicantes");
    s.ordenTrabajo = anota("ordenTrabajo");
    s.informesRecepcion = anota("informesRecepcion");
    s.historial = anota("historial");
    s.unidadNegocio = anota("unidadNegocio");
    s.preparacionPedido = anota("preparacionPedido");
    s.enlaceAsiento = anota("enlaceAsiento");
    // Without a header query no section of the document runs.
    Pagina(QStringLiteral("np"));
    // These two do not depend on the header row. The lower-case "np" still selects
    // preparacionPedido, so the type is compared without regard to case.
    EXPECT_EQ(corridas, (QStringList{"preparacionPedido", "enlaceAsiento"}));

    bool hayFila = true;
    // Reads hayFila by reference, so the loop below can switch between one row and none without
    // installing the query again. An open result without rows is a different case from the missing
    // query tested above, and both must skip the document's sections.
    s.consultaCabecera = [&](ConstruccionDetalle& c) {
        c.rutina.paso([&] {
            QString sql = hayFila ? QStringLiteral("SELECT 1 AS X") : QStringLiteral("SELECT 1 AS X WHERE 1 = 0");
            gDB->AbrirRecordset(sql, c.FilaCabecera);
        });
    };
    const QStringList comunes{"cabecera", "insumos", "tareas", "observaciones"};
    const QStringList finales{"historial", "unidadNegocio"};
    struct Caso {
        const char* tc;
        bool fila;
        QStringList esperadas;
    };
    // Four sections depend on the type: mediosPago on CB, ordenTrabajo on PR, informesRecepcion on
    // RM and preparacionPedido on NP. The mixed spellings show that case does not matter. FC is
    // the plain case, and OC has no header row, so only the entry link runs.
    const Caso casos[] = {
        {"FC", true, comunes + QStringList{"moneda", "totales", "aplicados", "aplicantes"} + finales + QStringList{"enlaceAsiento"}},
        {"cb", true, comunes + QStringList{"mediosPago", "moneda", "totales", "aplicados", "aplicantes"} + finales + QStringList{"enlaceAsiento"}},
        {"pr", true, comunes + QStringList{"moneda", "totales", "aplicados", "aplicantes", "ordenTrabajo"} + finales + QStringList{"enlaceAsiento"}},
        {"Rm", true, comunes + QStringList{"moneda", "totales", "aplicados", "aplicantes", "informesRecepcion"} + finales + QStringList{"enlaceAsiento"}},
        {"NP", true, comunes + QStringList{"moneda", "totales", "aplicados", "aplicantes"} + finales + QStringList{"preparacionPedido", "enlaceAsiento"}},
        {"OC", false, QStringList{"enlaceAsiento"}},
    };
    for (const Caso& c : casos) {
        corridas.clear();
        hayFila = c.fila;
        const QList<QByteArray> lineas = Pagina(QLatin1String(c.tc)).split('\n');
        EXPECT_EQ(corridas, c.esperadas) << c.tc;
        // "</TABLE>" stands between the sections and the entry link.
        const int n = lineas.size();
        // Guards the at(n - 4) below, which would be out of range on a shorter page. The positions
        // count back from the empty element after the last line end: n - 2 is the closing line, n
        // - 3 the link and n - 4 the table's end.
        ASSERT_GE(n, 4) << c.tc;
        EXPECT_EQ(lineas.at(n - 4), QByteArray("</TABLE>\r")) << c.tc;
        EXPECT_EQ(lineas.at(n - 3), QByteArray("enlaceAsiento\r")) << c.tc;
        EXPECT_EQ(lineas.at(n - 2), QByteArray("</body></html>\r")) << c.tc;
    }
}

namespace {

// The window on the same database, with the signed-in user PEPE, whom every
// load of a page window checks again.
class VentanaDetalle : public Detalle {
protected:
    void SetUp() override
    {
        Detalle::SetUp();
        // The stored user and the two globals must carry the same name and password, or the check
        // at window load would not find the user it expects.
        base_->agregaUsuario(QStringLiteral("PEPE"), QStringLiteral("clave"));
        gUsuarioLogeado = QStringLiteral("PEPE");
        gPasswordUsuario = QStringLiteral("clave");
    }
    void TearDown() override
    {
        // Deletes the shared window and those let go by Ctrl+Break, while the database is still
        // there. topLevelWidgets returns a list of its own, so deleting during the loop does not
        // disturb the iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmConsCpteVtasDetalle*>(w))
                delete w;
        // Also finishes windows waiting on deleteLater, which would otherwise live on into the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The installed sender may refer to a local list of the test that has just ended.
        VentanaPagina::fijaEnvioMail(nullptr);
        Detalle::TearDown();
    }
    int FilasAcceso() { return base_->valor(QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO")).toInt(); }
    // Describes each button as key/tooltip/image in toolbar order, for example "SALIR/Salir/IMG6",
    // so one comparison covers the count, the order and the properties.
    static QStringList Botones(const FrmConsCpteVtasDetalle& v)
    {
        QStringList claves;
        for (const QAction* a : v.Toolbar1->actions())
            claves << a->property("Key").toString() + QLatin1Char('/') + a->toolTip() + QLatin1Char('/')
                    + a->property("Image").toString();
        return claves;
    }
};

} // namespace

TEST_F(VentanaDetalle, MostrarEscribeLaPaginaEnSuCarpetaYNoMuestraLaVentana)
{
    FrmConsCpteVtasDetalle* v = FrmConsCpteVtasDetalle::Compartida();
    v->Mostrar(QStringLiteral("fc"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);

    // The title keeps the type as the caller wrote it, "fc", while the page below shows FACTURA:
    // the lookup of the description ignores case.
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Detalle del Comprobante fc 000100000010A"));
    EXPECT_TRUE(v->isHidden());
    EXPECT_FALSE(v->EsSPNL);
    // The load checked the user again; the session's access row is not the
    // window's to write.
    EXPECT_EQ(FilasAcceso(), 0);
    // Kept to compare after the second Mostrar: a window holds on to one folder and rewrites its
    // page there. The value ends in a slash, since file names are appended to it directly.
    const QString carpeta = v->CarpetaTrabajo;
    EXPECT_TRUE(carpeta.startsWith(QDir(archivos::CarpetaTemporal()).absolutePath() + QLatin1Char('/')));
    EXPECT_EQ(v->RutaPagina, carpeta + QStringLiteral("FrmConsCpteVtasDetalle.htm"));
    EXPECT_TRUE(Bytes(v->RutaPagina).contains("<U>FACTURA - 000100000010 A</U>"));
    EXPECT_EQ(Bytes(carpeta + QStringLiteral("Style_DivaZERE.css")), Esperado("estilo_detalle.css"));
    EXPECT_EQ(v->PaginaPropia(), QUrl::fromLocalFile(v->RutaPagina));
    // The window stays on its own page: an outside address is refused, and the file it has just
    // written is accepted.
    EXPECT_FALSE(v->AceptaNavegacion(QUrl(QStringLiteral("https://example.org/"))));
    EXPECT_TRUE(v->AceptaNavegacion(QUrl::fromLocalFile(v->RutaPagina)));

    v->Mostrar(QStringLiteral("ZZ"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    EXPECT_EQ(FilasAcceso(), 0);
    EXPECT_EQ(v->CarpetaTrabajo, carpeta);
    EXPECT_TRUE(Bytes(v->RutaPagina).contains("<U>ZZ 000100000010 A</U>"));
}

TEST_F(VentanaDetalle, LaBarraTieneSusSieteBotonesYMailEntregaLaPagina)
{
    // Created while no mail sender is installed, so the button at index 4, MAIL, must be present
    // but disabled.
    FrmConsCpteVtasDetalle sinEnvio;
    EXPECT_EQ(Botones(sinEnvio),
              (QStringList{"BUSCAR_TEXTO/Buscar Texto/IMG1", "VISTA_PRELIMINAR/Vista Preliminar/IMG2",
                           "IMPRIMIR/Imprimir/IMG3", "IMPR_CFG/Configurar Impresora/IMG4",
                           "MAIL/Enviar Via Mail/IMG7", "CONSULTAR/Consultar/IMG5", "SALIR/Salir/IMG6"}));
    EXPECT_FALSE(sinEnvio.Toolbar1->actions().at(4)->isEnabled());

    QStringList envios;
    VentanaPagina::fijaEnvioMail([&](QString& cuenta, QString& archivo) { envios << cuenta + "|" + archivo; });
    // The sender is already installed when this second window is created, and its MAIL button is
    // enabled.
    FrmConsCpteVtasDetalle v;
    EXPECT_TRUE(v.Toolbar1->actions().at(4)->isEnabled());
    v.Mostrar(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true,
              QStringLiteral("P001"));
    // Keys arrive here in lower case although the buttons hold them in capitals. CONSULTAR must
    // not send anything, which the single entry in envios confirms.
    v.Toolbar1_ButtonClick(QStringLiteral("consultar"));
    v.Toolbar1_ButtonClick(QStringLiteral("mail"));
    // The part before the bar is the account, and it is empty even though Mostrar was given P001;
    // the part after it is the path of the page.
    EXPECT_EQ(envios, QStringList{QStringLiteral("|") + v.RutaPagina});
}

TEST_F(VentanaDetalle, SalirCierraYCtrlInterHaceQueElProximoVerAbraOtraVentana)
{
    InstalaDetalleComprobante();
    // A reference into the service table, valid until PruebaPaginas::TearDown resets that table.
    // Unlike a bare Mostrar, a call through it leaves the window visible.
    const auto& ver = serviciosPaginas().detalleComprobante;
    ver(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true, {});
    // A QPointer becomes null when its window is destroyed, so the test can ask whether the window
    // still lives without touching freed memory.
    QPointer<FrmConsCpteVtasDetalle> primera = FrmConsCpteVtasDetalle::CompartidaActual();
    ASSERT_TRUE(primera);
    EXPECT_TRUE(primera->isVisible());
    EXPECT_FALSE(primera->isModal());

    // Ctrl+Break hides it and lets it go; it stays alive.
    primera->Form_KeyDown(3, 0);
    // Delivers any pending deleteLater first; otherwise a window about to be deleted would still
    // look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(primera);
    EXPECT_TRUE(primera->isHidden());
    EXPECT_EQ(FrmConsCpteVtasDetalle::CompartidaActual(), nullptr);

    ver(QStringLiteral("ZZ"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true, {});
    QPointer<FrmConsCpteVtasDetalle> segunda = FrmConsCpteVtasDetalle::CompartidaActual();
    ASSERT_TRUE(segunda);
    EXPECT_NE(segunda.data(), primera.data());
    // Separate folders are what let the first page survive the second request, although both files
    // have the same name.
    EXPECT_NE(segunda->CarpetaTrabajo, primera->CarpetaTrabajo);
    EXPECT_TRUE(Bytes(primera->RutaPagina).contains("<U>FACTURA - 000100000010 A</U>"));
    EXPECT_TRUE(Bytes(segunda->RutaPagina).contains("<U>ZZ 000100000010 A</U>"));
    EXPECT_EQ(FilasAcceso(), 0);

    // SALIR closes and discards it.
    segunda->Toolbar1_ButtonClick(QStringLiteral("salir"));
    // The window may be discarded through deleteLater, so the pending deletions are delivered
    // before the pointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(segunda);
    EXPECT_EQ(FrmConsCpteVtasDetalle::CompartidaActual(), nullptr);
}

// A request that arrives while the same window is building must wait, or the two builds would mix
// in one page. The nested call returns at once, and its page is built after the current one ends.
TEST_F(VentanaDetalle, UnPedidoDuranteLaConstruccionCorreAlTerminarla)
{
    FrmConsCpteVtasDetalle* v = FrmConsCpteVtasDetalle::Compartida();
    // Loads the window and completes one build before the recorders exist, so neither leaves a
    // trace in pasos.
    v->Mostrar(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);

    QStringList pasos;
    // Both requests use type NP, in different case, because preparacionPedido runs just for that
    // type. It and enlaceAsiento mark two points of the same build, in that order.
    seccionesDetalle().preparacionPedido = [&](ConstruccionDetalle& c) { pasos << "empieza " + c.iTc; };
    seccionesDetalle().enlaceAsiento = [&](ConstruccionDetalle& c) { pasos << "termina " + c.iTc; };
    // Runs while the data layer lets events through during the first build.
    bool pedido = false;
    QTimer::singleShot(0, v, [&] {
        pedido = true;
        v->Mostrar(QStringLiteral("np"), QStringLiteral("0002"), QStringLiteral("00000020"), QStringLiteral("B"), true);
        pasos << "pedido vuelve";
    });
    v->Mostrar(QStringLiteral("NP"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);

    // Fails plainly if the timer never fired during the build, the one situation in which the
    // nested request would not have been tested.
    ASSERT_TRUE(pedido);
    EXPECT_EQ(pasos, (QStringList{"pedido vuelve", "empieza NP", "termina NP", "empieza np", "termina np"}));
    // Title and page both belong to the later request, which therefore ran before the outer
    // Mostrar returned.
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Detalle del Comprobante np 000200000020B"));
    EXPECT_TRUE(Bytes(v->RutaPagina).contains("<U>np 000200000020 B</U>"));
}

// Letters the page's code page (Windows-1252) lacks go as numeric character
// references: a browser's parser reads the page back with every letter as
// stored, the page's bytes and its head's encoding unchanged otherwise.
TEST_F(Detalle, LasLetrasQueElCodigoDePaginaNoTieneSeLeenComoSeGuardaron)
{
    // Mixes letters that Windows-1252 has (ñ, €, ó) with others it lacks (Ł, ź and the emoji). The
    // plain question mark must stay as it is, apart from any letter replaced by one.
    const QString guardado = QString::fromUtf8("ñ € Łódź \U0001F600 ?");
    Empresa(guardado);
    const QByteArray pagina = Pagina(QStringLiteral("FC"));
    EXPECT_TRUE(pagina.contains("Charset = iso - 8859 - 1"));
    // Ł is U+0141, decimal 321, ź is U+017A, 378, and the emoji U+1F600, 128512. The literal is
    // split after \xf3 because the following d is a hexadecimal digit and would become part of the
    // escape.
    EXPECT_TRUE(pagina.contains("<I>\xf1 \x80 &#321;\xf3" "d&#378; &#128512; ?</I>")) << pagina.toStdString();
    // Collects the text inside each <I> element with references resolved. It decodes as cp1252, as
    // browsers do for pages labelled iso-8859-1, so byte 0x80 reads as the euro sign.
    static const char* guion = R"PY(
import sys, json, html.parser
class Lector(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.cursivas, self.dentro = [], False
    def handle_starttag(self, etiqueta, atributos):
        if etiqueta == 'i':
            self.cursivas.append('')
            self.dentro = True
    def handle_endtag(self, etiqueta):
        if etiqueta == 'i':
            self.dentro = False
    def handle_data(self, datos):
        if self.dentro:
            self.cursivas[-1] += datos
l = Lector()
l.feed(sys.stdin.buffer.read().decode('cp1252'))
l.close()
print(json.dumps(l.cursivas))
)PY";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion)});
    p.write(pagina);
    // The script reads its input to the end, so without closing the channel it would wait until
    // the 30 seconds ran out.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonArray cursivas = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    // Guards the index below; the company name is the first italic text of the page.
    ASSERT_FALSE(cursivas.isEmpty());
    EXPECT_EQ(cursivas[0].toString(), guardado);
}
