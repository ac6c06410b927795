#include "platform/ui/mensajes.h"
#include "support/mensajes_guionados.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace {

MensajesGuionados& guion() { return MensajesGuionados::instancia(); }

TEST(MsgBox, PasaPorElServicioYRegistra)
{
    guion().responde(vb::vbNo);
    EXPECT_EQ(vb::MsgBox(QStringLiteral("¿Graba?"), vb::vbYesNo + vb::vbQuestion, QStringLiteral("Atencion")), vb::vbNo);
    ASSERT_EQ(guion().mensajes().size(), 1);
    EXPECT_EQ(guion().mensajes()[0].texto, QStringLiteral("¿Graba?"));
    EXPECT_EQ(guion().mensajes()[0].estilo, 36);
    EXPECT_EQ(guion().mensajes()[0].titulo, QStringLiteral("Atencion"));
}

TEST(MsgBox, EsperaVariosMensajes)
{
    guion().esperaMensajes(2);
    vb::MsgBox(QStringLiteral("uno"));
    vb::MsgBox(QStringLiteral("dos"));
    EXPECT_EQ(guion().textos(), (QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
}

TEST(MsgBox, MensajeNoEsperadoFallaLaPrueba)
{
    EXPECT_NONFATAL_FAILURE(vb::MsgBox(QStringLiteral("sorpresa"), vb::vbYesNo + vb::vbDefaultButton2),
                            "sorpresa");
}

TEST(MsgBox, RespuestaSinUsarFallaLaPrueba)
{
    guion().responde(vb::vbOK);
    EXPECT_NONFATAL_FAILURE(guion().verificaSinPendientes(), "sin usar");
    guion().reinicia();
}

TEST(InputBox, TextoOVacioAlCancelar)
{
    guion().respondeEntrada(QStringLiteral("12"));
    guion().respondeEntrada(std::nullopt);
    EXPECT_EQ(vb::InputBox(QStringLiteral("Cantidad"), QStringLiteral("Aviso"), QStringLiteral("1")), QStringLiteral("12"));
    EXPECT_EQ(vb::InputBox(QStringLiteral("Cantidad")), QString());
    EXPECT_EQ(guion().dialogos().size(), 2);
}

struct CasoDefecto {
    const char* nombre;
    int estilo;
    int respuesta;
};

void PrintTo(const CasoDefecto& c, std::ostream* os) { *os << c.nombre; }

class RespuestaPorDefecto : public ::testing::TestWithParam<CasoDefecto> {};

TEST_P(RespuestaPorDefecto, SegunEstilo)
{
    EXPECT_EQ(ui::RespuestaPorDefecto(GetParam().estilo), GetParam().respuesta);
}

INSTANTIATE_TEST_SUITE_P(
    Mensajes, RespuestaPorDefecto,
    ::testing::Values(CasoDefecto{"ok", 0 + 64, vb::vbOK},
                      CasoDefecto{"anular_reintentar_omitir", 18, vb::vbAbort},
                      CasoDefecto{"si_no_segundo", 4 + 256, vb::vbNo},
                      CasoDefecto{"si_no_cancelar_tercero", 3 + 512, vb::vbCancel},
                      CasoDefecto{"reintentar_cancelar", 5, vb::vbRetry},
                      CasoDefecto{"tercero_que_no_existe", 1 + 512, vb::vbOK}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Mensajes, FiltrosVB)
{
    EXPECT_EQ(ui::FiltrosQt(QStringLiteral("Base de Datos de Microsoft Access |*.MDB")),
              QStringList{QStringLiteral("Base de Datos de Microsoft Access (*.MDB *.mdb)")});
    EXPECT_EQ(ui::FiltrosQt(QStringLiteral("Imagenes|*.jpg;*.png|Todos|*.*")),
              (QStringList{QStringLiteral("Imagenes (*.jpg *.JPG *.png *.PNG)"), QStringLiteral("Todos (*.*)")}));
}

// The Qt box: Spanish buttons, the default one, and the answer of the one clicked.
struct CasoCaja {
    const char* nombre;
    int estilo;
    QStringList botones;
    QString porDefecto;
    QString pulsa;
    int respuesta;
};

void PrintTo(const CasoCaja& c, std::ostream* os) { *os << c.nombre; }

class CajaQt : public ::testing::TestWithParam<CasoCaja> {};

TEST_P(CajaQt, BotonesEnCastellano)
{
    const CasoCaja& c = GetParam();
    QStringList vistos;
    QString defecto;
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(caja, nullptr);
        for (QAbstractButton* b : caja->buttons())
            vistos << b->text();
        defecto = caja->defaultButton() ? caja->defaultButton()->text() : QString();
        for (QAbstractButton* b : caja->buttons())
            if (b->text() == c.pulsa)
                b->click();
    });
    ui::MensajesQt qt;
    EXPECT_EQ(qt.Mensaje(QStringLiteral("texto"), c.estilo, QStringLiteral("Aviso")), c.respuesta);
    vistos.sort();
    QStringList esperados = c.botones;
    esperados.sort();
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(defecto, c.porDefecto);
}

INSTANTIATE_TEST_SUITE_P(
    Mensajes, CajaQt,
    ::testing::Values(
        CasoCaja{"aceptar", 64, {QStringLiteral("Aceptar")}, QStringLiteral("Aceptar"), QStringLiteral("Aceptar"), 1},
        CasoCaja{"anular_reintentar_omitir", 18,
                 {QStringLiteral("Anular"), QStringLiteral("Reintentar"), QStringLiteral("Omitir")},
                 QStringLiteral("Anular"), QStringLiteral("Omitir"), 5},
        CasoCaja{"si_no_por_defecto_no", 4 + 32 + 256, {QStringLiteral("Sí"), QStringLiteral("No")},
                 QStringLiteral("No"), QStringLiteral("Sí"), 6},
        CasoCaja{"si_no_cancelar", 3, {QStringLiteral("Sí"), QStringLiteral("No"), QStringLiteral("Cancelar")},
                 QStringLiteral("Sí"), QStringLiteral("Cancelar"), 2}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(Mensajes, EntradaQtDevuelveElTextoOCancelado)
{
    ui::MensajesQt qt;
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->setTextValue(QStringLiteral("7"));
        d->accept();
    });
    EXPECT_EQ(qt.Entrada(QStringLiteral("Cantidad"), QStringLiteral("Aviso"), QStringLiteral("1")), QStringLiteral("7"));
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(qt.Entrada(QStringLiteral("Cantidad"), QStringLiteral("Aviso"), QStringLiteral("1")), std::nullopt);
}

} // namespace
