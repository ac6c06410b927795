// The pool's amounts are shown with the decimals the company configured
// ("CantidadDecimales", read at start-up): a whole number up to the 28 a
// decimal number carries. Any other setting (a number no amount is shown
// with, one past what 32 or 64 bits hold) shows the locale's currency
// digits, as a missing one does, and "Cargar Comprobantes" fills the list at
// once instead of building texts of billions of zeros.

#include "prueba_ventana.h"

#include "common/formatos.h"
#include "platform/files/archivos.h"
#include "platform/vb/locale.h"

#include <QRegularExpression>

namespace {

class DecimalesConfigurados : public PruebaVentana {
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
        // As the program points the formats at the preloaded setting.
        anterior_ = fuentesFormatos().cantidadDecimales;
        fuentesFormatos().cantidadDecimales = [] { return gCantidadDecimales; };
    }
    void TearDown() override
    {
        fuentesFormatos().cantidadDecimales = anterior_;
        RestableceConfiguracionPrecargada();
        PruebaVentana::TearDown();
    }
    // The decimals of every amount the pool shows, one entry per row.
    QList<int> DecimalesDelPozo(frmReparto& v)
    {
        static const QRegularExpression importe(QStringLiteral("^-?[0-9.]+(,([0-9]*))?$"));
        QList<int> decimales;
        QAbstractItemModel* modelo = v.ListView1->model();
        for (int fila = 0; fila < modelo->rowCount(); ++fila) {
            for (int columna = 0; columna < modelo->columnCount(); ++columna) {
                const QModelIndex i = modelo->index(fila, columna);
                if (modelo->data(i, Qt::TextAlignmentRole).toInt() != int(Qt::AlignRight | Qt::AlignVCenter))
                    continue;
                const QString texto = modelo->data(i, Qt::DisplayRole).toString().trimmed();
                const QRegularExpressionMatch m = importe.match(texto);
                EXPECT_TRUE(m.hasMatch()) << texto.toStdString();
                decimales << int(m.captured(2).size());
            }
        }
        return decimales;
    }

private:
    std::function<QString()> anterior_;
};

} // namespace

TEST_F(DecimalesConfigurados, ElPozoMuestraLosDecimalesConfiguradosOLosDeLaMoneda)
{
    const int moneda = vb::locale().digitosMoneda;
    const struct {
        const char* valor;  // nullptr: no setting
        int decimales;
    } casos[] = {
        {nullptr, moneda},        {"3", 3},       {" 1 decimal", 1},   {"28", 28},
        {"29", moneda},           {"-1", moneda}, {"2147483647", moneda}, {"1e30", moneda},
        {"1e400", moneda},        {"tres", moneda},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(sin ajuste)");
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CantidadDecimales'"));
        if (c.valor)
            Configura(QStringLiteral("CantidadDecimales"), QLatin1String(c.valor));
        RestableceConfiguracion();
        CfgMasUsadas(archivos::CarpetaPrograma());
        frmReparto& v = Carga();
        Valida("NUMERO", QStringLiteral("50"));
        const QList<int> decimales = DecimalesDelPozo(v);
        ASSERT_FALSE(decimales.isEmpty());
        for (int d : decimales)
            EXPECT_EQ(d, c.decimales);
    }
}
