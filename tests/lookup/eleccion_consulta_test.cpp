/*
 * Checks what the lookup window gives back after the operator accepts, marks, cancels or types,
 * and how the calls built on it behave. The form cases set options on the global form
 * gLib_FrmCons3, load a query with Carga, choose or mark rows or send keys, then read
 * ValorDevuelto, Valores and Cantidades. Cases that go through gConsulta or ConsultaTabla set the
 * alMostrar hook first, because it plays the operator's part while the window is up. Scripted
 * answers in mensajes also have to be queued before the key or click that asks for them.
 */
#include "entorno_consulta.h"

#include "lookup/def_qconsulta.h"
#include "startup/navegador.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeView>

namespace {

// Records the programs the launcher would start.
class ArrancadorAnotador : public Arrancador {
public:
    // Reports success without starting a process, so the caller goes on as after a real launch.
    // Only the file name is kept, which lets the tests compare programs without knowing the
    // folder, and the arguments are joined with blanks so that a test can search them as one text.
    bool Inicia(const QString& programa, const QStringList& dados, qint64* pid) override
    {
        programas.append(QFileInfo(programa).fileName());
        argumentos.append(dados.join(QLatin1Char(' ')));
        // The pid is an optional output, so a null pointer has to be accepted.
        if (pid)
            *pid = 77;
        return true;
    }
    bool AbreURL(const QString&) override { return false; }

    QStringList programas;
    QStringList argumentos;
};

// Adds to the base fixture an order table for the quantity cases and a way to send keys as Qt
// would deliver them.
class EleccionConsulta : public PruebaConsulta {
protected:
    // An order with a quantity column: codes A to D.
    Lib_FrmCons3& CargaPedido(bool casillas)
    {
        // Quantities are stored as text, with a decimal comma in "2,50", so the tests cover
        // reading them as well as writing them back.
        base_->ejecuta(QStringLiteral("CREATE TABLE T_PEDIDO (Codigo varchar(4), Descripcion varchar(40), Cantidad varchar(20))"));
        const char* filas[][3] = {{"A", "UNO", "2"}, {"B", "DOS", "2,50"}, {"C", "TRES", "1"}, {"D", "CUATRO", "0"}};
        for (const auto& f : filas)
            base_->ejecuta(QStringLiteral("INSERT INTO T_PEDIDO VALUES ('%1', '%2', '%3')")
                               .arg(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]), QString::fromLatin1(f[2])));
        Lib_FrmCons3& w = *gLib_FrmCons3;
        // The options go onto the global form before Carga runs, as the load is what builds the
        // list they apply to.
        w.UsaCantidades = true;
        w.CheckBoxes = casillas;
        w.CampoDevuelto = QStringLiteral("Codigo");
        // The alias gives the column the name "**Cantidad", by which the quantity tests find it.
        // Ordering by Codigo fixes A to D as rows 1 to 4, and the tests rely on those numbers.
        return Carga(QStringLiteral("SELECT Codigo, Descripcion, Cantidad AS [**Cantidad] FROM T_PEDIDO ORDER BY Codigo"));
    }
    // Sends the key synchronously: the handlers have run when this returns, so a test can check
    // the result on its next line. The event can live on the stack because sendEvent does not take
    // ownership of it.
    static void Tecla(QObject* destino, Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier,
                      const QString& texto = {})
    {
        QKeyEvent evento(QEvent::KeyPress, tecla, modificadores, texto);
        QCoreApplication::sendEvent(destino, &evento);
    }
};

TEST_F(EleccionConsulta, AceptarDevuelveLasColumnasPedidas)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.CampoDevuelto = QStringLiteral("IdArticulo");
    // The middle name is deliberately not a column of the query, to show what is handed back for
    // it.
    w.CmpsDevueltos = vb::NuevaColeccion();
    for (const char* n : {"IdArticulo", "NoEsColumna", "Descripcion"})
        w.CmpsDevueltos->Add(QString::fromLatin1(n));
    Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS ORDER BY IdArticulo"));
    w.show();
    w.SeleccionaFila(2);
    w.CmdAceptar_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ValorDevuelto.toString(), "1002");
    // Three names asked for give three values, so positions in Valores match those in
    // CmpsDevueltos even when a name is unknown. The unknown one at position 2 comes back as the
    // row's id, 1002, rather than being skipped.
    ASSERT_EQ(w.Valores->Count(), 3);
    EXPECT_EQ(w.Valores->Item(1).toString(), "1002");
    EXPECT_EQ(w.Valores->Item(2).toString(), "1002");
    EXPECT_EQ(w.Valores->Item(3).toString(), "YERBA MATE 1 KG");
    // No quantity column: no quantities.
    EXPECT_EQ(w.Cantidades->Count(), 0);
}

