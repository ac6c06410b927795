#include "entorno_consulta.h"

#include "lookup/anchos_consulta.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <cmath>
#include <unistd.h>

namespace {

int Pixeles(double twips)
{
    return int(std::lround(PixelesDeTwips(twips)));
}

class AnchosDeConsulta : public PruebaConsulta {
protected:
    void SetUp() override
    {
        PruebaConsulta::SetUp();
        Limpia();
    }
    void TearDown() override
    {
        Limpia();
        PruebaConsulta::TearDown();
    }
    static void Limpia()
    {
        QFile::remove(RutaAnchosConsulta());
        QFile::remove(RutaAnchosConsultaAux());
    }
    static void EscribeAnchos(const QByteArray& contenido)
    {
        QFile f(RutaAnchosConsulta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    // The work file made a way to a full disk: every write to it fails.
    static void DiscoLlenoParaElTrabajo()
    {
        ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(RutaAnchosConsultaAux()).constData()), 0);
    }
    static bool ExisteTrabajo()
    {
        return QFileInfo(RutaAnchosConsultaAux()).isSymLink() || QFile::exists(RutaAnchosConsultaAux());
    }

    // The widths of the three article columns when the file says nothing.
    QList<int> AnchosCalculados()
    {
        Lib_FrmCons3& w = Carga(kArticulos);
        QList<int> r;
        for (int k = 0; k < 3; ++k)
            r << w.ListView1->header()->sectionSize(k);
        gLib_FrmCons3.Libera();
        return r;
    }

    const QString kArticulos = QStringLiteral("SELECT IdArticulo, Descripcion, CODIGOBARRA FROM V_MA_ARTICULOS");
};

TEST_F(AnchosDeConsulta, GrabarUnaConsultaLaPasaAlFinalYConservaLasDemas)
{
    EscribeAnchos(AnchosEsperados("tres_consultas.qzv"));
    GrabaAnchosConsulta(QStringLiteral("VT_CLIENTES"), QStringLiteral("100|200|"));
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), AnchosEsperados("clientes_al_final.esperado"));
    // Once more, in another letter case: still one line for the lookup.
    GrabaAnchosConsulta(QStringLiteral("vt_clientes"), QStringLiteral("100|200|"));
    QByteArray esperado = AnchosEsperados("clientes_al_final.esperado");
    esperado.replace("\"VT_CLIENTES\"", "\"vt_clientes\"");
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), esperado);
    EXPECT_FALSE(ExisteTrabajo());
}

TEST_F(AnchosDeConsulta, SinArchivoLoCreaConUnaLinea)
{
    GrabaAnchosConsulta(QStringLiteral("VT_CLIENTES"), QStringLiteral("100|200|"));
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), AnchosEsperados("solo_clientes.esperado"));
}

TEST_F(AnchosDeConsulta, UnaEscrituraFallidaDejaElArchivoComoEstaba)
{
    const QByteArray antes = AnchosEsperados("tres_consultas.qzv");
    EscribeAnchos(antes);
    DiscoLlenoParaElTrabajo();
    GrabaAnchosConsulta(QStringLiteral("VT_CLIENTES"), QStringLiteral("100|200|"));
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), antes);
    EXPECT_FALSE(ExisteTrabajo());

    // The writer of the window reports it.
    DiscoLlenoParaElTrabajo();
    try {
        ReemplazaAnchosConsulta(QStringLiteral("VT_CLIENTES"), QStringLiteral("100|200|"));
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 61);
    }
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), antes);
    EXPECT_FALSE(ExisteTrabajo());
}

TEST_F(AnchosDeConsulta, LosRegistrosDelArchivo)
{
    EscribeAnchos(QByteArray("\"V_MA_ARTICULOS\",\"1440|2880|\"\r\n\r\n  \"VT_CLIENTES\" , \"1|\"\nSIN_COMILLAS,5|\r\n"
                             "\"SOLO_NOMBRE\"\r\n\"ACENTO\xc1\",\"1|\"\r\n"));
    const QList<AnchosConsulta> r = LeeAnchosConsulta(RutaAnchosConsulta());
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r.at(0).Tabla, "V_MA_ARTICULOS");
    EXPECT_EQ(r.at(0).Anchos, "1440|2880|");
    EXPECT_EQ(r.at(1).Tabla, "VT_CLIENTES");
    EXPECT_EQ(r.at(1).Anchos, "1|");
    EXPECT_EQ(r.at(2).Tabla, "SIN_COMILLAS");
    EXPECT_EQ(r.at(2).Anchos, "5|");
    EXPECT_EQ(r.at(3).Tabla, "SOLO_NOMBRE");
    EXPECT_EQ(r.at(3).Anchos, "");
    EXPECT_EQ(r.at(4).Tabla, QStringLiteral("ACENTO\u00c1"));
    EXPECT_TRUE(LeeAnchosConsulta(RutaAnchosConsultaAux()).isEmpty());
}

TEST(AnchoDeColumna, ConPuntoOComaDecimal)
{
    const struct {
        const char* nombre;
        const char* texto;
        float ancho;
    } casos[] = {{"entero", "1440", 1440.0f},
                 {"coma decimal", "2880,5", 2880.5f},
                 {"punto decimal", "1529.188", 1529.188f},
                 {"vacio", "", 0.0f},
                 {"no numero", "ancho", 0.0f}};
    for (const auto& c : casos)
        EXPECT_EQ(AnchoLeido(QString::fromUtf8(c.texto)), c.ancho) << c.nombre;
    // Written as a single with the workstation's decimal sign.
    EXPECT_EQ(TextoAncho(1440.0f), "1440");
    EXPECT_EQ(TextoAncho(1523.5f), "1523,5");
    EXPECT_EQ(TextoAncho(1529.188f), "1529,188");
}

