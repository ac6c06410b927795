// clsTotales price lookup and currency conversion on the demo database
// (Spanish locale, two decimals, VAT 21).
#include "prueba_totales.h"

#include "common/fecha_servidor.h"
#include "common/formatos.h"
#include "documents/grilla_texto.h"
#include "platform/vb/fechas.h"
#include "startup/configuracion_precargada.h"

#include <optional>

namespace {

// The id is padded to four characters, exactly as the price rows written by Articulo() and the
// UPDATE below store it. Changing the padding in one place leaves the lookup without its row.
const QString kLista = QStringLiteral("   1");
const QString kNoEnLista = QStringLiteral("El Artículo informado no existe en la lista de precios especificada");
// Starts with the whole of kNoEnLista, so a test must compare the full text: a check on the first
// words can't tell a lookup that went on to the base list from one that stopped at zero.
const QString kListaBase = QStringLiteral(
    "El Artículo informado no existe en la lista de precios especificada, se tomaran los precios de la lista base");

// The server's day, plus `dias`, as a date literal; with `hora` its time too.
QString Dia(int dias, const QString& hora = {})
{
    // Counts from FechaServidor() and not from the clock of the machine running the test. The
    // result is text ready to go between quotes in an INSERT.
    const QDate d = vb::FechaHoraDesde(FechaServidor()).date().addDays(dias);
    return d.toString(QStringLiteral("yyyy-MM-dd")) + (hora.isEmpty() ? QString() : QStringLiteral(" ") + hora);
}

// The server's day as a document date, day first, with a time.
QString HoyALas(const QString& hora)
{
    return vb::FechaHoraDesde(FechaServidor()).date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ")
           + hora;
}

// A text with "{d-2}", "{d0}"... standing for the server's day plus that
// many days, as date literals.
QString ConDias(QString texto)
{
    // Covers three days either side of the server's day. A marker outside that range, such as
    // "{d4}", is not replaced and would reach the SQL as it stands.
    for (int d = -3; d <= 3; ++d)
        texto.replace(QStringLiteral("{d%1}").arg(d), Dia(d));
    return texto;
}

} // namespace

// Fixture for the lookups: two decimals are forced, and a one-line document grid takes what a
// lookup writes beside its price. Each test adds its own article with Articulo(), changes settings
// with Pone(), and then calls the lookup through Venta(), Compra() or ImporteLista() itself when
// it needs the other output arguments.
class PreciosTotales : public PruebaTotales {
protected:
    void SetUp() override
    {
        PruebaTotales::SetUp();
        // The function is shared by the whole program, so the one in place is kept here before it
        // is replaced and TearDown() puts it back. Otherwise later tests would inherit the two
        // decimals.
        decimalesAnteriores_ = fuentesFormatos().cantidadDecimales;
        fuentesFormatos().cantidadDecimales = [] { return QStringLiteral("2"); };
        // Row 1 is the line that the tests fill and read back through TextMatrix(1, ...).
        grilla_.SetRow(1);
    }
    void TearDown() override
    {
        fuentesFormatos().cantidadDecimales = decimalesAnteriores_;
        // Reset here and not at the end of the test that sets it, because TearDown() also runs
        // after a fatal assertion has cut a test short.
        gUsaMultilesMonedas = false;
        PruebaTotales::TearDown();
    }

