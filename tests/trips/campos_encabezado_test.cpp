// The trip header's boxes take what the trip row can keep, and the driver's
// name follows the driver's code.

#include "prueba_ventana.h"

#include "support/mensajes_guionados.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kViaje = QStringLiteral("000100000050X");

class CamposEncabezado : public PruebaGrabacion {
protected:
    // Whether the trip column takes a text of `largo` characters: asked of
    // the database itself, on a row of its own that is then dropped.
    bool ColumnaAcepta(const QString& columna, int largo)
    {
        const QString sql = QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, %1) VALUES ('VJ', '999999999999X', '%2')")
                                .arg(columna, QString(largo, QLatin1Char('7')));
        const long nativo = Nativo(gDB->gCnn, sql);
        const bool guardado =
            nativo == 0
            && base_->valor(QStringLiteral("SELECT LEN(%1) FROM MV_VIAJES WHERE IDCOMPROBANTE = '999999999999X'").arg(columna))
                       .toInt()
                   == largo;
        base_->ejecuta(QStringLiteral("DELETE FROM MV_VIAJES WHERE IDCOMPROBANTE = '999999999999X'"));
        return guardado;
    }
    QString Guardado(const char* columna)
    {
        return base_->valor(QStringLiteral("SELECT %1 FROM MV_VIAJES WHERE IDCOMPROBANTE = '%2'")
                                .arg(QLatin1String(columna), kViaje))
            .toString();
    }
};

TEST_F(CamposEncabezado, CadaCajaTomaALoSumoLoQueSuColumnaGuarda)
{
    Nuevo();
    struct Caso {
        const char* dataField;
        const char* columna;
        bool escribible;  // the operator types it; else it is filled from a table
    };
    const Caso casos[] = {
        {"VEHICULO", "vehiculo", true},           {"CHOFER", "chofer", true},
        {"NOMBRE_CHOFER", "Nombre_chofer", false}, {"PRECINTO", "Precinto", true},
        {"OBSERVACIONES", "Observaciones", true},
    };
    const QString largo(300, QLatin1Char('7'));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.dataField);
        QLineEdit* campo = Campo(caso.dataField);
        campo->clear();
        if (caso.escribible)
            QTest::keyClicks(campo, largo);
        else
            campo->setText(largo);
        const qsizetype tomado = campo->text().size();
        ASSERT_GT(tomado, 0);
        // What the box took, the column keeps; a character more than the
        // column keeps never gets into the box.
        EXPECT_TRUE(ColumnaAcepta(QLatin1String(caso.columna), int(tomado)));
        EXPECT_LE(tomado, campo->maxLength());
        if (!ColumnaAcepta(QLatin1String(caso.columna), int(tomado) + 1))
            continue;
        // Only the observations' box stops short of its column (250 of 255).
        EXPECT_STREQ(caso.dataField, "OBSERVACIONES");
        EXPECT_EQ(tomado, 250);
    }
    EXPECT_FALSE(ColumnaAcepta(QStringLiteral("Observaciones"), 256));
}

TEST_F(CamposEncabezado, UnEncabezadoLlenoHastaElLimiteSeGuardaEntero)
{
    frmReparto& v = Nuevo();
    Valida("VEHICULO", QStringLiteral("AB123CD"));
    Valida("CHOFER", QStringLiteral("1"));
    const QString precinto = QStringLiteral("PRECINTO-%1").arg(QString(40, QLatin1Char('9')));
    const QString observaciones = QString(260, QLatin1Char('o'));
    QTest::keyClicks(Campo("PRECINTO"), precinto);
    QTest::keyClicks(Campo("OBSERVACIONES"), observaciones);
    v.CmTodos->click();
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList());
    EXPECT_EQ(Guardado("Precinto"), precinto.left(30));
    EXPECT_EQ(Guardado("Observaciones"), observaciones.left(250));
    EXPECT_EQ(Guardado("Nombre_chofer"), QStringLiteral("GOMEZ"));
}

TEST_F(CamposEncabezado, ElNombreDelChoferNoSeEscribeYSigueAlCodigo)
{
    frmReparto& v = Nuevo();
    Valida("CHOFER", QStringLiteral("1"));
    QLineEdit* nombre = Campo("NOMBRE_CHOFER");
    ASSERT_EQ(nombre->text(), QStringLiteral("GOMEZ"));

    // Typing over the name changes nothing; Enter and Tab pass it over.
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("SO"));
    QTest::keyClick(nombre, Qt::Key_Backspace);
    EXPECT_EQ(nombre->text(), QStringLiteral("GOMEZ"));
    EXPECT_TRUE(nombre->isReadOnly());
    EXPECT_EQ(nombre->focusPolicy(), Qt::NoFocus);

    // A code typed without Enter: the trip stores that driver's own name.
    Campo("CHOFER")->setText(QStringLiteral("2"));
    v.CmTodos->click();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Guardado("chofer").trimmed(), QStringLiteral("2"));
    EXPECT_EQ(Guardado("Nombre_chofer"), QStringLiteral("PEREZ"));
}

TEST_F(CamposEncabezado, SinChoferElViajeNoGuardaNombre)
{
    frmReparto& v = Nuevo();
    Valida("CHOFER", QStringLiteral("1"));
    ASSERT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("GOMEZ"));
    Campo("CHOFER")->clear();
    v.CmTodos->click();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Guardado("chofer").trimmed(), QString());
    EXPECT_EQ(Guardado("Nombre_chofer"), QString());
}

} // namespace
