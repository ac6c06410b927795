// The sales-document listing of the detail page kit: its filter text, its
// golden pages with and without the article lines, and the account-level
// helpers.

#include "entorno_paginas.h"

#include "pages/kit/cls_cons_cptes_vtas.h"
#include "platform/vb/error.h"

#include <QTemporaryDir>

namespace {

// Added when no type is chosen, and also when the chosen type is itself a payment. The two leading
// blanks belong to the exact text compared.
const QString kSinPagos = QStringLiteral("  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'");

class ListadoComprobantes : public PruebaPaginas {
protected:
    void SetUp() override
    {
        PruebaPaginas::SetUp();
        ASSERT_TRUE(carpeta_.isValid());
        // Describes currency 1 only; the RM document below uses currency 9, which has no row here.
        base_->ejecuta(QStringLiteral("INSERT INTO ta_monedas (Codigo, Descripcion) VALUES ('1', 'PESOS')"));
        // Four documents can be listed: FC 55 with three lines, NC 56, FC 57, which is annulled
        // and entered by OPERADOR, and RM 58, which has no article lines. The counts in the filter
        // test depend on these rows.
        Documento("FC", "000100000055A", "20240301", "1001", "PANADERIA LA ESPIGA", "1", "1210.5", "ADMIN", 0);
        Linea("FC", "000100000055A", "HAR25", "HARINA 000 X 25", "BOL", "2", "400", "1000", "1210", "21");
        Linea("FC", "000100000055A", "AZU1", "AZUCAR X 1", "KG", "10", "5", "50", "55.5", "10.5");
        Linea("FC", "000100000055A", "SAL1", "SAL FINA", "KG", "1", "0.5", "0.5", "0.5", "0");
        Documento("NC", "000100000056A", "20240302", "1001", "PANADERIA LA ESPIGA", "1", "100", "ADMIN", 0);
        Linea("NC", "000100000056A", "AZU1", "AZUCAR X 1", "KG", "2", "3", "50", "100", "21");
        Documento("FC", "000200000057B", "20240303", "1002", "O'HARA & HIJOS", "1", "300", "OPERADOR", 1);
        Linea("FC", "000200000057B", "SAL1", "SAL FINA", "KG", "1", "0.5", "300", "300", "0");
        Documento("RM", "000100000058A", "20240304 15:30", "1003", "<b>ALMACEN</b>", "9", "0", "ADMIN", 0);
        // Payments never list.
        Documento("PG", "000100000059A", "20240305", "1001", "PANADERIA LA ESPIGA", "1", "500", "ADMIN", 0);
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaPaginas::TearDown();
    }

    // Adds a sales document whose salesperson is always 7, stored padded to four places.
    // Apostrophes are doubled only in the name, so the other values must not contain any. The
    // first arg call fills %1 to %8 in one pass, and the second fills %9.
    void Documento(const char* tc, const char* id, const char* fecha, const char* cuenta, const char* nombre,
                   const char* moneda, const char* importe, const char* usuario, int anulada)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IDVENDEDOR, MONEDA, "
                                      "IMPORTE, USUARIO, ANULADA) VALUES ('%1', '%2', '%3', '%4', '%5', '   7', '%6', "
                                      "%7, '%8', %9)")
                           .arg(QLatin1String(tc), QLatin1String(id), QLatin1String(fecha), QLatin1String(cuenta),
                                QString::fromUtf8(nombre).replace("'", "''"), QLatin1String(moneda),
                                QLatin1String(importe), QLatin1String(usuario))
                           .arg(anulada));
    }
    // Adds an article line to the document with the same type and identifier. Quantities and
    // amounts are placed unquoted and must be valid SQL numbers; the texts are quoted as they
    // come, so they must not hold an apostrophe.
    void Linea(const char* tc, const char* id, const char* articulo, const char* descripcion, const char* unidad,
               const char* cantidad, const char* costo, const char* importe, const char* total, const char* alicuota)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, IDUNIDAD, "
                                      "CANTIDAD, COSTO, IMPORTE, TOTAL, ALICIVA) VALUES ('%1', '%2', '%3', '%4', '%5', "
                                      "%6, %7, %8, %9, %10)")
                           .arg(QLatin1String(tc), QLatin1String(id), QLatin1String(articulo),
                                QLatin1String(descripcion), QLatin1String(unidad), QLatin1String(cantidad),
                                QLatin1String(costo), QLatin1String(importe), QLatin1String(total))
                           .arg(QLatin1String(alicuota)));
    }

    QString Ruta() const { return carpeta_.filePath(QStringLiteral("listado.htm")); }
    // The title is a Variant so that a test can also pass Null. ConDetalle chooses between one row
    // per document and one per article line.
    QByteArray Listado(const FiltrosListadoComprobantes& f, bool ConDetalle,
                       const vb::Variant& titulo = QStringLiteral("Ventas <marzo>"))
    {
        clsConsCptesVtas kit;
        kit.writeHTML(Ruta(), titulo, f, ConDetalle);
        return Bytes(Ruta());
    }

    QTemporaryDir carpeta_;
};

} // namespace

