#include "entorno_impresion.h"

#include "common/formatos.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/textos_impresion.h"

namespace {

const QString kRemito = QStringLiteral("000100000101X");

// A document of its own with the lines given, printed alone.
class SeccionesImpresion : public PruebaImpresion {
protected:
    void Linea(const QString& tc, const QString& id, const QString& columnas, const QString& valores)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                      "Descripcion")
                       + columnas + QStringLiteral(") VALUES ('") + tc + QStringLiteral("', '") + id
                       + QStringLiteral("', 0, '1001', 'ACEITE'") + valores + QStringLiteral(")"));
    }
    void Tarea(const QString& tc, const QString& id, const QString& columnas, const QString& valores)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, "
                                      "Descripcion, Horas, ValorHora, Total, valorHora_S_Iva")
                       + columnas + QStringLiteral(") VALUES ('") + tc + QStringLiteral("', '") + id
                       + QStringLiteral("', 0, 'MO', 'MANO DE OBRA', 125, 1000, 2083.33, 826.45") + valores
                       + QStringLiteral(")"));
    }
    void Config(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("DELETE TA_CONFIGURACION WHERE CLAVE = '") + clave + QStringLiteral("'"));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                      "VALUES ('")
                       + clave + QStringLiteral("', 'DATOS', '") + valor + QStringLiteral("', '', 0)"));
    }
    ResultadoImpresion Imprime(const QString& tcDoc, const QString& id)
    {
        QString tc = tcDoc;
        const ResultadoImpresion r = PruebaImpresion::Imprime(tc, id);
        EXPECT_TRUE(r.Hecho) << r.Paso.toStdString() << ": " << r.Descripcion.toStdString();
        return r;
    }
};

} // namespace

TEST_F(SeccionesImpresion, ElRemitoDemoListaTareaArticulosYLotes)
{
    Imprime(QStringLiteral("RM"), kRemito);
    EXPECT_EQ(FilasCompletas(), Dorado("remito_101.txt"));
}

namespace {

struct CasoPrecio {
    const char* nombre;
    const char* tc;
    const char* id;
    const char* importes;  // Importe, Importe_S_IVA, Total, AlicIVA
    const char* roba;      // "RobaIvaProforma", or nullptr for none
    const char* condicionIva;
    const char* precio, *total, *sinIva;
};

void PrintTo(const CasoPrecio& c, std::ostream* os) { *os << c.nombre; }

class PreciosConIva : public SeccionesImpresion, public ::testing::WithParamInterface<CasoPrecio> {};

} // namespace