TEST_F(AnchosDeConsulta, LaVentanaTomaLosAnchosRecordados)
{
    const QList<int> calculados = AnchosCalculados();
    EscribeAnchos("\"v_ma_articulos\",\"1440|2880,5|\"\r\n");
    Lib_FrmCons3& w = Carga(kArticulos);
    QHeaderView* h = w.ListView1->header();
    const double pulgada = PixelesDeTwips(1440);
    EXPECT_EQ(h->sectionSize(0), int(std::lround(pulgada)));
    EXPECT_EQ(h->sectionSize(1), Pixeles(2880.5));
    EXPECT_EQ(h->sectionSize(2), calculados.at(2));
    // The search boxes stand over their columns.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(w.CmbSearch.at(k)->x(), h->sectionPosition(k)) << k;
    EXPECT_EQ(w.CmbSearch.at(1)->width(), Pixeles(2880.5) - Pixeles(50));
}

TEST_F(AnchosDeConsulta, LaUltimaLineaGanaYUnaCortaDejaLoYaPuesto)
{
    const QList<int> calculados = AnchosCalculados();
    EscribeAnchos("\"V_MA_ARTICULOS\",\"100|200|300|\"\r\n\"VT_CLIENTES\",\"999|\"\r\n\"V_MA_ARTICULOS\",\"1440|\"\r\n");
    Lib_FrmCons3& w = Carga(kArticulos);
    QHeaderView* h = w.ListView1->header();
    EXPECT_EQ(h->sectionSize(0), Pixeles(1440));
    EXPECT_EQ(h->sectionSize(1), Pixeles(200));
    EXPECT_EQ(h->sectionSize(2), Pixeles(300));
    gLib_FrmCons3.Libera();

    // No line of its own: the widths as computed.
    EscribeAnchos("\"VT_CLIENTES\",\"999|999|999|\"\r\n");
    Lib_FrmCons3& otra = Carga(kArticulos);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(otra.ListView1->header()->sectionSize(k), calculados.at(k)) << k;
}

TEST_F(AnchosDeConsulta, LaVistaDeStockUsaLaLineaDeLosArticulos)
{
    base_->ejecuta(QStringLiteral("CREATE VIEW STK_MA_ARTICULOS AS SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS"));
    EscribeAnchos("\"STK_MA_ARTICULOS\",\"300|300|\"\r\n\"VT_MA_ARTICULOS\",\"1440|2880|\"\r\n");
    Lib_FrmCons3& w = Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM Stk_ma_articulos"));
    EXPECT_EQ(w.TablaConsulta(), "VT_MA_ARTICULOS");
    EXPECT_EQ(w.ListView1->header()->sectionSize(0), Pixeles(1440));
    EXPECT_EQ(w.ListView1->header()->sectionSize(1), Pixeles(2880));
    gLib_FrmCons3.Libera();

    // Without a width file the name stays.
    Limpia();
    Lib_FrmCons3& otra = Carga(QStringLiteral("SELECT IdArticulo, Descripcion FROM Stk_ma_articulos"));
    EXPECT_EQ(otra.TablaConsulta(), "Stk_ma_articulos");
}

TEST_F(AnchosDeConsulta, AlCerrarGrabaLosAnchosSoloSiSeLePide)
{
    Lib_FrmCons3& w = Carga(kArticulos);
    w.Form_Unload();
    EXPECT_FALSE(QFile::exists(RutaAnchosConsulta()));
    gLib_FrmCons3.Libera();

    EscribeAnchos(AnchosEsperados("tres_consultas.qzv"));
    Lib_FrmCons3& v = Carga(kArticulos);
    v.GrabarCfg = true;
    v.ListView1->header()->resizeSection(2, Pixeles(3000));
    QString anchos;
    for (int k = 0; k < 3; ++k)
        anchos += TextoAncho(float(TwipsDePixeles(v.ListView1->header()->sectionSize(k)))) + QLatin1Char('|');
    v.Form_Unload();
    EXPECT_EQ(v.Lista->Cantidad(), 0);
    QByteArray esperado = AnchosEsperados("tres_consultas.qzv");
    esperado.remove(0, esperado.indexOf("\r\n") + 2);
    esperado += "\"V_MA_ARTICULOS\",\"" + anchos.toLatin1() + "\"\r\n";
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), esperado);
    EXPECT_TRUE(anchos.startsWith(QStringLiteral("1440|2880|")));
}

TEST_F(AnchosDeConsulta, UnFalloAlGrabarLoAvisaYLaVentanaSeDescargaIgual)
{
    EscribeAnchos(AnchosEsperados("tres_consultas.qzv"));
    Lib_FrmCons3& w = Carga(kArticulos);
    w.GrabarCfg = true;
    ASSERT_GT(w.Lista->Cantidad(), 0);
    DiscoLlenoParaElTrabajo();
    mensajes.esperaMensajes(1);
    w.Form_Unload();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().at(0).texto, "Disk full");
    EXPECT_EQ(mensajes.mensajes().at(0).estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes().at(0).titulo, "Aviso al Operador");
    EXPECT_EQ(w.Lista->Cantidad(), 0);
    EXPECT_EQ(LeeArchivo(RutaAnchosConsulta()), AnchosEsperados("tres_consultas.qzv"));
}

} // namespace