    // An article of the fixture, in the article table and, with `enLista`,
    // in sale list 1 and purchase list 1 with the given columns.
    void Articulo(const QString& codigo, const QString& columnasArticulo, const QString& valoresArticulo,
                  std::optional<std::pair<QString, QString>> lista = std::nullopt)
    {
        // The column and value texts are spliced in as they are. Each starts with its own comma,
        // or is empty, and both must name the same number of items in the same order. Values are
        // SQL literals, so decimals take a point even though the grid shows a comma.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion") + columnasArticulo
                       + QStringLiteral(") VALUES ('") + codigo + QStringLiteral("', 'PRUEBA'") + valoresArticulo
                       + QStringLiteral(")"));
        // Without `lista` the article is in the master alone, which is how the tests reach the
        // paths for an article missing from the price list.
        if (!lista)
            return;
        // The same row goes in as a sale price and as a purchase price, so one article serves both
        // Venta() and Compra().
        for (const char* tipo : {"V", "C"})
            base_->ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDARTICULO, IDLISTA, TIPOLISTA") + lista->first
                           + QStringLiteral(") VALUES ('") + codigo + QStringLiteral("', '   1', '")
                           + QLatin1String(tipo) + QStringLiteral("'") + lista->second + QStringLiteral(")"));
    }

    // A sale lookup in list 1 at VAT 21.
    vb::Moneda Venta(clsTotales& t, const QString& codigo, qint16& clase, double cantidad = 0,
                     QString fecha = QString())
    {
        // The code and the date are local copies, since the lookup can write to what it is given:
        // an empty date comes back filled in. `clase` is passed straight through, so the caller
        // sees the class that was finally applied.
        QString c = codigo;
        bool tieneIVA = false;
        vb::Moneda conIVA;
        return t.ImporteLista(kLista, clase, c, &tieneIVA, &conIVA, QStringLiteral("V"), 21, &fecha, 0,
                              QStringLiteral("1"), nullptr, nullptr, false, &grilla_, false, cantidad);
    }

    // A purchase lookup in list 1 at VAT 21, class 1.
    vb::Moneda Compra(clsTotales& t, const QString& codigo, vb::Moneda* precioLista = nullptr,
                      bool sinMensaje = false)
    {
        // The class is a local fixed at 1, so a change of class is not visible to the caller. With
        // `precioLista` the lookup also hands back the list price before the discounts.
        QString c = codigo;
        qint16 clase = 1;
        QString fecha;
        return t.ImporteLista(kLista, clase, c, nullptr, nullptr, QStringLiteral("C"), 21, &fecha, 0,
                              QStringLiteral("1"), nullptr, precioLista, true, &grilla_, sinMensaje);
    }

    std::function<QString()> decimalesAnteriores_;
    // Two rows by 110 columns: the tests reach up to column 105 of row 1.
    GrillaTexto grilla_{QStringLiteral("MSFlexGrid"), 2, 110};
};

TEST_F(PreciosTotales, UnPrecioDeListaConIvaDevuelveElNetoYElPrecioConIva)
{
    // With CONIVA = 1 the stored 121 already includes the VAT: 121 / 1.21 = 100 net, and 121 comes
    // back through `conIVA`.
    base_->ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO1 = 121, CONIVA = 1 WHERE IDARTICULO = '1001' AND IDLISTA = '   1' "
                                  "AND TIPOLISTA = 'V'"));
    clsTotales t;
    qint16 clase = 1;
    QString codigo = QStringLiteral("1001");
    bool tieneIVA = false;
    vb::Moneda conIVA;
    QString fecha;
    // Starts with a text so that the empty result below proves the lookup wrote to it.
    QString codProveedor = QStringLiteral("X");

    EXPECT_EQ(t.ImporteLista(kLista, clase, codigo, &tieneIVA, &conIVA, QStringLiteral("V"), 21, &fecha, 0,
                             QStringLiteral("1"), &codProveedor),
              vb::Moneda(100));
    EXPECT_EQ(conIVA, vb::Moneda(121));
    EXPECT_TRUE(tieneIVA);
    EXPECT_EQ(clase, 1);
    EXPECT_EQ(codProveedor, QString());
    // An empty date comes back as the server's.
    EXPECT_TRUE(vb::IsDate(vb::Variant(fecha))) << fecha.toStdString();
}

TEST_F(PreciosTotales, UnaClaseFueraDeRangoSeRechazaYUnCodigoEnBlancoNoBusca)
{
    clsTotales t;
    // 9 can't be asked for, yet it can come back: the quantity offers further down return classes
    // 9 and 10 in the same variable.
    qint16 clase = 9;
    mensajes.esperaMensajes(1);
    EXPECT_EQ(Venta(t, QStringLiteral("1001"), clase), vb::Moneda());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto,
              QStringLiteral("La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Error de Carga!!!"));

    // Both the class and the code are now unusable, and the message count stays at 1. The blank
    // code is therefore looked at first and gives zero silently.
    clase = 9;
    EXPECT_EQ(Venta(t, QStringLiteral("   "), clase), vb::Moneda());
    EXPECT_EQ(mensajes.mensajes().size(), 1);
}