// Fixes the text of the filter clause, including its uneven blanks, so a change in spacing fails
// here even if the query would select the same rows.
TEST_F(ListadoComprobantes, ElFiltroAgregaCadaCondicionEnSuOrden)
{
    struct Caso {
        const char* nombre;
        FiltrosListadoComprobantes filtros;
        QString esperado;
    };
    // Starts from an empty filter and sets the fields under test, which leaves the other fields
    // without effect.
    auto con = [](auto fija) {
        FiltrosListadoComprobantes f;
        fija(f);
        return f;
    };
    // Dates, accounts and name come before the type condition; branch, number, letter, user and
    // salesperson come after it. Short values are padded: branch 1 becomes 0001, number 123
    // becomes 00000123 and salesperson " 7" becomes "   7". The identifier is cut at 1, 5 and 13
    // for branch, number and letter. A % in a name selects "like" just as an asterisk does. The
    // payment types are recognised in capitals only, and a single blank counts as a filter where
    // an empty value does not.
    const Caso casos[] = {
        {"sin filtros", {}, QStringLiteral(" WHERE ") + kSinPagos},
        {"rango de fechas", con([](auto& f) { f.Fecha_Desde = "20240301"; f.Fecha_Hasta = "20240331"; }),
         QStringLiteral(" WHERE  FECHA>='20240301' AND   FECHA<='20240331' AND ") + kSinPagos},
        {"rango de cuentas", con([](auto& f) { f.Cuenta_Desde = "1001"; f.Cuenta_Hasta = "1002"; }),
         QStringLiteral(" WHERE   CUENTA>='1001' AND   CUENTA<='1002' AND ") + kSinPagos},
        {"un tipo", con([](auto& f) { f.Tc_Origen = "FC"; }), QStringLiteral(" WHERE   V_MV_CPTE.tc='FC'")},
        {"un pago es como ningun tipo", con([](auto& f) { f.Tc_Origen = "PG"; }), QStringLiteral(" WHERE ") + kSinPagos},
        {"OPG", con([](auto& f) { f.Tc_Origen = "OPG"; }), QStringLiteral(" WHERE ") + kSinPagos},
        {"PGFP", con([](auto& f) { f.Tc_Origen = "PGFP"; }), QStringLiteral(" WHERE ") + kSinPagos},
        {"pg en minusculas es un tipo", con([](auto& f) { f.Tc_Origen = "pg"; }),
         QStringLiteral(" WHERE   V_MV_CPTE.tc='pg'")},
        {"nombre con asterisco", con([](auto& f) { f.NombreLike = "PANADERIA*"; }),
         QStringLiteral(" WHERE   nombre like 'PANADERIA%' AND ") + kSinPagos},
        {"nombre exacto", con([](auto& f) { f.NombreLike = "PANADERIA"; }),
         QStringLiteral(" WHERE   nombre = 'PANADERIA' AND ") + kSinPagos},
        {"nombre con porcentaje", con([](auto& f) { f.NombreLike = "PANA%ERIA"; }),
         QStringLiteral(" WHERE   nombre like 'PANA%ERIA' AND ") + kSinPagos},
        {"nombre con apostrofe", con([](auto& f) { f.NombreLike = "O'HARA"; }),
         QStringLiteral(" WHERE   nombre = 'O''HARA' AND ") + kSinPagos},
        {"sucursal y numero", con([](auto& f) { f.Suc_Origen = "1"; f.Numero_Origen = "123"; }),
         QStringLiteral(" WHERE ") + kSinPagos
             + QStringLiteral(" AND   substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='0001' AND  "
                              "substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='00000123'")},
        {"letra", con([](auto& f) { f.Letra_Origen = "A"; }),
         QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND   substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='A'")},
        {"usuario con asterisco", con([](auto& f) { f.Usuario = "ADM*"; }),
         QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND   USUARIO like 'ADM%'")},
        {"usuario exacto", con([](auto& f) { f.Usuario = "ADMIN"; }),
         QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND   USUARIO = 'ADMIN'")},
        {"vendedor", con([](auto& f) { f.Vendedor = " 7"; }),
         QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND   idvendedor = '   7'")},
        {"blancos son un filtro", con([](auto& f) { f.Letra_Origen = " "; }),
         QStringLiteral(" WHERE ") + kSinPagos + QStringLiteral(" AND   substring(V_MV_CPTE.IDCOMPROBANTE,13,1)=' '")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroListadoComprobantes(c.filtros), c.esperado) << c.nombre;
}

// The first two listings share an unrestricted filter, so ConDetalle alone makes the difference
// between their pages. The third matches nobody and fixes the page of an empty result.
TEST_F(ListadoComprobantes, CadaListadoDaSuPagina)
{
    FiltrosListadoComprobantes ninguno;
    FiltrosListadoComprobantes nadie;
    nadie.NombreLike = QStringLiteral("NADIE");
    struct Caso {
        const char* nombre;
        const FiltrosListadoComprobantes& filtros;
        bool ConDetalle;
        const char* esperado;
    };
    const Caso casos[] = {
        {"por comprobante", ninguno, false, "listado_comprobantes.htm"},
        {"por linea de articulo", ninguno, true, "listado_comprobantes_detalle.htm"},
        {"sin comprobantes", nadie, false, "listado_comprobantes_vacio.htm"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Listado(c.filtros, c.ConDetalle), Esperado(c.esperado)) << c.nombre;
}

// Runs the filters against the sample documents and counts rows, which shows that the clause text
// tested above also selects what it should.
TEST_F(ListadoComprobantes, LosFiltrosEligenLosComprobantes)
{
    struct Caso {
        const char* nombre;
        FiltrosListadoComprobantes filtros;
        int filas;
    };
    auto con = [](auto fija) {
        FiltrosListadoComprobantes f;
        fija(f);
        return f;
    };
    // Salesperson 7 finds all four listable documents. PG finds four as well, because a payment
    // type falls back to the general condition and the payment itself stays out. Up to 2 March
    // leaves FC 55 and NC 56, and branch 2 becomes 0002, which only FC 57 has.
    const Caso casos[] = {
        {"un nombre con apostrofe", con([](auto& f) { f.NombreLike = "O'HARA*"; }), 1},
        {"sucursal 2", con([](auto& f) { f.Suc_Origen = "2"; }), 1},
        {"numero 55", con([](auto& f) { f.Numero_Origen = "55"; }), 1},
        {"vendedor 7", con([](auto& f) { f.Vendedor = "7"; }), 4},
        {"tipo FC", con([](auto& f) { f.Tc_Origen = "FC"; }), 2},
        {"tipo PG", con([](auto& f) { f.Tc_Origen = "PG"; }), 4},
        {"hasta el 2 de marzo", con([](auto& f) { f.Fecha_Hasta = "20240302"; }), 2},
        {"usuario OPER*", con([](auto& f) { f.Usuario = "OPER*"; }), 1},
    };
    for (const Caso& c : casos) {
        const QByteArray pagina = Listado(c.filtros, false);
        // Each document row opens with this exact sequence and its line end, so the count equals
        // the number of documents.
        EXPECT_EQ(pagina.count("<TR>\r\n"), c.filas) << c.nombre;
    }
    // The apostrophe is written as &#39; and the ampersand as &amp;, so the stored name reads back
    // unchanged in a browser.
    EXPECT_TRUE(Listado(casos[0].filtros, false).contains("<TD CLASS=TableRow2>O&#39;HARA &amp; HIJOS</TD>"));
}

// Null is not an error here: the title cell is written empty and the rest of the listing goes on
// as usual.
TEST_F(ListadoComprobantes, UnTituloNuloNoEscribeNada)
{
    const QByteArray pagina = Listado({}, false, vb::Variant::Null());
    EXPECT_TRUE(pagina.contains("<td ALIGN=center ></td>"));
}

TEST_F(ListadoComprobantes, UnaConsultaFallidaSeRespondeEnElDialogo)
{
    // Without the view the query fails in the data layer's dialog (left with
    // Abort), and the next test on the closed rows fails into the page's.
    base_->ejecuta(QStringLiteral("DROP TABLE V_MV_CPTE"));
    struct Caso {
        const char* nombre;
        int respuesta;
        int dialogos;
        // Whether the page reaches its closing lines after the failure.
        bool cierre;
    };
    // The counts include the data layer's dialog. Abort in the page's first dialog ends the work,
    // 1 + 1 = 2; Ignore lets each later step on the closed rows fail in turn, 1 + 6 = 7.
    const Caso casos[] = {
        {"anular", vb::vbAbort, 2, false},
        {"seguir", vb::vbIgnore, 7, true},
    };
    for (const Caso& c : casos) {
        mensajes.reinicia();
        // The first answer is for the data layer, which is left with Abort in both cases. The
        // remaining dialogos - 1 answers go to the page.
        mensajes.responde(vb::vbAbort);
        mensajes.esperaMensajes(c.dialogos - 1, c.respuesta);
        const QByteArray pagina = Listado({}, false);
        EXPECT_EQ(mensajes.mensajes().size(), c.dialogos) << c.nombre << mensajes.textos().join("|").toStdString();
        EXPECT_EQ(pagina.endsWith("<BR>Se resaltan los comprobantes anulado<BR></body></html>\r\n"), c.cierre)
            << c.nombre;
        // After Abort the page stops right behind the row of column captions, with neither data
        // nor closing tags.
        if (!c.cierre)
            EXPECT_TRUE(pagina.endsWith("<TD CLASS=TableCaption> Moneda </TD>\r\n</TR>\r\n")) << c.nombre;
        // Checked inside the loop so that an unused answer is reported in its own round and does
        // not carry over into the next.
        mensajes.verificaSinPendientes();
    }
}

// The configured digits add up to the account lengths at which the levels end: {1, 1, 1, 2, 2, 3}
// gives 1, 2, 3, 5, 7 and 10. An account of four characters falls within the level that ends at 5,
// so the next length is 7 and the previous one 3.
TEST_F(ListadoComprobantes, LosNivelesDeUnaCuentaSiguenLosLargosConfigurados)
{
    struct Caso {
        const char* nombre;
        QList<int> digitos;
        // Length of the account to test; the text is that many ones, so 4 stands for "1111".
        int largo;
        const char* color;
        // At the last level there is no further length, so 10 stays 10, and an account of 12 also
        // gets 10. Without configured levels both lengths are 0.
        int proxima;
        int anterior;
    };
    const Caso casos[] = {
        {"vacia", {1, 1, 1, 2, 2, 3}, 0, "#f9aba9", 1, 0},
        {"capitulo", {1, 1, 1, 2, 2, 3}, 1, "#f9aba9", 2, 0},
        {"subrubro", {1, 1, 1, 2, 2, 3}, 4, "#f0cac6", 7, 3},
        {"subcuenta", {1, 1, 1, 2, 2, 3}, 10, "#ffcac3", 10, 7},
        {"mas larga", {1, 1, 1, 2, 2, 3}, 12, "#f0cac0", 10, 10},
        {"sin niveles, vacia", {}, 0, "#f9aba9", 0, 0},
        {"sin niveles, otra", {}, 3, "#f0cac0", 0, 0},
        {"mas corta que el primer nivel", {2, 2, 2, 2, 2, 2}, 1, "#f0aaa8", 6, 2},
    };
    clsConsCptesVtas kit;
    for (const Caso& c : casos) {
        // Rewrites the settings while the same kit object lives on, so values remembered from an
        // earlier round would show up as wrong lengths.
        DigitosPlanCuentas(c.digitos);
        const QString cuenta(c.largo, QLatin1Char('1'));
        EXPECT_EQ(kit.ObtenerColorNivel(cuenta), QLatin1String(c.color)) << c.nombre;
        EXPECT_EQ(kit.ObtenerProximaCuenta(cuenta), c.proxima) << c.nombre;
        EXPECT_EQ(kit.ObtenerAnteriorCuenta(cuenta), c.anterior) << c.nombre;
    }
    // The settings count at every call, and an overflowing one reaches the
    // caller.
    DigitosPlanCuentas({40000});
    EXPECT_THROW(kit.ObtenerColorNivel(QStringLiteral("1")), vb::ErrorVB);
}
