#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "startup/estilo_formulario.h"
#include "support/base_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

TEST(EstiloFormulario, PaletasPorTemaYVentana)
{
    EXPECT_EQ(PaletaSegunTema(7, false).ventana, QColor(244, 245, 247));
    EXPECT_EQ(PaletaSegunTema(-1, false).ventana, QColor(244, 245, 247));
    EXPECT_EQ(PaletaSegunTema(1, true).ventana, QColor(38, 40, 42));
    EXPECT_EQ(PaletaSegunTema(1, false).ventana, QColor(205, 208, 211));
    EXPECT_EQ(PaletaSegunTema(0, false).lineasFijas, QColor(184, 202, 218));
}

TEST(EstiloFormulario, EtiquetasCajasYBotones)
{
    QWidget ventana;
    auto* banda = new QLabel(QStringLiteral("Cabecera"), &ventana);
    QPalette p = banda->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    banda->setPalette(p);
    auto* rotulo = new QLabel(QStringLiteral("Usuario"), &ventana);
    auto* caja = new QLineEdit(&ventana);
    QPalette pc = caja->palette();
    pc.setColor(QPalette::Base, Qt::white);
    caja->setPalette(pc);
    auto* grande = new QPushButton(QStringLiteral("OK"), &ventana);
    QFont f = grande->font();
    f.setPointSize(14);
    grande->setFont(f);
    auto* chico = new QPushButton(QStringLiteral("x"), &ventana);

    AplicaEstiloFormulario(&ventana, true, 2);
    EXPECT_EQ(TemaActual(), 2);
    EXPECT_EQ(ventana.palette().color(QPalette::Window), QColor(242, 241, 225));
    EXPECT_EQ(banda->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_TRUE(banda->autoFillBackground());
    EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), QColor(58, 56, 46));
    EXPECT_FALSE(rotulo->autoFillBackground());
    EXPECT_EQ(caja->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(caja->property("BorderStyle").toInt(), 1);
    EXPECT_EQ(grande->font().pointSize(), 14);
    EXPECT_EQ(chico->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(chico->palette().color(QPalette::ButtonText), QColor(54, 52, 42));
}

TEST(EstiloFormulario, AnchosDePaneles)
{
    const std::array<int, 7> esperados = {2000, 6000, 6000, 6000, 4000, 4000, 12000};
    EXPECT_EQ(AnchosPanelesBarra(40000), esperados);
}

TEST(EstiloFormulario, LaBarraMuestraServidorYBaseYAgregaLaCaja)
{
    BasePrueba base;
    gDB->gServidor = QStringLiteral("SQLITE");
    gDB->gDBName = base.nombre();
    gDB->gUsuario = base.nombre();
    gDB->gUserPassWord = base.nombre();
    gDB->gCnn.Open(base.cadenaConexion());
    RestableceEstadoInicio();
    gUsuarioLogeado = QStringLiteral("juan");

    QStatusBar barra;
    ConfiguraBarraEstado(&barra, QString());
    auto texto = [&](const char* clave) { return barra.findChild<QLabel*>(QString::fromLatin1(clave))->text(); };
    EXPECT_EQ(texto("SERVER"), QStringLiteral("Srv: SQLITE"));
    EXPECT_EQ(texto("BASEDEDATOS"), QStringLiteral("Db: ") + base.nombre());
    EXPECT_EQ(texto("USUARIO"), QStringLiteral("Uid: juan"));
    EXPECT_EQ(gCaja, QStringLiteral("1"));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT Descripcion FROM V_TA_CAJAS")).toString(), QStringLiteral("CAJA 1"));

    gDB->gServidor = QStringLiteral("OTRO");
    ConfiguraBarraEstado(&barra, QStringLiteral("listo"));
    EXPECT_EQ(texto("MENSAJE"), QStringLiteral("listo"));
    EXPECT_EQ(texto("SERVER"), QStringLiteral("Srv: SQLITE"));
    gDB->gCnn.Close();
    LiberaInstanciasDB();
    RestableceEstadoInicio();
}

} // namespace