TEST_F(PreciosTotales, FueraDeLaListaEnVentasTomaLaTablaDeArticulosRedondeada)
{
    Articulo(QStringLiteral("9001"), QStringLiteral(", PRECIO1"), QStringLiteral(", 2350.456"));
    clsTotales t;
    qint16 clase = 1;
    mensajes.esperaMensajes(1);

    // 2350.456 comes back as 2350.46, rounded to the two decimals set in SetUp(). No VAT is taken
    // out of the returned price on this path, unlike the lookups with an empty list below.
    EXPECT_EQ(Venta(t, QStringLiteral("9001"), clase), DiezMilesimos(23504600));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, kListaBase);
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbQuestion);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador"));
}

TEST_F(PreciosTotales, UnaListaEnBlancoSinLaFilaEsUnArticuloInexistente)
{
    Articulo(QStringLiteral("9001"), QStringLiteral(", PRECIO1"), QStringLiteral(", 10"));
    clsTotales t;
    qint16 clase = 1;
    QString codigo = QStringLiteral("9001");
    mensajes.esperaMensajes(1);
    // Four blanks are not the same as an empty list. An empty QString() reads the master directly,
    // while this one looks for a list row, finds none and reports the article as nonexistent
    // although the master has it.
    EXPECT_EQ(t.ImporteLista(QStringLiteral("    "), clase, codigo), vb::Moneda());
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("El Artículo informado no existe!!!")});
}

TEST_F(PreciosTotales, EnComprasSoloDeLaListaDaCeroConAvisoSalvoSinMensaje)
{
    Articulo(QStringLiteral("9001"), QStringLiteral(", PRECIO1"), QStringLiteral(", 10"));
    // With this setting a purchase does not fall back to the master: the price of 10 stored there
    // is ignored.
    Pone(QStringLiteral("CompraSoloLoDeLista"), QStringLiteral("SI"));
    clsTotales t;
    mensajes.esperaMensajes(1);
    EXPECT_EQ(Compra(t, QStringLiteral("9001")), vb::Moneda());
    EXPECT_EQ(mensajes.textos(), QStringList{kNoEnLista});
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbQuestion);

    // The same lookup with `sinMensaje` still gives zero, but the count stays at the one message
    // of the first call.
    EXPECT_EQ(Compra(t, QStringLiteral("9001"), nullptr, true), vb::Moneda());
    EXPECT_EQ(mensajes.mensajes().size(), 1);
}

TEST_F(PreciosTotales, SinListaElMaestroConIvaDevuelveElNetoSalvoElCosto)
{
    // The demo's article master holds prices with VAT.
    Articulo(QStringLiteral("9001"), QStringLiteral(", PRECIO1, Costo"), QStringLiteral(", 60.5, 30"));
    clsTotales t;
    qint16 clase = 1;
    QString codigo = QStringLiteral("9001");
    bool tieneIVA = false;
    // 7 is a marker value: it tells an output that was written from one left alone. Class 1
    // replaces it with 60.5, and the net is 60.5 / 1.21 = 50.
    vb::Moneda conIVA(7);
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, &tieneIVA, &conIVA, QStringLiteral("V"), 21),
              DiezMilesimos(500000));
    EXPECT_TRUE(tieneIVA);
    EXPECT_EQ(conIVA, DiezMilesimos(605000));

    // Class 0 asks for the cost, which is returned as stored. Neither VAT output is touched, so
    // the marker 7 must survive.
    clase = 0;
    tieneIVA = false;
    conIVA = vb::Moneda(7);
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, &tieneIVA, &conIVA, QStringLiteral("V"), 21),
              vb::Moneda(30));
    EXPECT_FALSE(tieneIVA);
    EXPECT_EQ(conIVA, vb::Moneda(7));
}

