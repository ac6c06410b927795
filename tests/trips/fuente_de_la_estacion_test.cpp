// The load guide dressed with the interface font of the workstation's
// settings file: a size the setting cannot take (beyond any number, far too
// large, none at all) is passed over as a missing one is, and every caption
// shows at the size it has without the setting.

#include "prueba_ventana.h"

#include "data/db_dll.h"
#include "platform/files/archivos.h"
#include "platform/ini/ini.h"
#include "platform/vexanor/cls_sistema.h"
#include "startup/ini_estacion.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <vector>

namespace {

// A control that shows a caption, with the caption.
struct Rotulo {
    QWidget* control;
    QString texto;
};

std::vector<Rotulo> Rotulos(QWidget& ventana)
{
    std::vector<Rotulo> rotulos;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        QString texto;
        if (auto* l = qobject_cast<QLabel*>(w))
            texto = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texto = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texto = g->title();
        if (!texto.trimmed().isEmpty())
            rotulos.push_back({w, texto});
    }
    return rotulos;
}

} // namespace

class FuenteDeLaEstacion : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        QFile::remove(ini::RutaArchivo(kArchivoIniEstacion));
    }
    void TearDown() override
    {
        QFile::remove(ini::RutaArchivo(kArchivoIniEstacion));
        PruebaVentana::TearDown();
    }
    // The user's font size on this database, as the settings file holds it.
    void TamanioEnElArchivo(const QString& valor)
    {
        const QString seccion = gSistema->UsuarioWindows().toUpper() + QLatin1Char('_') + gDB->gDBName.toUpper()
                                + QStringLiteral("FontSize");
        ASSERT_TRUE(archivos::EscribeTexto(ini::RutaArchivo(kArchivoIniEstacion),
                                           QLatin1Char('[') + seccion + QStringLiteral("]\r\nFontSize=") + valor
                                               + QStringLiteral("\r\n")));
    }
    // The point size of every caption of a freshly loaded window.
    std::vector<double> Tamanios()
    {
        std::vector<double> tamanios;
        for (const Rotulo& r : Rotulos(Carga()))
            tamanios.push_back(r.control->font().pointSizeF());
        return tamanios;
    }
};

TEST_F(FuenteDeLaEstacion, UnTamanioQueNoPuedeSerSePasaPorAltoYLosRotulosSeVen)
{
    const std::vector<double> sinArchivo = Tamanios();
    ASSERT_GT(sinArchivo.size(), 20u);

    for (const char* valor : {"1e308", "1e400", "500", "24", "13", "0", "-9", "abc"}) {
        SCOPED_TRACE(valor);
        TamanioEnElArchivo(QString::fromLatin1(valor));
        frmReparto& v = Carga();
        const std::vector<Rotulo> rotulos = Rotulos(v);
        ASSERT_EQ(rotulos.size(), sinArchivo.size());
        for (size_t i = 0; i < rotulos.size(); ++i) {
            const Rotulo& r = rotulos[i];
            SCOPED_TRACE(r.control->objectName().toStdString() + " \"" + r.texto.toStdString() + "\"");
            EXPECT_EQ(r.control->font().pointSizeF(), sinArchivo[i]);
            // Letters of a readable height whose caption takes room.
            const QFontMetrics medidas(r.control->font());
            EXPECT_GT(medidas.height(), 5);
            EXPECT_LT(medidas.height(), 40);
            EXPECT_GT(medidas.horizontalAdvance(r.texto), 0);
        }
    }

    // A size the setting can take is applied.
    TamanioEnElArchivo(QStringLiteral("11"));
    EXPECT_NE(Tamanios(), sinArchivo);
}
