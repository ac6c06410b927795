#include "entorno_consulta.h"

#include "lookup/medidas_ventana.h"

#include <QHeaderView>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <vector>

namespace {

class ListaDeOpciones : public PruebaConsulta {
protected:
    void SetUp() override
    {
        PruebaConsulta::SetUp();
        alMostrar = [this](Lib_FrmCons3& w) {
            titulo = w.windowTitle();
            encabezados = Encabezados(w);
            filas = Filas(w);
            marcadas.clear();
            for (int f = 1; f <= w.Lista->Cantidad(); ++f)
                marcadas << w.Lista->Marcada(f);
            nuevaOculta = w.CmdNueva->isHidden();
            ancho = w.width();
            if (accion)
                accion(w);
        };
    }
    // The window's width for a text of `caracteres` characters: 120 twips
    // each, up to the screen's width, and never below Windows' least width
    // of a captioned window (136 pixels).
    static int AnchoPara(int caracteres)
    {
        const double pantalla = medidas::Tw(QGuiApplication::primaryScreen()->availableGeometry().width());
        const double twips = caracteres * 120.0 < pantalla ? caracteres * 120.0 : pantalla;
        return std::max(medidas::Px(twips - medidas::kMarcoAncho), 136);
    }

    QString titulo;
    QStringList encabezados;
    QStringList filas;
    QList<bool> marcadas;
    bool nuevaOculta = false;
    int ancho = 0;
    std::function<void(Lib_FrmCons3&)> accion;
};

TEST_F(ListaDeOpciones, LasTildadasQuedanEnValores)
{
    gConsulta->CampoDevuelto = QStringLiteral("PROPIO");
    gConsulta->ValorDevuelto = QStringLiteral("ANTERIOR");
    accion = [](Lib_FrmCons3& w) { w.CmdAceptar_Click(); };
    EXPECT_EQ(gConsulta->CheckOpciones(QStringLiteral("Zonas"), nullptr, "1NORTE", "0SUR", "1OESTE"), "");
    EXPECT_EQ(titulo, "Zonas");
    EXPECT_EQ(encabezados, QStringList{"Zonas"});
    EXPECT_EQ(filas, (QStringList{"NORTE", "SUR", "OESTE"}));
    EXPECT_EQ(marcadas, (QList<bool>{true, false, true}));
    EXPECT_TRUE(nuevaOculta);
    EXPECT_EQ(ancho, AnchoPara(6));
    EXPECT_EQ(TextosDe(gConsulta->Valores), (QStringList{"NORTE", "OESTE"}));
    // The service's other variables are left alone, and the window is dropped.
    EXPECT_EQ(gConsulta->CampoDevuelto, "PROPIO");
    EXPECT_EQ(gConsulta->ValorDevuelto.toString(), "ANTERIOR");
    EXPECT_FALSE(gLib_FrmCons3.Creada());
}

TEST_F(ListaDeOpciones, OpcionesSueltasOEnUnaLista)
{
    accion = [](Lib_FrmCons3& w) { w.CmdAceptar_Click(); };
    const struct {
        const char* nombre;
        QStringList opciones;
        QStringList filas;
        QList<bool> marcadas;
    } casos[] = {{"una sola opcion", {"1NORTE"}, {"NORTE"}, {true}},
                 {"solo la marca", {"1"}, {""}, {true}},
                 {"marca que no es 1", {"2DOS", "XEQUIS"}, {"DOS", "EQUIS"}, {false, false}},
                 {"ninguna", {}, {}, {}}};
    for (const auto& c : casos) {
        gConsulta->CheckOpciones(QStringLiteral("Zonas"), nullptr, c.opciones);
        EXPECT_EQ(filas, c.filas) << c.nombre;
        // Compared element by element: Qt's own comparison of two empty
        // lists of bool hands a null pointer to memcmp.
        EXPECT_EQ(std::vector<bool>(marcadas.cbegin(), marcadas.cend()),
                  std::vector<bool>(c.marcadas.cbegin(), c.marcadas.cend()))
            << c.nombre;
        ASSERT_TRUE(gConsulta->Valores) << c.nombre;
    }
    EXPECT_EQ(TextosDe(gConsulta->Valores), QStringList{});
}

TEST_F(ListaDeOpciones, CancelarNoDejaColeccionYLaCajaDejaUnaVacia)
{
    accion = [](Lib_FrmCons3& w) { w.CmdCancelar->click(); };
    gConsulta->CheckOpciones(QStringLiteral("Zonas"), nullptr, "1NORTE", "0SUR");
    EXPECT_FALSE(gConsulta->Valores);

    accion = [](Lib_FrmCons3& w) {
        w.show();
        w.close();
    };
    gConsulta->CheckOpciones(QStringLiteral("Zonas"), nullptr, "1NORTE", "0SUR");
    ASSERT_TRUE(gConsulta->Valores);
    EXPECT_EQ(gConsulta->Valores->Count(), 0);
}

TEST_F(ListaDeOpciones, ElMenuDevuelveLaElegida)
{
    accion = [](Lib_FrmCons3& w) {
        w.SeleccionaFila(2);
        w.CmdAceptar_Click();
    };
    EXPECT_EQ(gConsulta->MenuOpciones(QStringLiteral("Destino"), "Pantalla", "Impresora"), "Impresora");
    EXPECT_EQ(filas, (QStringList{"Pantalla", "Impresora"}));
    EXPECT_EQ(marcadas, (QList<bool>{false, false}));
    EXPECT_EQ(ancho, 136);
    EXPECT_EQ(gConsulta->MenuOpciones(QStringLiteral("Destino"), QStringList{"Pantalla", "Impresora", "Archivo"}), "Impresora");
    // Accepted as it opens: the first option.
    accion = [](Lib_FrmCons3& w) { w.CmdAceptar_Click(); };
    EXPECT_EQ(gConsulta->MenuOpciones(QStringLiteral("Destino"), "Pantalla", "Impresora"), "Pantalla");
    accion = [](Lib_FrmCons3& w) {
        w.SeleccionaFila(2);
        w.CmdAceptar_Click();
    };
    // A blank title names no column to return.
    EXPECT_EQ(gConsulta->MenuOpciones(QStringLiteral(" "), "Pantalla", "Impresora"), "");
    EXPECT_EQ(gConsulta->MenuOpciones(QStringLiteral("Destino"), "Unica"), "");
    accion = [](Lib_FrmCons3& w) { w.CmdCancelar->click(); };
    EXPECT_EQ(gConsulta->MenuOpciones(QStringLiteral("Destino"), "Pantalla", "Impresora"), "");
    // A text wider than the screen: the window as wide as the screen.
    accion = nullptr;
    gConsulta->MenuOpciones(QStringLiteral("Destino"), QString(400, QLatin1Char('X')));
    EXPECT_EQ(ancho, AnchoPara(400));
    gConsulta->MenuOpciones(QStringLiteral("Destino"), QString(40, QLatin1Char('X')));
    EXPECT_EQ(ancho, medidas::Px(40 * 120 - medidas::kMarcoAncho));
}

TEST_F(ListaDeOpciones, LasLineasDeUnArchivo)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("lineas.txt"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A;1\r\nB;2 con \xf1\rC;3");
    }
    accion = [](Lib_FrmCons3& w) {
        w.SeleccionaFila(2);
        w.CmdAceptar_Click();
    };
    EXPECT_EQ(gConsulta->ConsultaDesdeArchivo(QStringLiteral("Archivo"), QLatin1Char('"') + ruta + QLatin1Char('"'),
                                              QStringLiteral(";")),
              QStringLiteral("B;2 con \u00f1"));
    EXPECT_EQ(titulo, "Archivo");
    EXPECT_EQ(encabezados, QStringList{"Archivo"});
    EXPECT_EQ(filas, (QStringList{"A;1", QStringLiteral("B;2 con \u00f1"), "C;3"}));
    EXPECT_TRUE(nuevaOculta);
    EXPECT_EQ(ancho, AnchoPara(9));
    EXPECT_FALSE(gLib_FrmCons3.Creada());

    accion = [](Lib_FrmCons3& w) { w.CmdCancelar->click(); };
    EXPECT_EQ(gConsulta->ConsultaDesdeArchivo(QStringLiteral("Archivo"), ruta, QStringLiteral(";")), "");

    // An empty file: the titled column and no row.
    accion = nullptr;
    const QString vacio = carpeta.filePath(QStringLiteral("vacio.txt"));
    {
        QFile f(vacio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(gConsulta->ConsultaDesdeArchivo(QStringLiteral("Archivo"), vacio, {}), "");
    EXPECT_EQ(filas, QStringList{});
    EXPECT_EQ(encabezados, QStringList{"Archivo"});
}

TEST_F(ListaDeOpciones, UnArchivoQueNoEstaLoDice)
{
    mensajes.esperaMensajes(1);
    EXPECT_EQ(gConsulta->ConsultaDesdeArchivo(QStringLiteral("Archivo"), QStringLiteral("/no/existe.txt"), QStringLiteral(";")),
              "");
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().at(0).texto, "No existe el archivo /no/existe.txt que desea consultar consulta ");
    EXPECT_EQ(mensajes.mensajes().at(0).estilo, vb::vbOKOnly);
    EXPECT_EQ(ventanas, 0);
}

} // namespace