TEST_P(PreciosConIva, SumaElIvaSoloALasLineasGuardadasSinEl)
{
    const CasoPrecio& c = GetParam();
    if (c.roba)
        Config(QStringLiteral("RobaIvaProforma"), QString::fromLatin1(c.roba));
    const QString tc = QString::fromLatin1(c.tc), id = QString::fromLatin1(c.id);
    Documento(tc, id, QStringLiteral(", CONDICIONIVA"), QStringLiteral(", '") + QLatin1String(c.condicionIva) + "'");
    Linea(tc, id, QStringLiteral(", Importe, Importe_S_IVA, Total, AlicIVA"), QStringLiteral(", ") + QLatin1String(c.importes));
    Imprime(tc, id);
    EXPECT_EQ(Columna("COLUMNA5, COLUMNA6, COLUMNA7", "IN"),
              QStringList{QString::fromLatin1(c.precio) + '\t' + QLatin1String(c.total) + '\t' + QLatin1String(c.sinIva)});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PreciosConIva,
    ::testing::Values(
        CasoPrecio{"factura_b_sin_iva", "FC", "000900000001B", "100, 100, 100, 21", nullptr, "5", "121,00", "121,00", "100,00"},
        CasoPrecio{"factura_a", "FC", "000900000001A", "100, 100, 100, 21", nullptr, "1", "100,00", "100,00", "100,00"},
        CasoPrecio{"factura_b_con_iva_guardado", "FC", "000900000002B", "100, 82.64, 100, 21", nullptr, "5", "100,00",
                   "100,00", "82,64"},
        CasoPrecio{"credito_b", "NC", "000900000003B", "100, 100, 200, 10.5", nullptr, "5", "110,50", "221,00", "100,00"},
        CasoPrecio{"proforma_con_roba_iva", "FP", "000900000001X", "100, 100, 100, 21", "SI", "1", "121,00", "121,00",
                   "100,00"},
        CasoPrecio{"proforma_roba_iva_en_minusculas", "FP", "000900000002X", "100, 100, 100, 21", "si", "1", "121,00",
                   "121,00", "100,00"},
        CasoPrecio{"proforma_sin_roba_iva", "FP", "000900000003X", "100, 100, 100, 21", "NO", "1", "100,00", "100,00",
                   "100,00"},
        CasoPrecio{"proforma_de_otra_condicion", "FP", "000900000004X", "100, 100, 100, 21", "SI", "5", "100,00",
                   "100,00", "100,00"},
        CasoPrecio{"proforma_b_no_toma_el_camino_b", "FP", "000900000005B", "100, 100, 100, 21", "NO", "5", "100,00",
                   "100,00", "100,00"},
        CasoPrecio{"redondeo_a_dos_decimales", "FC", "000900000004A", "12.346, 10, 12.346, 21", nullptr, "1", "12,35",
                   "12,35", "10,00"},
        CasoPrecio{"importes_nulos", "FC", "000900000005B", "NULL, NULL, NULL, NULL", nullptr, "5", "0,00", "0,00",
                   "0,00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(SeccionesImpresion, ElTituloDeArticulosSigueElTipoYSinLineasNoHaySeccion)
{
    for (const char* tc : {"PR", "OT", "FC"}) {
        const QString id = QStringLiteral("000900000001A");
        Documento(QLatin1String(tc), id);
        Linea(QLatin1String(tc), id, {}, {});
        Imprime(QLatin1String(tc), id);
        EXPECT_EQ(Columna("SECCION", "M"),
                  QStringList{QLatin1String(tc) == QLatin1String("FC")
                                  ? QStringLiteral("Insumos - Materiales Utilizados - Productos")
                                  : QStringLiteral("Insumos - Materiales a Utilizar - Productos")})
            << tc;
    }
    // A document without lines: no band, no rows.
    Documento(QStringLiteral("FC"), QStringLiteral("000900000002A"));
    Imprime(QStringLiteral("FC"), QStringLiteral("000900000002A"));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TIPO <> ''")).toLong(), 0);
}

TEST_F(SeccionesImpresion, LaCantidadEntregadaSeComparaComoNumero)
{
    struct Caso {
        const char* nombre;
        const char* ajuste;
        const char* entregado;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"media_unidad", "SI", "0.5", "ACEITE DORO *** ENTREGADO : 0.5 ***"},
        {"tres", "SI", "3", "ACEITE DORO *** ENTREGADO : 3 ***"},
        {"nada", "SI", "0", "ACEITE DORO"},
        {"nulo", "SI", "NULL", "ACEITE DORO"},
        {"ajuste_apagado", "NO", "3", "ACEITE DORO"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        Config(QStringLiteral("entregado_mostrador"), QLatin1String(c.ajuste));
        const QString id = QStringLiteral("00090000000") + QString::number(++n) + QStringLiteral("A");
        Documento(QStringLiteral("FC"), id);
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                      "Descripcion, EntregadoMOstrador) VALUES ('FC', '")
                       + id + QStringLiteral("', 0, '1001', ' ACEITE D''ORO ', ") + QLatin1String(c.entregado)
                       + QStringLiteral(")"));
        Imprime(QStringLiteral("FC"), id);
        EXPECT_EQ(Columna("COLUMNA2", "IN"), QStringList{QLatin1String(c.descripcion)}) << c.nombre;
        EXPECT_EQ(Columna("RTRIM(COLUMNA16)", "IN"), QStringList{QStringLiteral("ACEITE DORO")}) << c.nombre;
    }
}

TEST_F(SeccionesImpresion, LaVarianteMadereraCambiaLasUltimasColumnas)
{
    const QString id = QStringLiteral("000900000001A");
    Documento(QStringLiteral("FC"), id);
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = ' PROV-9 ' WHERE IDARTICULO = '1001'"));
    Linea(QStringLiteral("FC"), id, QStringLiteral(", AlicIVA, Importe_Ud, Ud_Pr"), QStringLiteral(", 10.5, 33.25, NULL"));
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                  "Descripcion, AlicIVA, Importe_Ud, Ud_Pr) VALUES ('FC', '")
                   + id + QStringLiteral("', 0, 'SINCODIGO', 'OTRO', 21, 5, 'M2')"));
    const char* columnas = "COLUMNA16, COLUMNA17, PieDePagina";

    Imprime(QStringLiteral("FC"), id);
    EXPECT_EQ(Columna(columnas, "IN"),
              (QStringList{QStringLiteral("ACEITE") + QString(44, ' ') + QStringLiteral("\t10.5\tPROV-9"),
                           QStringLiteral("OTRO") + QString(46, ' ') + QStringLiteral("\t21\t")}));

    gMaderera = true;
    Imprime(QStringLiteral("FC"), id);
    gMaderera = false;
    EXPECT_EQ(Columna(columnas, "IN"), (QStringList{QStringLiteral("NULL\t33.25\tNULL"), QStringLiteral("M2\t5\tNULL")}));
}