TEST_F(EleccionConsulta, SinCampoDevueltoValeElUltimoPedido)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.CmpsDevueltos = vb::NuevaColeccion();
    w.CmpsDevueltos->Add(QStringLiteral("Descripcion"));
    Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS ORDER BY IdArticulo"));
    // No row is selected by hand here. The first article's description coming back shows that a
    // loaded list already has row 1 chosen, and that the requested column fills ValorDevuelto when
    // CampoDevuelto is not set.
    w.CmdAceptar_Click();
    EXPECT_EQ(w.ValorDevuelto.toString(), "ACEITE GIRASOL 1.5 L");
}

TEST_F(EleccionConsulta, AceptarSinFilaElegidaNoDevuelveNada)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.CampoDevuelto = QStringLiteral("IdArticulo");
    Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS"));
    w.show();
    // Row 0 means no selection. It has to be set explicitly because loading leaves a row chosen.
    w.SeleccionaFila(0);
    w.CmdAceptar_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ValorDevuelto.toString(), "");
    // Accepting with nothing chosen leaves an empty collection, while cancelling leaves none at
    // all; callers can tell the two apart.
    EXPECT_EQ(w.Valores->Count(), 0);
}

TEST_F(EleccionConsulta, ConMarcasDevuelveCadaFilaMarcada)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.CheckBoxes = true;
    // A marker value: finding it unchanged at the end proves that accepting with marks reports
    // through Valores and leaves ValorDevuelto alone.
    w.ValorDevuelto = QStringLiteral("antes");
    Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS ORDER BY IdArticulo"));
    w.Lista->Marca(2, true);
    w.Lista->Marca(4, true);
    w.CmdAceptar_Click();
    // CampoDevuelto was never set, so it has taken the name of the query's first column, and that
    // column supplies the values below.
    EXPECT_EQ(w.CampoDevuelto, "IdArticulo");
    ASSERT_EQ(w.Valores->Count(), 2);
    EXPECT_EQ(w.Valores->Item(1).toString(), "1002");
    EXPECT_EQ(w.Valores->Item(2).toString(), "3001");
    EXPECT_EQ(w.ValorDevuelto.toString(), "antes");
}

TEST_F(EleccionConsulta, MarcarInvierteLasMarcas)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.CheckBoxes = true;
    Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS ORDER BY IdArticulo"));
    w.Lista->Marca(1, true);
    // Each row's mark is flipped, not just set: with row 1 marked, the first click leaves rows 2
    // to 4 marked, and the second brings back row 1 alone.
    w.CmdTodos_Click();
    EXPECT_EQ((QList<bool>{w.Lista->Marcada(1), w.Lista->Marcada(2), w.Lista->Marcada(3), w.Lista->Marcada(4)}),
              (QList<bool>{false, true, true, true}));
    w.CmdTodos_Click();
    EXPECT_EQ((QList<bool>{w.Lista->Marcada(1), w.Lista->Marcada(2), w.Lista->Marcada(3), w.Lista->Marcada(4)}),
              (QList<bool>{true, false, false, false}));
}

TEST_F(EleccionConsulta, CancelarNoDevuelveNada)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    w.CmpsDevueltos = vb::NuevaColeccion();
    Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS"));
    w.show();
    // Set after loading, so that the empty text expected below can only come from the cancel.
    w.ValorDevuelto = QStringLiteral("X");
    Tecla(w.ListView1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ValorDevuelto.toString(), "");
    // Cancelling drops both collections instead of emptying them, so code that reads Valores has
    // to test it first.
    EXPECT_FALSE(w.Valores);
    EXPECT_FALSE(w.CmpsDevueltos);
}

TEST_F(EleccionConsulta, ElServicioDevuelveLaEleccionYNadaTrasCancelar)
{
    // The field asked for is the second column of the query, so D001 coming back shows that it is
    // found by name and not by position.
    gConsulta->CampoDevuelto = QStringLiteral("CODIGO");
    gConsulta->CmpsDevueltos->Add(QStringLiteral("RAZON_SOCIAL"));
    // Runs while ConsultaSearch has the window up: it loads the list, picks a row and presses
    // Return, which accepts like the button. By the time ConsultaSearch returns, the answer has
    // been copied to gConsulta.
    alMostrar = [](Lib_FrmCons3& w) {
        w.Carga();
        w.SeleccionaFila(4);
        Tecla(w.ListView1, Qt::Key_Return);
    };
    gConsulta->ConsultaSearch(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES"), gConsulta->CmpsDevueltos);
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "D001");
    ASSERT_TRUE(gConsulta->Valores);
    EXPECT_EQ(gConsulta->Valores->Item(1).toString(), "DESPENSA O'HIGGINS");

    // The service still holds D001 and its values from the first search. Cancelling the second
    // must clear them, or a caller would take the old choice for a new one.
    alMostrar = [](Lib_FrmCons3& w) { w.CmdCancelar_Click(); };
    gConsulta->ConsultaSearch(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES"));
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "");
    EXPECT_FALSE(gConsulta->Valores);
}