TEST_F(PreciosTotales, SinListaNiMaestroConIvaElPrecioQuedaSinIva)
{
    Articulo(QStringLiteral("9001"), QStringLiteral(", PRECIO1"), QStringLiteral(", 50"));
    Pone(QStringLiteral("MaestroArticuloConIva"), QStringLiteral("NO"));
    clsTotales t;
    qint16 clase = 1;
    QString codigo = QStringLiteral("9001");
    // Both outputs start at values the lookup has to overwrite. Here it does write them, as false
    // and zero, whereas for the cost it leaves them as they were.
    bool tieneIVA = true;
    vb::Moneda conIVA(7);
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, &tieneIVA, &conIVA, QStringLiteral("V"), 21),
              vb::Moneda(50));
    EXPECT_FALSE(tieneIVA);
    EXPECT_EQ(conIVA, vb::Moneda());
}

TEST_F(PreciosTotales, LaOfertaDelMaestroUsaLaClaseDeOfertaYMarcaLaLinea)
{
    // Class 1 is requested, but the offer class setting moves the lookup to PRECIO3, so 40 is
    // returned and `clase` becomes 3. VAT is passed as 0, so the master's price comes back
    // undivided.
    Articulo(QStringLiteral("9001"), QStringLiteral(", PRECIO1, PRECIO3"), QStringLiteral(", 50, 40"));
    Pone(QStringLiteral("ClasePrecioOferta"), QStringLiteral("3"));
    clsTotales t;
    qint16 clase = 1;
    QString codigo = QStringLiteral("9001");
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0, nullptr, 0,
                             QStringLiteral("1"), nullptr, nullptr, false, &grilla_),
              vb::Moneda(40));
    EXPECT_EQ(clase, 3);
    EXPECT_EQ(grilla_.TextMatrix(1, 90), QStringLiteral("Precio Oferta"));

    // In an article-maintenance program the offer does not apply.
    ProgramasClsTotales().sinOfertaArticulo = QStringList{NombrePrograma()};
    // The first lookup left `clase` at 3. Without this reset the second would ask for PRECIO3
    // itself and would not show that the offer was skipped.
    clase = 1;
    EXPECT_EQ(t.ImporteLista(QString(), clase, codigo, nullptr, nullptr, QStringLiteral("V"), 0, nullptr, 0,
                             QStringLiteral("1"), nullptr, nullptr, false, &grilla_),
              vb::Moneda(50));
    // The lookup also clears the mark that an earlier offer left on the line.
    EXPECT_EQ(grilla_.TextMatrix(1, 90), QString());
}