namespace {

struct LineaLote {
    const char* lotes;
    const char* series;
};

struct CasoLotes {
    const char* nombre;
    const char* tc;
    std::vector<LineaLote> lineas;
    QStringList columna8;  // trimmed
    QStringList columna9;
    QStringList despachos;
    QStringList lista;
};

void PrintTo(const CasoLotes& c, std::ostream* os) { *os << c.nombre; }

class LotesImpresion : public SeccionesImpresion, public ::testing::WithParamInterface<CasoLotes> {};

} // namespace

TEST_P(LotesImpresion, LotesSeriesYDespachos)
{
    const CasoLotes& c = GetParam();
    base_->ejecuta(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('L1', "
                                  "' AD  1 ', 'REP.\tPOPULAR  CHINA')"));
    const QString tc = QLatin1String(c.tc), id = QStringLiteral("000900000001A");
    Documento(tc, id);
    for (const LineaLote& l : c.lineas)
        Linea(tc, id, QStringLiteral(", Nro_Lote, Nro_Serie"),
              QStringLiteral(", ") + (l.lotes ? QStringLiteral("'") + QString::fromLatin1(l.lotes).replace("'", "''") + "'" : QStringLiteral("NULL"))
                  + QStringLiteral(", ")
                  + (l.series ? QStringLiteral("'") + QLatin1String(l.series) + "'" : QStringLiteral("NULL")));
    Imprime(tc, id);
    EXPECT_EQ(Columna("RTRIM(COLUMNA8)", "IN"), c.columna8);
    EXPECT_EQ(Columna("COLUMNA9", "IN"), c.columna9);
    EXPECT_EQ(Columna("SECCION", "XX"), c.despachos);
    EXPECT_EQ(Columna("SECCION", "ZZ"), c.lista);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LotesImpresion,
    ::testing::Values(
        CasoLotes{"lote_contado_con_despacho", "FC", {{"|L1|L2|", "|5|0|"}}, {"L1 /AD  1/Orig.REP. POPULAR CHINA"},
                  {"5 0"}, {"L1 - AD 1 Orig.REP.POPULAR  CHINA"}, {"L1"}},
        CasoLotes{"sin_segunda_lista_el_texto_guardado", "FC", {{"|L1|L2|", nullptr}}, {"|L1|L2|"}, {""}, {}, {}},
        CasoLotes{"linea_sin_lote_suma_su_blanco", "FC", {{"|L7|", "|1|"}, {nullptr, nullptr}, {"|L2|", "|1|"}},
                  {"L7", "", "L2"}, {"1", "", "1"}, {}, {"L7  L2"}},
        CasoLotes{"nota_de_credito_lista_los_lotes_separados", "NC", {{"|L7|L2|", "|0|0|"}}, {"|L7|L2|"}, {"0 0"}, {},
                  {"L7 L2"}},
        CasoLotes{"series_separadas", "FC", {{nullptr, "|S1|S2|"}}, {""}, {"S1 S2"}, {}, {}},
        CasoLotes{"un_despacho_por_texto", "FC", {{"|L1|", "|1|"}, {"|L1|", "|2|"}},
                  {"L1 /AD  1/Orig.REP. POPULAR CHINA", "L1 /AD  1/Orig.REP. POPULAR CHINA"}, {"1", "2"},
                  {"L1 - AD 1 Orig.REP.POPULAR  CHINA"}, {"L1 L1"}},
        CasoLotes{"apostrofe_en_el_lote", "FC", {{"|O'L|", "|1|"}}, {"O'L"}, {"1"}, {}, {"O'L"}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

namespace {

struct CasoTareas {
    const char* nombre;
    const char* tc;
    const char* ajusteOT;   // "NoMostrarImportesEnOT"
    const char* separador;  // "SeparadorHora"
    const char* titulo;
    const char* columnas;  // COLUMNA4..7 of the task row
};

void PrintTo(const CasoTareas& c, std::ostream* os) { *os << c.nombre; }

class TareasImpresion : public SeccionesImpresion, public ::testing::WithParamInterface<CasoTareas> {};

} // namespace

TEST_P(TareasImpresion, TituloTiempoEImportes)
{
    const CasoTareas& c = GetParam();
    Config(QStringLiteral("NoMostrarImportesEnOT"), QLatin1String(c.ajusteOT));
    const QString separador = QLatin1String(c.separador);
    const auto fuenteAnterior = std::exchange(fuentesFormatos().separadorHora, [separador] { return separador; });
    const QString id = QStringLiteral("000900000001X");
    Documento(QString::fromLatin1(c.tc).trimmed().toUpper(), id);
    Tarea(QString::fromLatin1(c.tc).trimmed().toUpper(), id, {}, {});
    Imprime(QLatin1String(c.tc), id);
    fuentesFormatos().separadorHora = fuenteAnterior;
    EXPECT_EQ(Columna("SECCION", "M"), QStringList{QLatin1String(c.titulo)});
    EXPECT_EQ(Columna("COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7", "TA"),
              QStringList{QStringLiteral("MO\tMANO DE OBRA\t \t") + QLatin1String(c.columnas)});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TareasImpresion,
    ::testing::Values(
        CasoTareas{"orden_de_trabajo_sin_tiempo", "OT", "SI", ":", "Detalles de Tareas a Realizar",
                   "      \t1000,00\t2083,33\t826,45"},
        CasoTareas{"orden_de_trabajo_con_ajuste_apagado", "OT", "NO", ":", "Detalles de Tareas a Realizar",
                   "02:05\t1000,00\t2083,33\t826,45"},
        CasoTareas{"presupuesto_muestra_el_tiempo", "PR", "SI", ":", "Detalles de Tareas a Realizar",
                   "02:05\t1000,00\t2083,33\t826,45"},
        CasoTareas{"presupuesto_en_minusculas", "pr ", "NO", ":", "Detalles de Tareas a Realizar",
                   "02:05\t1000,00\t2083,33\t826,45"},
        CasoTareas{"separador_punto", "FC", "NO", ".", "Detalles de Tareas Realizadas",
                   "2.08\t1000,00\t2083,33\t826,45"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(SeccionesImpresion, SoloElTextoRicoDaSuFilaTrasSuLinea)
{
    const QString id = QStringLiteral("000900000001A");
    Documento(QStringLiteral("FC"), id);
    Tarea(QStringLiteral("FC"), id, QStringLiteral(", descripcionadicional"), QStringLiteral(", 'texto plano'"));
    Tarea(QStringLiteral("FC"), id, QStringLiteral(", descripcionadicional"),
          QStringLiteral(", 'Nota: {\\RTF1\\ANSI Caf\\e9 y Ma\\ED, O''Brien}'"));
    Tarea(QStringLiteral("FC"), id, QStringLiteral(", descripcionadicional"),
          QStringLiteral(", '{\\rtf1\\fbidis \\F3\\fa}'"));
    Imprime(QStringLiteral("FC"), id);
    EXPECT_EQ(Columna("COLUMNA2, COLUMNA3, COLUMNA4", "TA"),
              (QStringList{QStringLiteral("MANO DE OBRA\t \t02:05"), QStringLiteral("MANO DE OBRA\t \t02:05"),
                           QStringLiteral("Nota: {\\RTF1\\ANSI Cafe y Mai, O'Brien}\t\t0"),
                           QStringLiteral("MANO DE OBRA\t \t02:05"), QStringLiteral("{\\rtf1\\fbidis ou}\t\t0")}));
}

TEST_F(SeccionesImpresion, ModoTareaImprimeSusLineasOSuDiario)
{
    const QString id = QStringLiteral("000900000001X");
    Documento(QStringLiteral("OT"), id);
    Linea(QStringLiteral("OT"), id, {}, {});
    Tarea(QStringLiteral("OT"), id, {}, {});
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, "
                                  "Observacion) VALUES ('OT', '000900000001X', 0, 'EN', 'Cabecera')"));
    const QString diario = QStringLiteral("INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, "
                                          "Descripcion, Observaciones, Minutos) VALUES ('OT', '000900000001X', 0, ");
    base_->ejecuta(diario + QStringLiteral("'VIS', ' Visita ', ' \r\n ', 30)"));
    base_->ejecuta(diario + QStringLiteral("'VIS', 'Llamada', 'O''Brien llamo', 65)"));
    base_->ejecuta(diario + QStringLiteral("'OTR', 'Otra tarea', '', 10)"));

    // The task's own lines, and no header, item or header-text rows.
    QString tc = QStringLiteral("OT");
    ResultadoImpresion r = ImprimeTarea(tc, id, QStringLiteral("MO"));
    ASSERT_TRUE(r.Hecho) << r.Descripcion.toStdString();
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TIPO, COLUMNA1 FROM AUX_MV_CPTE WHERE TIPO <> '3' ORDER BY ID")),
              (QStringList{QStringLiteral("M\tNULL"), QStringLiteral("TA\tMO")}));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Encabezado IS NOT NULL")).toLong(), 0);

    // A task without lines prints its diary.
    r = ImprimeTarea(tc, id, QStringLiteral("VIS"));
    ASSERT_TRUE(r.Hecho) << r.Descripcion.toStdString();
    EXPECT_EQ(Columna("COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7", "TA"),
              (QStringList{QStringLiteral("VIS\tVisita\t \t00:30\t0\t0\t0"),
                           QStringLiteral("VIS\t{\\rtf1\\ansi Llamada\r\n O'Brien llamo\t \t01:05\t0\t0\t0")}));

    // Nor lines nor entries: the band alone.
    r = ImprimeTarea(tc, id, QStringLiteral("NAD"));
    ASSERT_TRUE(r.Hecho);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TIPO, SECCION FROM AUX_MV_CPTE ORDER BY ID")),
              (QStringList{QStringLiteral("3\tNULL"), QStringLiteral("M\tDetalles de Tareas a Realizar"),
                           QStringLiteral("3\tNULL")}));
}

TEST_F(SeccionesImpresion, UnInsertRechazadoTerminaLaImpresion)
{
    base_->ejecuta(QStringLiteral("ALTER TABLE AUX_MV_CPTE DROP COLUMN COLUMNA15"));
    QString tc = QStringLiteral("RM");
    const ResultadoImpresion r = PruebaImpresion::Imprime(tc, kRemito);
    EXPECT_FALSE(r.Hecho);
    EXPECT_EQ(r.Paso, QStringLiteral("AgregaInsumosComprobante"));
    EXPECT_TRUE(r.Descripcion.contains(QStringLiteral("COLUMNA15"), Qt::CaseInsensitive)) << r.Descripcion.toStdString();
    EXPECT_EQ(Columna("COUNT(*)", "IN"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Columna("COUNT(*)", "ZZ"), QStringList{QStringLiteral("0")});
}

TEST(TextosImpresion, AcentosYLotesContados)
{
    QString texto = QStringLiteral("Caf\\e9 y Ma\\ED \\E1\\f3\\FA");
    EXPECT_EQ(ReemplazaAcentosRTF(texto), QStringLiteral("Cafe y Mai aou"));
    EXPECT_EQ(texto, QStringLiteral("Cafe y Mai aou"));

    struct Caso {
        const char* nombre;
        QString lotes, series, contados;
    };
    const Caso casos[] = {
        {"cuenta_los_positivos", "L1|L2|L3", "1|0|2", "L1 L3 "},
        {"sin_segunda_lista", "L1|L2|L3", "", ""},
        {"segunda_lista_mas_corta", "|L1|L2|L3|", "|1|", "L1 "},
        {"caracter_255", QStringLiteral("|L1") + QChar(0xFF) + QStringLiteral("|"), "|1|", "L1 "},
    };
    for (const Caso& c : casos) {
        QString lotes = c.lotes;
        EXPECT_EQ(Cuenta_Series_Lotes(lotes, c.series), c.contados) << c.nombre;
        EXPECT_FALSE(lotes.contains(QChar(0xFF))) << c.nombre;
    }
    QStringList arreglo;
    for (const char* lista : {"a|b|c", "|a|b|c|", "a|b|c|"}) {
        Cuenta_Series_Y_Lotes(QLatin1String(lista), arreglo);
        EXPECT_EQ(arreglo, (QStringList{"a", "b", "c", ""})) << lista;
    }
    Cuenta_Series_Y_Lotes(QStringLiteral("a||b"), arreglo);
    EXPECT_EQ(arreglo, (QStringList{"a", "", "b", ""}));
}