TEST_F(EleccionConsulta, LasCantidadesSeSumanRestanYTeclean)
{
    Lib_FrmCons3& w = CargaPedido(true);
    const int k = w.IndiceColumna(QStringLiteral("**Cantidad"));
    // Columns count from 1, as rows do, so the third column of the query is 3.
    ASSERT_EQ(k, 3);
    w.SeleccionaFila(1);
    // Insert adds one and marks the row: "2" becomes "3,0". The direct calls with 45 and 46 below
    // take the same paths as the Insert and Delete keys, without building a Qt event.
    Tecla(w.ListView1, Qt::Key_Insert);
    EXPECT_EQ(w.Lista->Texto(1, k), "3,0");
    EXPECT_TRUE(w.Lista->Marcada(1));
    w.ListView1_KeyDown(45, 0);
    EXPECT_EQ(w.Lista->Texto(1, k), "4,0");
    w.SeleccionaFila(2);
    w.ListView1_KeyDown(45, 0);
    // The fraction survives the step: "2,50" plus one is written "3,5". Stepping writes one
    // decimal, while a typed quantity gets two.
    EXPECT_EQ(w.Lista->Texto(2, k), "3,5");
    w.SeleccionaFila(3);
    // Marked beforehand so that the unmarking below is visible. Delete takes one from "1", and
    // reaching zero writes "0.00" and removes the mark.
    w.Lista->Marca(3, true);
    Tecla(w.ListView1, Qt::Key_Delete);
    EXPECT_EQ(w.Lista->Texto(3, k), "0.00");
    EXPECT_FALSE(w.Lista->Marcada(3));
    // Read back with the separator it was written with.
    w.ListView1_KeyDown(45, 0);
    EXPECT_EQ(w.Lista->Texto(3, k), "1,0");
    w.ListView1_KeyDown(46, 0);
    EXPECT_EQ(w.Lista->Texto(3, k), "0.00");
    w.SeleccionaFila(4);
    // Queued first because the input box opens inside the key handler, before Tecla returns.
    mensajes.respondeEntrada(QStringLiteral("5"));
    // With Shift, Insert asks for the quantity and puts the answer in place of the old one,
    // instead of adding one.
    Tecla(w.ListView1, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(mensajes.dialogos().size(), 1);
    EXPECT_TRUE(mensajes.dialogos().at(0).contains(QStringLiteral("Ingrese la Cantidad del Articulo...")));
    EXPECT_EQ(w.Lista->Texto(4, k), "5,00");
    EXPECT_TRUE(w.Lista->Marcada(4));

    w.CmdAceptar_Click();
    // Row C ended at zero and unmarked, so it is left out. Valores and Cantidades run in parallel:
    // A with 4, B with 3.5 and D with 5.
    ASSERT_EQ(w.Valores->Count(), 3);
    EXPECT_EQ(w.Valores->Item(1).toString(), "A");
    EXPECT_EQ(w.Valores->Item(2).toString(), "B");
    EXPECT_EQ(w.Valores->Item(3).toString(), "D");
    ASSERT_EQ(w.Cantidades->Count(), 3);
    EXPECT_DOUBLE_EQ(w.Cantidades->Item(1).toDouble(), 4);
    EXPECT_DOUBLE_EQ(w.Cantidades->Item(2).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(w.Cantidades->Item(3).toDouble(), 5);
}

TEST_F(EleccionConsulta, UnaCantidadTecleadaQueNoEsNumeroQuedaEnCero)
{
    Lib_FrmCons3& w = CargaPedido(false);
    w.SeleccionaFila(2);
    mensajes.respondeEntrada(QStringLiteral("abc"));
    // The second argument carries the Shift state: 1 opens the input box, as Shift+Insert does,
    // and 0 steps by one.
    w.ListView1_KeyDown(45, 1);
    EXPECT_EQ(w.Lista->Texto(2, 3), "0.00");
    EXPECT_TRUE(w.Lista->Marcada(2) || !w.CheckBoxes);
    // The single choice returns the selected row's quantity.
    w.SeleccionaFila(1);
    // Without check boxes the selection alone decides. Row 2 was edited to zero, yet accepting on
    // row 1 gives back A with its untouched quantity "2".
    w.CmdAceptar_Click();
    EXPECT_EQ(w.ValorDevuelto.toString(), "A");
    ASSERT_EQ(w.Cantidades->Count(), 1);
    EXPECT_DOUBLE_EQ(w.Cantidades->Item(1).toDouble(), 2);
}

// The typed quantity is read as every typed quantity is: what is not a
// number there ("1.5", grouping, exponent, signs) is written as zero, never
// as 15 or 1000.
TEST_F(EleccionConsulta, LaCantidadTecleadaSeLeeComoEnTodaCaja)
{
    // Pairs each answer with the cell text it must produce. Outer blanks are dropped and a comma
    // marks the decimals, so "1210,5" gives "1210,50", while a point, an inner blank or a currency
    // sign gives "0.00".
    const struct {
        const char* respuesta;
        const char* celda;
    } casos[] = {
        {"1,5", "1,50"},    {" 12 ", "12,00"},   {"1210,5", "1210,50"}, {"1.5", "0.00"}, {"1.210,50", "0.00"},
        {"1210.50", "0.00"}, {"1e2", "0.00"}, {"$5", "0.00"},         {"+5", "0.00"}, {"(5)", "0.00"},
        {"1 210", "0.00"},
    };
    Lib_FrmCons3& w = CargaPedido(true);
    const int k = w.IndiceColumna(QStringLiteral("**Cantidad"));
    w.SeleccionaFila(4);
    for (const auto& c : casos) {
        // Every case fails on the same line, so the trace names the answer being tried.
        SCOPED_TRACE(c.respuesta);
        mensajes.respondeEntrada(QString::fromLatin1(c.respuesta));
        // The same row serves all cases, as each answer replaces the one before: after "1,50", the
        // answer " 12 " gives "12,00" and not a sum.
        w.ListView1_KeyDown(45, 1);
        EXPECT_EQ(w.Lista->Texto(4, k), QString::fromLatin1(c.celda));
    }
    // Answered "1,5", the row hands back 1,5.
    mensajes.respondeEntrada(QStringLiteral("1,5"));
    w.ListView1_KeyDown(45, 1);
    w.CmdAceptar_Click();
    ASSERT_EQ(w.Valores->Count(), w.Cantidades->Count());
    // Starts at a value no case expects, so the check fails if row D is missing from the result.
    double devuelta = -1;
    // D is looked up by its code, not by a fixed position, since the position depends on which
    // other rows are handed back. The collections count from 1.
    for (long i = 1; i <= w.Valores->Count(); ++i)
        if (w.Valores->Item(i).toString() == QStringLiteral("D"))
            devuelta = w.Cantidades->Item(i).toDouble();
    EXPECT_DOUBLE_EQ(devuelta, 1.5);
}

TEST_F(EleccionConsulta, SinColumnaDeCantidadLaTeclaInformaElError)
{
    Lib_FrmCons3& w = *gLib_FrmCons3;
    // Quantities are switched on, but the query has no "**" column for the key to change.
    w.UsaCantidades = true;
    Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS"));
    // The error box is announced beforehand and answered with Abort, so the handler can finish.
    // Its title carries the name of the handler that failed.
    mensajes.esperaMensajes(1, vb::vbAbort);
    w.ListView1_KeyDown(45, 0);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes().at(0).titulo.contains(QStringLiteral("ListView1_KeyDown")));
}

TEST_F(EleccionConsulta, LoQueSeTecleaEnLaListaVaALaCajaActiva)
{
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL"));
    // Makes box 1 the active one by calling the handler directly, so the test does not depend on
    // real window focus. Keys sent to the list then end up in that box.
    w.CmbSearch_GotFocus(1);
    Tecla(w.ListView1, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    Tecla(w.ListView1, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    // The keypad's digits type digits.
    EXPECT_TRUE(w.ListView1_KeyDown(97, 0, QStringLiteral("1")));
    EXPECT_EQ(w.CmbSearch.at(1)->currentText(), "d01");
    // "d0" found D001; no code begins with "d01".
    EXPECT_EQ(w.FilaSeleccionada(), 0);
    EXPECT_TRUE(w.SinCoincidencias());
    // A key outside the table does nothing.
    EXPECT_FALSE(w.ListView1_KeyDown(37, 0));
}

TEST_F(EleccionConsulta, F12InformaUnFaltanteDeStock)
{
    gUsuarioLogeado = QStringLiteral("ADMIN");
    // Puts an apostrophe in the description. It must appear unchanged in the question and be
    // stored unchanged, which fails if the insert does not escape it.
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'ACEITE O''HIGGINS' WHERE IdArticulo = '1001'"));
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM VT_MA_ARTICULOS ORDER BY IdArticulo"));
    ASSERT_TRUE(w.EsConsultaArticulos());
    w.SeleccionaFila(1);
    // The first answer is No, so the count below proves that nothing is written until the operator
    // agrees.
    mensajes.responde(vb::vbNo);
    Tecla(w.ListView1, Qt::Key_F12);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().at(0).texto, "Desea informar el articulo 1001 ACEITE O'HIGGINS\r\ncomo un faltante de stock?");
    // 36 is the question icon (32) plus the Yes and No buttons (4).
    EXPECT_EQ(mensajes.mensajes().at(0).estilo, 36);
    EXPECT_EQ(mensajes.mensajes().at(0).titulo, "Atención!");
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES")).toLong(), 0);

    mensajes.responde(vb::vbYes);
    // 123 is the code of F12. True means that the form used the key; the refusals at the end
    // return false.
    EXPECT_TRUE(w.Form_KeyDown(123, 0));
    const QStringList filas = base_->filas(QStringLiteral("SELECT IdArticulo, Descripcion, Usuario FROM V_MV_FALTANTES"));
    EXPECT_EQ(filas, (QStringList{"1001\tACEITE O'HIGGINS\tADMIN"}));
    // The time is read apart from the other columns because it cannot be compared exactly. It must
    // parse in this format and lie within two minutes of now, which leaves room for a slow run.
    const QDateTime cuando =
        QDateTime::fromString(base_->filas(QStringLiteral("SELECT FechaHora FROM V_MV_FALTANTES")).value(0),
                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(cuando.isValid());
    EXPECT_LT(std::abs(cuando.secsTo(QDateTime::currentDateTime())), 120);

    // No row chosen, or not an article lookup: F12 is left alone.
    w.SeleccionaFila(0);
    EXPECT_FALSE(w.Form_KeyDown(123, 0));
    // Releases the form so that the next query starts on a fresh one. From here on w must not be
    // used; v is the reference Carga returns.
    gLib_FrmCons3.Libera();
    Lib_FrmCons3& v = Carga(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES"));
    EXPECT_FALSE(v.Form_KeyDown(123, 0));
}

// Swaps the program launcher for one that records, and creates the programs it is expected to
// find.
class NuevoConsulta : public EleccionConsulta {
protected:
    void SetUp() override
    {
        EleccionConsulta::SetUp();
        // Keeps the former launcher, because the replacement is global and belongs to this fixture
        // alone.
        anterior_ = EstableceArrancador(&anotador);
        for (const char* p : {"CLIENTES", "TABLAS"}) {
            // An empty file with execute permission is enough for the program to be found.
            // ARTICULOS is left out on purpose: the missing module test depends on its absence.
            QFile f(QDir(archivos::CarpetaPrograma()).filePath(QString::fromLatin1(p)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    void TearDown() override
    {
        for (const char* p : {"CLIENTES", "TABLAS"})
            QFile::remove(QDir(archivos::CarpetaPrograma()).filePath(QString::fromLatin1(p)));
        // The former launcher goes back before the fixture is destroyed; otherwise the global
        // pointer would refer to a dead anotador.
        EstableceArrancador(anterior_);
        EleccionConsulta::TearDown();
    }

    ArrancadorAnotador anotador;

private:
    Arrancador* anterior_ = nullptr;
};

TEST_F(NuevoConsulta, NuevoAbreElModuloDeLaTabla)
{
    // Suppliers and customers share one program and differ by the parameter, 0 or 1, while the
    // deposit table opens TABLAS with its own name as parameter. The second query also shows that
    // lower case and a trailing "with(nolock)" do not hide the table's name.
    const struct {
        const char* sql;
        const char* programa;
        const char* parametro;
    } casos[] = {{"SELECT RAZON_SOCIAL, CODIGO FROM VT_PROVEEDORES", "CLIENTES", "@ParametroAdicional=0;"},
                 {"SELECT RAZON_SOCIAL, CODIGO FROM vt_clientes with(nolock)", "CLIENTES", "@ParametroAdicional=1;"},
                 {"SELECT Descripcion, IdDeposito FROM V_TA_DEPOSITO", "TABLAS", "@ParametroAdicional=V_TA_DEPOSITO;"}};
    for (const auto& c : casos) {
        Lib_FrmCons3& w = Carga(QString::fromLatin1(c.sql));
        w.CmdNuevo_Click();
        // Stops here if nothing was launched, since last() needs a list that is not empty. The
        // lists grow from case to case, so the latest entry belongs to this one.
        ASSERT_FALSE(anotador.programas.isEmpty()) << c.sql;
        EXPECT_EQ(anotador.programas.last(), QString::fromLatin1(c.programa));
        EXPECT_TRUE(anotador.argumentos.last().contains(QString::fromLatin1(c.parametro))) << anotador.argumentos.last().toStdString();
        gLib_FrmCons3.Libera();
    }
}

TEST_F(NuevoConsulta, UnModuloQueNoEstaLoDiceElLanzador)
{
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM VT_MA_ARTICULOS"));
    // The message is expected before the click because it is raised during it. The recorder stays
    // empty, which shows that the check for the file comes before any launch.
    mensajes.esperaMensajes(1);
    w.CmdNuevo_Click();
    EXPECT_TRUE(anotador.programas.isEmpty());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    // The missing program is named once.
    EXPECT_TRUE(mensajes.mensajes().at(0).texto.startsWith(QStringLiteral("No se encuentra el programa ")));
    EXPECT_TRUE(mensajes.mensajes().at(0).texto.contains(QStringLiteral("ARTICULOS")));
    EXPECT_EQ(mensajes.mensajes().at(0).titulo, QStringLiteral("Atencion"));
}

// One table name and the column names ConsultaTabla must leave in its three in-out arguments.
struct CasoTabla {
    const char* tabla;
    const char* descripcion;
    const char* clave;
    const char* extra;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of CasoTabla. Without
// it a failure would print the struct's raw bytes.
void PrintTo(const CasoTabla& c, std::ostream* os) { *os << c.tabla; }

// Derives straight from the GoogleTest class, as these cases only resolve names and need neither
// the database nor the window.
class ConsultaPorTabla : public ::testing::TestWithParam<CasoTabla> {};

TEST_P(ConsultaPorTabla, LasColumnasDeLaTabla)
{
    const CasoTabla& c = GetParam();
    // The arguments start with marker letters, so a result tells a name left alone ("d", "c", "e")
    // from one that was set or emptied. The final false asks for the column names without opening
    // a list.
    QString descripcion = QStringLiteral("d");
    QString clave = QStringLiteral("c");
    QString extra = QStringLiteral("e");
    ConsultaTabla(QString::fromLatin1(c.tabla), descripcion, clave, extra, false);
    EXPECT_EQ(descripcion, QString::fromLatin1(c.descripcion));
    EXPECT_EQ(clave, QString::fromLatin1(c.clave));
    EXPECT_EQ(extra, QString::fromLatin1(c.extra));
}

// The names vary in case and one has brackets, to show that neither stops a rule from matching.
// The last four tables match no rule and expect the marker letters back.
INSTANTIATE_TEST_SUITE_P(
    Tablas, ConsultaPorTabla,
    ::testing::Values(CasoTabla{"v_ta_deposito", "DESCRIPCION", "IDdeposito", ""},
                      CasoTabla{"V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
                      CasoTabla{"V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
                      CasoTabla{"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
                      CasoTabla{"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
                      CasoTabla{"V_TA_Cpte", "Descripcion", "CODIGO", ""},
                      CasoTabla{"V_TA_RETENCIONES", "Descripcion", "IdRetencion", ""},
                      CasoTabla{"P_TA_Grupos", "Descripcion", "IDGrupo", ""},
                      CasoTabla{"P_TA_Areas", "Descripcion", "IDAreas", ""},
                      CasoTabla{"P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
                      CasoTabla{"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
                      CasoTabla{"P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
                      CasoTabla{"P_SINDICATOS", "Descripcion", "IdSindicato", ""},
                      CasoTabla{"TA_Rubros", "DESCRIPCION", "IDRubro", ""},
                      CasoTabla{"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
                      CasoTabla{"P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
                      CasoTabla{"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
                      CasoTabla{"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
                      CasoTabla{"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
                      CasoTabla{"MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
                      CasoTabla{"MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
                      CasoTabla{"MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
                      CasoTabla{"MA_VEHICULOS", "PATENTE", "PATENTE", "MODELO"},
                      CasoTabla{"MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
                      CasoTabla{"V_MV_REPARTO", "IDCOMPLEMENTO", "IDREPARTO", "FECHA"},
                      CasoTabla{"TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
                      CasoTabla{"V_MA_PRECIOSCAB", "NOMBRE", "IDLISTA", ""},
                      CasoTabla{"TA_ZONAS", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
                      CasoTabla{"MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social"},
                      CasoTabla{"ma_cliEntes", "Razon_Social", "Codigo", "Codigo_sucursal"},
                      CasoTabla{"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
                      CasoTabla{"MA_CUENTASSUC", "Descripcion", "Codigo", "Descripcion"},
                      CasoTabla{"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
                      CasoTabla{"[MA_CAMPOS]", "nombre", "Codigo", "nombre"},
                      CasoTabla{"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
                      CasoTabla{"VT_CLIENTES", "d", "c", "e"},
                      CasoTabla{"v_ta_Unegocio", "d", "c", "e"},
                      CasoTabla{"[MA OTRA]", "d", "c", "e"},
                      CasoTabla{"MV_VIAJES", "d", "c", "e"}),
    [](const auto& caso) {
        // Test names may hold only letters, digits and underscores, so "[MA OTRA]" becomes
        // "_MA_OTRA_". The cast is needed because isalnum is undefined for negative char values.
        std::string n;
        for (const char ch : std::string(caso.param.tabla))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST_F(EleccionConsulta, ConsultaTablaDevuelveLaClaveElegida)
{
    alMostrar = [](Lib_FrmCons3& w) {
        w.Carga();
        // Compared exactly, including the two blanks at the end that remain when no filter is
        // given.
        EXPECT_EQ(w.sql, "select DESCRIPCION,IDDeposito from V_TA_Deposito  ");
        EXPECT_EQ(w.CampoDevuelto, "IDDeposito");
        w.SeleccionaFila(1);
        w.CmdAceptar_Click();
    };
    QString descripcion;
    QString clave;
    QString extra;
    ConsultaTabla(QStringLiteral("V_TA_Deposito"), descripcion, clave, extra, true);
    // The code as stored, blanks and all.
    EXPECT_EQ(clave, base_->valor(QStringLiteral("SELECT TOP 1 IdDeposito FROM V_TA_DEPOSITO ORDER BY Descripcion")).toString());
    EXPECT_EQ(clave.trimmed(), "1");
    // The arguments come back with different kinds of content: clave holds the chosen row's code,
    // but descripcion holds the column's name, not the row's text.
    EXPECT_EQ(descripcion, "DESCRIPCION");

    alMostrar = [](Lib_FrmCons3& w) { w.CmdCancelar_Click(); };
    // clave still holds the code from the first call, so the empty text below shows that
    // cancelling clears it. This call also passes a filter.
    ConsultaTabla(QStringLiteral("V_TA_Deposito"), descripcion, clave, extra, true, QStringLiteral(" WHERE 1 = 1"));
    EXPECT_EQ(clave, "");
    // The counter runs over the whole test: one window for each of the two calls.
    EXPECT_EQ(ventanas, 2);
}

// A table, the statement expected for it and the columns it should use. crea and filas stay null
// for tables that the test database already has.
struct CasoTablaSinReglas {
    const char* tabla;
    const char* sentencia;
    const char* clave;
    const char* descripcion;
    // The test's own table, when the demo has none of its kind, and its rows.
    const char* crea = nullptr;
    // May hold several statements separated by line breaks; they are run in one call.
    const char* filas = nullptr;
    const char* nombre = nullptr;  // of the case, when the table's is no name
};

// The parameter comes in through WithParamInterface because the fixture already derives from the
// GoogleTest class; TestWithParam would bring in that base a second time.
class ConsultaTablaSinReglas : public EleccionConsulta, public ::testing::WithParamInterface<CasoTablaSinReglas> {};

// A table no name rule covers lists its description and code columns as the
// database has them, and gives back the chosen row's code.
TEST_P(ConsultaTablaSinReglas, ListaDescripcionYCodigoDeLaTabla)
{
    const CasoTablaSinReglas c = GetParam();
    const QString tabla = QString::fromLatin1(c.tabla);
    if (c.crea) {
        base_->ejecuta(QString::fromLatin1(c.crea));
        base_->ejecuta(QString::fromLatin1(c.filas));
    }
    QString sentencia;
    QString devuelto;
    // Captures by reference, so the call to ConsultaTabla must happen while these locals are
    // alive. The statement and the field are copied out here, while the form is still up.
    alMostrar = [&](Lib_FrmCons3& w) {
        w.Carga();
        sentencia = w.sql;
        devuelto = w.CampoDevuelto;
        w.SeleccionaFila(1);
        w.CmdAceptar_Click();
    };
    QString descripcion, clave, extra;
    // The message list outlives single calls, so the check compares its size before and after
    // instead of expecting it to be empty.
    const qsizetype antes = MensajesGuionados::instancia().mensajes().size();
    ConsultaTabla(tabla, descripcion, clave, extra, true);
    EXPECT_EQ(ventanas, 1);
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), antes);
    EXPECT_EQ(sentencia, QString::fromLatin1(c.sentencia));
    EXPECT_EQ(devuelto, QString::fromLatin1(c.clave));
    // The first row by description, read straight from the table.
    EXPECT_EQ(clave, base_->valor(QStringLiteral("SELECT TOP 1 %1 FROM %2 ORDER BY %3, %1")
                                      .arg(QString::fromLatin1(c.clave), tabla, QString::fromLatin1(c.descripcion)))
                         .toString());
    // Guards the comparison above, which would also pass if both sides were empty.
    EXPECT_FALSE(clave.trimmed().isEmpty());
    // Columns of a name no rule covers stay as the caller gave them.
    EXPECT_EQ(descripcion, QString());
}

// The statements show the columns in the case the database has them and the table as the caller
// wrote it, brackets included. The bracketed case carries its own name because brackets are not
// allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Tablas, ConsultaTablaSinReglas,
    ::testing::Values(CasoTablaSinReglas{"VT_TA_CPTE", "select DESCRIPCION,CODIGO from VT_TA_CPTE  ", "CODIGO", "DESCRIPCION"},
                      CasoTablaSinReglas{"VT_CLIENTES", "select RAZON_SOCIAL,CODIGO from VT_CLIENTES  ", "CODIGO", "RAZON_SOCIAL"},
                      CasoTablaSinReglas{"vt_proveedores", "select RAZON_SOCIAL,Codigo from vt_proveedores  ", "Codigo", "RAZON_SOCIAL"},
                      CasoTablaSinReglas{"v_ta_familias", "select Descripcion,IdFamilia from v_ta_familias  ", "IdFamilia", "Descripcion"},
                      // An "ID" numbers the rows; the code is the column after it.
                      CasoTablaSinReglas{"T_CLAVES", "select NOMBRE,CLAVE from T_CLAVES  ", "CLAVE", "NOMBRE",
                                         "CREATE TABLE T_CLAVES (ID int NOT NULL, CLAVE varchar(10) NULL, NOMBRE varchar(40) NULL)",
                                         "INSERT INTO T_CLAVES VALUES (7, 'K2', 'BETA')\nINSERT INTO T_CLAVES VALUES (9, 'K1', 'ALFA')"},
                      // A name in brackets is the table's name.
                      CasoTablaSinReglas{"[V_TA_Deposito]", "select Descripcion,IdDeposito from [V_TA_Deposito]  ", "IdDeposito",
                                         "Descripcion", nullptr, nullptr, "V_TA_Deposito_entre_corchetes"}),
    [](const ::testing::TestParamInfo<CasoTablaSinReglas>& i) { return std::string(i.param.nombre ? i.param.nombre : i.param.tabla); });

// A table the database lacks is told once, in the operator's words, and
// opens no list.
TEST_F(EleccionConsulta, ConsultaTablaDeUnaTablaQueNoExisteLoDiceUnaVez)
{
    // Two of these are in the name table above: MA_CUENTASSUC has a rule and v_ta_Unegocio has
    // none, so the missing table is noticed on both paths.
    for (const char* t : {"MA_CUENTASSUC", "TA_TIPODOCUMENTO", "v_ta_Unegocio"}) {
        SCOPED_TRACE(t);
        // Confirms in the SQLite file itself that the table is absent, ignoring case; if it
        // existed, the rest would prove nothing.
        ASSERT_EQ(FilasCrudas(base_->ruta(), QStringLiteral("SELECT name FROM sqlite_master WHERE lower(name) = lower('%1')")
                                                 .arg(QString::fromLatin1(t))),
                  QStringList());
        const qsizetype antes = MensajesGuionados::instancia().mensajes().size();
        // clave starts with a value so that the empty result below shows it was cleared. A caller
        // must not mistake its own input for a chosen code.
        QString descripcion, clave = QStringLiteral("Codigo"), extra;
        MensajesGuionados::instancia().esperaMensajes(1);
        ConsultaTabla(QString::fromLatin1(t), descripcion, clave, extra, true);
        EXPECT_EQ(ventanas, 0);
        EXPECT_EQ(clave, QString());
        // Must stop the test on failure, because last() below would otherwise read some other
        // message or an empty list.
        ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), antes + 1);
        const QString texto = MensajesGuionados::instancia().mensajes().last().texto;
        EXPECT_TRUE(texto.contains(QString::fromLatin1(t))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("no existe"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("select"), Qt::CaseInsensitive)) << texto.toStdString();
        EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(texto)) << texto.toStdString();
    }
}

// A table with nothing that describes a row says so instead of listing.
TEST_F(EleccionConsulta, ConsultaTablaSinColumnaDeDescripcionLoDiceUnaVez)
{
    // Both columns are integers, so there is no text column that could serve as a description. The
    // row is there so that an empty table cannot be the reason for the message.
    base_->ejecuta(QStringLiteral("CREATE TABLE T_CANTIDADES (ID int, Cantidad int)"));
    base_->ejecuta(QStringLiteral("INSERT INTO T_CANTIDADES VALUES (1, 2)"));
    const qsizetype antes = MensajesGuionados::instancia().mensajes().size();
    QString descripcion, clave, extra;
    MensajesGuionados::instancia().esperaMensajes(1);
    ConsultaTabla(QStringLiteral("T_CANTIDADES"), descripcion, clave, extra, true);
    EXPECT_EQ(ventanas, 0);
    // The operator never got to choose, so no code comes back, the same result as for a missing
    // table.
    EXPECT_EQ(clave, QString());
    ASSERT_EQ(MensajesGuionados::instancia().mensajes().size(), antes + 1);
    const QString texto = MensajesGuionados::instancia().mensajes().last().texto;
    EXPECT_TRUE(texto.contains(QStringLiteral("T_CANTIDADES"))) << texto.toStdString();
    EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(texto)) << texto.toStdString();
}

} // namespace