// Quantity offers of a list row with thresholds T2 and T3.
struct CasoCantidad {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // just letters, digits and underscores.
    const char* nombre;
    const char* modo;  // the setting turned on, or none
    // The thresholds are SQL literals, with a decimal point. Reaching T2 leads to precio9 and
    // class 9, and T3 to precio10 and class 10.
    const char* t2;
    const char* t3;
    double cantidad;
    qint16 clase;
    vb::Moneda precio;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failure prints the parameter as raw bytes.
void PrintTo(const CasoCantidad& c, std::ostream* os) { *os << c.nombre; }

class OfertasPorCantidad : public PreciosTotales, public ::testing::WithParamInterface<CasoCantidad> {};

TEST_P(OfertasPorCantidad, CambianLaClaseYElPack)
{
    const CasoCantidad& c = GetParam();
    // The three prices are far enough apart for the result to tell which column was read and
    // whether it was divided by the pack size.
    Articulo(QStringLiteral("9001"), {}, {},
             std::pair{QStringLiteral(", PRECIO1, precio9, precio10, cantidadof2, cantidadof3"),
                       QStringLiteral(", 150, 600, 400, ") + QLatin1String(c.t2) + QStringLiteral(", ")
                           + QLatin1String(c.t3)});
    // An empty `modo` sets nothing, which leaves the lookup in pack mode.
    if (*c.modo)
        Pone(QLatin1String(c.modo), QStringLiteral("SI"));
    clsTotales t;
    qint16 clase = 1;
    EXPECT_EQ(Venta(t, QStringLiteral("9001"), clase, c.cantidad), c.precio);
    EXPECT_EQ(clase, c.clase);
    // The line keeps the thresholds as shown in Spanish, so "0.4" is expected as "0,4". T3 is
    // compared unchanged because the cases give it whole numbers.
    EXPECT_EQ(grilla_.TextMatrix(1, 104), QString::fromLatin1(c.t2).replace(QLatin1Char('.'), QLatin1Char(',')));
    EXPECT_EQ(grilla_.TextMatrix(1, 105), QLatin1String(c.t3));
}

// By unit price, reaching a threshold is enough: 10 gives 600 and 60 gives 400. By pack, the
// quantity must be a multiple and the price is divided by the pack: 12 fits both 6 and 4, T3 wins,
// and 400 / 4 = 100; 18 fits just 6, and 600 / 6 = 100; 5 fits neither. A quantity of 2.5 counts
// as 2, so 600 / 2 = 300; counted as 3 it would not fill packs of 2.
INSTANTIATE_TEST_SUITE_P(
    Totales, OfertasPorCantidad,
    ::testing::Values(
        CasoCantidad{"unitario_primer_umbral", "OfertaCantidadPrecioUnitario", "10", "50", 10, 9, vb::Moneda(600)},
        CasoCantidad{"unitario_segundo_umbral", "OfertaCantidadPrecioUnitario", "10", "50", 60, 10, vb::Moneda(400)},
        CasoCantidad{"unitario_bajo_umbral", "OfertaCantidadPrecioUnitario", "10", "50", 9, 1, vb::Moneda(150)},
        CasoCantidad{"pack_de_4", "", "6", "4", 12, 10, vb::Moneda(100)},
        CasoCantidad{"pack_de_6", "", "6", "4", 18, 9, vb::Moneda(100)},
        CasoCantidad{"sin_pack", "", "6", "4", 5, 1, vb::Moneda(150)},
        CasoCantidad{"pack_redondea_la_cantidad", "", "2", "0", 2.5, 9, vb::Moneda(300)},
        // A threshold that rounds to nothing is no pack (and no division).
        CasoCantidad{"umbral_que_redondea_a_cero", "", "0.4", "0", 12, 1, vb::Moneda(150)}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(PreciosTotales, LaOfertaPorDescuentoEscribeElPorcentajeDeLaLinea)
{
    // In this mode precio9 and precio10 hold percentages, not prices. A quantity of 60 passes the
    // threshold of 50, so 12.5 goes to column 14 while the price stays at 150 and the class at 1.
    Articulo(QStringLiteral("9001"), {}, {},
             std::pair{QStringLiteral(", PRECIO1, precio9, precio10, cantidadof2, cantidadof3"),
                       QStringLiteral(", 150, 5, 12.5, 10, 50")});
    Pone(QStringLiteral("OfertaPorDescuento"), QStringLiteral("SI"));
    clsTotales t;
    qint16 clase = 1;
    EXPECT_EQ(Venta(t, QStringLiteral("9001"), clase, 60), vb::Moneda(150));
    EXPECT_EQ(clase, 1);
    EXPECT_EQ(grilla_.TextMatrix(1, 14), QStringLiteral("12,5"));
    // 9 is below the first threshold of 10, so the percentage left by the previous lookup has to
    // be cleared.
    EXPECT_EQ(Venta(t, QStringLiteral("9001"), clase, 9), vb::Moneda(150));
    EXPECT_EQ(grilla_.TextMatrix(1, 14), QString());
}

// The list's dated offer, with the offer class 3 unless said otherwise.
struct CasoFecha {
    const char* nombre;
    const char* claseOferta;
    // Relative days keep the cases valid whatever day the tests run; the body turns them into
    // dates.
    int desde;                 // days from today
    std::optional<int> hasta;  // days from today; nullopt: open end
    const char* hora;          // the document date: today at that time; null: a blank
    qint16 clase;
    vb::Moneda precio;
};

void PrintTo(const CasoFecha& c, std::ostream* os) { *os << c.nombre; }

class OfertasPorFecha : public PreciosTotales, public ::testing::WithParamInterface<CasoFecha> {};

TEST_P(OfertasPorFecha, SegunElPeriodoDeLaLista)
{
    const CasoFecha& c = GetParam();
    const QString hasta = c.hasta ? QStringLiteral("'") + Dia(*c.hasta) + QStringLiteral("'") : QStringLiteral("NULL");
    // A blank and not an empty text: an empty date is replaced by the server's, which would make
    // the offer apply.
    const QString fecha = c.hora ? HoyALas(QLatin1String(c.hora)) : QStringLiteral(" ");
    // COSTO is 90 so that a lookup falling into class 0 would show up as a price different from
    // both 150 and 120.
    Articulo(QStringLiteral("9001"), {}, {},
             std::pair{QStringLiteral(", PRECIO1, PRECIO3, COSTO, fhofertadesde, fhofertahasta"),
                       QStringLiteral(", 150, 120, 90, '") + Dia(c.desde) + QStringLiteral("', ") + hasta});
    Pone(QStringLiteral("ClasePrecioOferta"), QLatin1String(c.claseOferta));
    clsTotales t;
    qint16 clase = 1;
    EXPECT_EQ(Venta(t, QStringLiteral("9001"), clase, 0, fecha), c.precio);
    EXPECT_EQ(clase, c.clase);
}

// The end date is stored without a time, yet a document at 15:30 on that day still gets the offer:
// the whole last day counts. A NULL end leaves the offer open, and a document date that can't be
// read as a date gets the normal price.
INSTANTIATE_TEST_SUITE_P(
    Totales, OfertasPorFecha,
    ::testing::Values(
        CasoFecha{"termina_hoy_aplica_todo_el_dia", "3", -3, 0, "15:30", 3,
                  vb::Moneda(120)},
        CasoFecha{"termino_ayer", "3", -3, -1, "15:30", 1, vb::Moneda(150)},
        CasoFecha{"sin_fin", "3", -3, std::nullopt, "10:00", 3, vb::Moneda(120)},
        CasoFecha{"empieza_manana", "3", 1, std::nullopt, "10:00", 1, vb::Moneda(150)},
        CasoFecha{"fecha_que_no_es_fecha", "3", -3, std::nullopt, nullptr, 1, vb::Moneda(150)},
        // Without an offer class the dated offer would sell at cost.
        CasoFecha{"sin_clase_de_oferta", "0", -3, std::nullopt, "10:00", 1,
                  vb::Moneda(150)}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The purchase step on a list price of 100.
struct CasoCompra {
    const char* nombre;
    // Extra columns and their values, each text starting with a comma as Articulo() needs. The
    // values may carry the day markers that ConDias() replaces.
    QString columnas;
    QString valores;
    QStringList linea;  // columns 50 to 52
    const char* bruto;  // "CompraImporteListaBruto"
    // Copied to NoCalculaDescuentos before the lookup.
    bool noCalcula;
    vb::Moneda precio;
};

void PrintTo(const CasoCompra& c, std::ostream* os) { *os << c.nombre; }

class DescuentosDeCompra : public PreciosTotales, public ::testing::WithParamInterface<CasoCompra> {};

TEST_P(DescuentosDeCompra, SonSucesivos)
{
    const CasoCompra& c = GetParam();
    // The day markers are replaced here because the parameters are built before any SetUp() has
    // run.
    Articulo(QStringLiteral("9001"), {}, {},
             std::pair{QStringLiteral(", PRECIO1") + c.columnas, QStringLiteral(", 100") + ConDias(c.valores)});
    Pone(QStringLiteral("CompraImporteListaBruto"), QLatin1String(c.bruto));
    // An empty `linea` leaves columns 50 to 52 as the grid had them.
    for (int i = 0; i < c.linea.size(); ++i)
        grilla_.SetTextMatrix(1, 50 + i, c.linea[i]);
    // Column 53 receives the supplier's first discount. The marker shows whether the lookup wrote
    // the discounts: it must survive with the gross setting and be replaced without it.
    grilla_.SetTextMatrix(1, 53, QStringLiteral("x"));
    clsTotales t;
    t.NoCalculaDescuentos = c.noCalcula;
    vb::Moneda lista;
    EXPECT_EQ(Compra(t, QStringLiteral("9001"), &lista), c.precio);
    // The list price is reported before discounts and surcharges, whatever the final price is.
    EXPECT_EQ(lista, vb::Moneda(100));
    if (*c.bruto)
        EXPECT_EQ(grilla_.TextMatrix(1, 53), QStringLiteral("x"));
    else
        EXPECT_NE(grilla_.TextMatrix(1, 53), QStringLiteral("x"));
}

// Each percentage applies to what the one before left: 10 and 10 on 100 give 90 and then 81, not
// 80. With `noCalcula`, Dto7 is skipped but Dto4 and Rec1 still count: 100 x 0.9 x 1.05 = 94.5. A
// discount period includes its last day, and a missing period does not limit it. The gross setting
// ignores both the line's and the supplier's percentages.
INSTANTIATE_TEST_SUITE_P(
    Totales, DescuentosDeCompra,
    ::testing::Values(
        CasoCompra{"linea_10_10_0", {}, {}, {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("0")}, "",
                   false, vb::Moneda(81)},
        CasoCompra{"periodo_que_termina_hoy", QStringLiteral(", Dto4, FhDtoDesde, FhDtoHasta"),
                   QStringLiteral(", 10, '{d-2}', '{d0}'"), {},
                   "", false, vb::Moneda(90)},
        CasoCompra{"periodo_vencido", QStringLiteral(", Dto4, FhDtoDesde, FhDtoHasta"),
                   QStringLiteral(", 10, '{d-2}', '{d-1}'"), {},
                   "", false, vb::Moneda(100)},
        CasoCompra{"periodo_vacio", QStringLiteral(", Dto4"), QStringLiteral(", 10"), {}, "", false, vb::Moneda(90)},
        CasoCompra{"recargo_5", QStringLiteral(", Rec1"), QStringLiteral(", 5"), {}, "", false, vb::Moneda(105)},
        CasoCompra{"sin_segundo_grupo", QStringLiteral(", Dto4, Dto7, Rec1"), QStringLiteral(", 10, 50, 5"), {}, "",
                   true, DiezMilesimos(945000)},
        CasoCompra{"segundo_grupo", QStringLiteral(", Dto7"), QStringLiteral(", 50"), {}, "", false, vb::Moneda(50)},
        CasoCompra{"bruto", QStringLiteral(", Dto4, Rec1"), QStringLiteral(", 10, 5"),
                   {QStringLiteral("10")}, "SI", false, vb::Moneda(100)}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(PreciosTotales, LaCompraEscribeLosDescuentosDelProveedorEnLaLinea)
{
    Articulo(QStringLiteral("9001"), {}, {},
             std::pair{QStringLiteral(", PRECIO1, Dto4, Dto9, Rec3"), QStringLiteral(", 100, 10, 2.5, 1")});
    clsTotales t;
    // 100 x 0.9 x 0.975 x 1.01 = 88.6275. The purchase price keeps its four decimals and is not
    // cut to the two of the format.
    EXPECT_EQ(Compra(t, QStringLiteral("9001")), DiezMilesimos(886275));
    QStringList columnas;
    // Dto4 lands in column 53, Dto9 in 58 and Rec3 in 61. Percentages the row does not have are
    // written as "0", not left blank.
    for (long c = 53; c <= 61; ++c)
        columnas << grilla_.TextMatrix(1, c);
    EXPECT_EQ(columnas, (QStringList{"10", "0", "0", "0", "0", "2,5", "0", "0", "1"}));
}

// ImporteMoneda on the demo's rate of 02/01/2026 (currency 2 at 1050.5,
// currency 4 stored as 0).
TEST_F(PreciosTotales, ConvierteConLaCotizacionDelDia)
{
    clsTotales t;
    // A time in the date must not stop the day's rate from being found: 100 x 1050.5 = 105050 in
    // both rounds. The date comes back as it was given.
    for (const QString& dia : {QStringLiteral("02/01/2026"), QStringLiteral("02/01/2026 15:30")}) {
        bool error = false;
        // -1 asks for the rate to be looked up and returned here. Zero or more counts as a rate
        // already given, as a later test shows.
        vb::Moneda cotizacion(-1);
        long id = 0;
        QString fecha = dia;
        EXPECT_EQ(t.ImporteMoneda(vb::Moneda(100), error, QStringLiteral("2"), &cotizacion, &id, &fecha),
                  vb::Moneda(105050));
        EXPECT_EQ(cotizacion, DiezMilesimos(10505000));
        EXPECT_EQ(id, 1);
        EXPECT_FALSE(error);
        EXPECT_EQ(fecha, dia);
    }
}

TEST_F(PreciosTotales, SinCotizacionUtilAvisaYDaCero)
{
    clsTotales t;
    // Three ways to have no usable rate: one stored as 0 for that day, a day with no rate, and a
    // text that is not a date. All end in the same message, which repeats the date as typed.
    struct {
        QString moneda;
        QString fecha;
        QString descripcion;
    } casos[] = {{QStringLiteral("4"), QStringLiteral("02/01/2026"), QStringLiteral("REALES")},
                 {QStringLiteral("2"), QStringLiteral("03/01/2026"), QStringLiteral("Dolares")},
                 {QStringLiteral("2"), QStringLiteral("mañana"), QStringLiteral("Dolares")}};
    for (const auto& c : casos) {
        // Clears the messages of the previous case, so that the count and index 0 below refer to
        // this one.
        mensajes.reinicia();
        mensajes.esperaMensajes(1);
        bool error = false;
        vb::Moneda cotizacion(-1);
        // Starts at 7 to show that a failed lookup sets the id to 0, whereas `cotizacion` keeps
        // its -1.
        long id = 7;
        QString fecha = c.fecha;
        EXPECT_EQ(t.ImporteMoneda(vb::Moneda(100), error, c.moneda, &cotizacion, &id, &fecha), vb::Moneda());
        EXPECT_TRUE(error);
        EXPECT_EQ(cotizacion, vb::Moneda(-1));
        EXPECT_EQ(id, 0);
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("No se ha informado la cotización de ") + c.descripcion
                                                    + QStringLiteral(", para el dia ") + c.fecha
                                                    + QStringLiteral(" por favor carguelo y vuelvalo a intentar!!!"));
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
        EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!!"));
    }
}

TEST_F(PreciosTotales, LaMonedaLocalYUnaCotizacionDadaNoLeenLaBase)
{
    clsTotales t;
    // No table is read: its absence changes nothing.
    base_->ejecuta(QStringLiteral("DROP TABLE TA_COTIZACION"));
    bool error = false;
    vb::Moneda cotizacion(-1);
    QString fecha = QStringLiteral("03/01/2026");
    // The blanks around the code don't matter: currency 1 is the local one, so the amount is
    // unchanged and the rate comes back as 1.
    EXPECT_EQ(t.ImporteMoneda(vb::Moneda(100), error, QStringLiteral(" 1 "), &cotizacion, nullptr, &fecha),
              vb::Moneda(100));
    EXPECT_EQ(cotizacion, vb::Moneda(1));
    // A rate of zero is taken as given: the result is 0, and neither the table nor the error flag
    // comes into it.
    cotizacion = vb::Moneda();
    EXPECT_EQ(t.ImporteMoneda(vb::Moneda(100), error, QStringLiteral("2"), &cotizacion, nullptr, &fecha),
              vb::Moneda());
    // 15000 ten-thousandths is a rate of 1.5, so 100 becomes 150. With the rate given, no date is
    // needed.
    cotizacion = DiezMilesimos(15000);
    EXPECT_EQ(t.ImporteMoneda(vb::Moneda(100), error, QStringLiteral("2"), &cotizacion), vb::Moneda(150));
    EXPECT_FALSE(error);
}

TEST_F(PreciosTotales, UnPrecioEnOtraMonedaSeConvierteConVariasMonedas)
{
    // Turns on the conversion of prices kept in another currency; TearDown() turns it off again.
    gUsaMultilesMonedas = true;
    Articulo(QStringLiteral("9001"), {}, {}, std::pair{QStringLiteral(", PRECIO1, IDMONEDA"), QStringLiteral(", 10, '2'")});
    clsTotales t;
    qint16 clase = 1;
    // The list price of 10 is in currency 2, so it is converted at the rate of the document's day:
    // 10 x 1050.5 = 10505.
    EXPECT_EQ(Venta(t, QStringLiteral("9001"), clase, 0, QStringLiteral("02/01/2026")), vb::Moneda(10505));
    QString codigo = QStringLiteral("9001");
    clase = 1;
    // A document in currency 2 keeps the price.
    EXPECT_EQ(t.ImporteLista(kLista, clase, codigo, nullptr, nullptr, QStringLiteral("V"), 21, nullptr, 0,
                             QStringLiteral("2")),
              vb::Moneda(10));
}
