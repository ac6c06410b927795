// F2 in the article window while another program holds the database's
// write lock past the wait: the save waits once, stops at the first write
// the lock refuses and says so in one message; not one row of the article,
// its price list or its code tables changes, and the window's connection is
// left holding no lock of its own.

#include "entorno_articulo.h"
#include "support/bloqueos_base.h"
#include "support/espera_bloqueo.h"
#include "support/lectura_directa.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

static void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\n  " << l.join("\n  ").toStdString() << " }"; }

using Acceso = AccesoFrmArtAltaGrabar;
using namespace articulo;

namespace {

class GrabacionConLaBaseOcupada : public PruebaVentanaArticulo {
protected:
    void SetUp() override
    {
        Prepara(QStringLiteral("OCUPADA"));
        v().show();
        QApplication::setActiveWindow(&v());
        v().ChkBaseMaestra->setChecked(false);
        v().ChkBuscarImagen->setChecked(false);
        v().ChkLimpiar->setChecked(true);
        v().DesdeConsulta = true;
    }

    void Teclea(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // Every row the save could write, read with SQLite's own calls.
    QStringList Contenido()
    {
        QStringList filas;
        for (const char* tabla : {"V_MA_ARTICULOS", "V_MA_PRECIOS", "V_TA_RUBROS", "V_TA_TIPOARTICULO", "V_TA_UNIDAD"})
            for (const QString& f : FilasDirectas(base_->ruta(), QStringLiteral("SELECT * FROM ") + QLatin1String(tabla)))
                filas << QLatin1String(tabla) + QLatin1Char(':') + f;
        return filas;
    }
    // F2 with the lock held by another program: what was shown, and how
    // many waits ran out.
    void GrabaConElCerrojoAjeno()
    {
        const QStringList antes = Contenido();
        const QStringList bloqueosAntes = BloqueosDeLaBase(base_->ruta());
        gDB->gCnn.setCommandTimeout(1);
        {
            CerrojoAjeno cerrojo(base_->ruta());
            MiraEspera mira(&v());
            mensajes.esperaMensajes(1);
            QTest::keyClick(v().focusWidget(), Qt::Key_F2);
            long agotadas = 0;
            for (const MiraEspera::Vista& vista : mira.vistas)
                agotadas += vista.espera.terminada && vista.espera.agotada ? 1 : 0;
            EXPECT_EQ(agotadas, 1);
        }
        const auto& vistos = mensajes.mensajes();
        ASSERT_EQ(vistos.size(), 1) << mensajes.textos().join(" / ").toStdString();
        EXPECT_TRUE(vistos[0].texto.contains(
            QStringLiteral("La base de datos esta ocupada por otro puesto: se espero 1 segundos sin poder grabar.")))
            << vistos[0].texto.toStdString();
        EXPECT_EQ(Contenido(), antes);
        EXPECT_TRUE(Acceso::HuboError(v()));
        EXPECT_EQ(BloqueosDeLaBase(base_->ruta()), bloqueosAntes);
    }
};

TEST_F(GrabacionConLaBaseOcupada, UnArticuloGuardadoSeDetieneEnLaPrimeraEscrituraConUnMensaje)
{
    Teclea(Caja("Codigo"), QStringLiteral("7790001000011"));
    ASSERT_TRUE(Acceso::EsExistente(v()));
    // A new brand by its description: the save makes its code first.
    Descripcion("idTipo")->setText(QStringLiteral("MARCA NUEVA"));
    Caja("idTipo")->clear();
    GrabaConElCerrojoAjeno();
}

TEST_F(GrabacionConLaBaseOcupada, UnArticuloNuevoSeDetieneEnLaPrimeraEscrituraConUnMensaje)
{
    mensajes.responde(vb::vbOK);
    Teclea(Caja("Codigo"), QStringLiteral("7790009999991"));
    mensajes.reinicia();
    ASSERT_FALSE(Acceso::EsExistente(v()));
    Caja("Descripcion")->setText(QStringLiteral("ALFAJOR NUEVO"));
    Descripcion("idRubro")->setText(QStringLiteral("RUBRO NUEVO"));
    Descripcion("idTipo")->setText(QStringLiteral("MARCA NUEVA"));
    Teclea(Caja("TasaIVA"), QStringLiteral("21"));
    Teclea(Caja("Costo"), QStringLiteral("100"));
    Teclea(Caja("Utl_P1"), QStringLiteral("30"));
    GrabaConElCerrojoAjeno();
}

} // namespace
