// F5 on a trip header box whose box is shorter than the code its lookup
// returns, or such a code pasted into it: the code is refused with a message
// and the box, with what hangs on it (the driver's name, the vehicle's plate
// and capacity), stays as it was; the box never cuts the code into another
// driver's or vehicle's.

#include "consulta_tecleada.h"

#include "support/mensajes_guionados.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kViaje = QStringLiteral("000100000050X");

class ConsultaMasLargaQueSuCaja : public PruebaConsultaTecleada {
protected:
    QString Guardado(const char* columna)
    {
        return base_
            ->valor(QStringLiteral("SELECT %1 FROM MV_VIAJES WHERE IDCOMPROBANTE = '%2'").arg(QLatin1String(columna), kViaje))
            .toString();
    }
};

TEST_F(ConsultaMasLargaQueSuCaja, ElCodigoQueNoCabeSeRechazaYLaCajaQuedaComoEstaba)
{
    // A driver whose code is one character longer than the trip keeps, and
    // the driver that code would be cut into; likewise a vehicle, on an
    // installation whose plates are wider than the trip's column.
    base_->ejecuta(QStringLiteral("INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES ('12345', 'LARGO', 'ANA')"));
    base_->ejecuta(QStringLiteral("INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES ('1234', 'CORTO', 'LUIS')"));
    base_->ejecuta(QStringLiteral("ALTER TABLE MA_VEHICULOS ALTER COLUMN PATENTE varchar(14) NULL"));
    base_->ejecuta(QStringLiteral("INSERT INTO MA_VEHICULOS (Codigo, PATENTE, cap_kilos, cap_m3) "
                                  "VALUES ('98', 'ZZ-0001-LARGA', 9999, 99)"));
    base_->ejecuta(QStringLiteral("INSERT INTO MA_VEHICULOS (Codigo, PATENTE, cap_kilos, cap_m3) "
                                  "VALUES ('99', 'ZZ-0001-LA', 1, 1)"));

    struct Caso {
        const char* dataField;
        int columnaBusqueda;   // the lookup's search box: APELLIDO, PATENTE
        const char* busqueda;  // what the operator types to find the row
        const char* elegido;   // the code the row returns
        const char* mensaje;
    };
    const Caso casos[] = {
        {"CHOFER", 1, "LARGO", "12345",
         "El valor elegido \"12345\" tiene 5 caracteres y este campo admite 4: el campo queda como estaba."},
        {"VEHICULO", 0, "ZZ-0001-LARGA", "ZZ-0001-LARGA",
         "El valor elegido \"ZZ-0001-LARGA\" tiene 13 caracteres y este campo admite 10: el campo queda como "
         "estaba."},
    };

    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    Valida("CHOFER", QStringLiteral("1"));
    Valida("VEHICULO", QStringLiteral("AB123CD"));
    ASSERT_EQ(MensajesGuionados::instancia().textos(), QStringList());
    // What hangs on the two boxes, before each lookup and after it.
    const auto encabezado = [&] {
        return QStringList{Campo("CHOFER")->text(), Campo("NOMBRE_CHOFER")->text(), Campo("VEHICULO")->text(),
                           v.LblDescVehiculo->text(), v.lblCapKG->text(), v.lblCapM3->text()};
    };
    const QStringList antes = encabezado();
    ASSERT_EQ(antes, (QStringList{"1", "GOMEZ", "AB123CD", "AB123CD", "3.500,00", "18,000"}));

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dataField);
        MensajesGuionados::instancia().reinicia();
        MensajesGuionados::instancia().responde(vb::vbOK);
        columnaBusqueda_ = c.columnaBusqueda;
        busqueda_ = QLatin1String(c.busqueda);
        elegido_.clear();
        QLineEdit* campo = Campo(c.dataField);
        ASSERT_LT(campo->maxLength(), int(qstrlen(c.elegido)));
        v.IndiceCampoActual = campo->property("Index").toInt();
        v.UtilDex1_click(QStringLiteral("CONSULTAR"));

        EXPECT_EQ(elegido_, QLatin1String(c.elegido));
        ASSERT_EQ(MensajesGuionados::instancia().textos(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(MensajesGuionados::instancia().mensajes()[0].estilo, vb::vbInformation);
        EXPECT_EQ(MensajesGuionados::instancia().mensajes()[0].titulo, QStringLiteral("Aviso al operador..."));
        EXPECT_EQ(encabezado(), antes);
    }

    // The trip keeps the driver and vehicle it had.
    MensajesGuionados::instancia().reinicia();
    v.CmTodos->click();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(Guardado("chofer").trimmed(), QStringLiteral("1"));
    EXPECT_EQ(Guardado("Nombre_chofer"), QStringLiteral("GOMEZ"));
    EXPECT_EQ(Guardado("vehiculo"), QStringLiteral("AB123CD"));
}

TEST_F(ConsultaMasLargaQueSuCaja, UnCodigoPegadoQueNoCabeSeRechazaEntero)
{
    base_->ejecuta(QStringLiteral("INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES ('12345', 'LARGO', 'ANA')"));
    base_->ejecuta(QStringLiteral("INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES ('1234', 'CORTO', 'LUIS')"));
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    Valida("CHOFER", QStringLiteral("1"));
    QLineEdit* chofer = Campo("CHOFER");

    // Pasted over the whole box: refused whole, the box as it was.
    MensajesGuionados::instancia().responde(vb::vbOK);
    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    chofer->setFocus();
    chofer->selectAll();
    chofer->paste();
    QCoreApplication::processEvents();
    EXPECT_EQ(MensajesGuionados::instancia().textos(),
              QStringList{QStringLiteral("El texto pegado tiene mas caracteres de los que admite este campo (4): el "
                                         "campo queda como estaba.")});
    EXPECT_EQ(chofer->text(), QStringLiteral("1"));
    Valida("CHOFER", chofer->text());
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("GOMEZ"));

    // Typing stops at the box's end, as always, with no message; a code
    // that fits is pasted as it is.
    MensajesGuionados::instancia().reinicia();
    chofer->clear();
    QTest::keyClicks(chofer, QStringLiteral("12345"));
    QCoreApplication::processEvents();
    EXPECT_EQ(chofer->text(), QStringLiteral("1234"));
    chofer->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("2"));
    chofer->paste();
    QCoreApplication::processEvents();
    EXPECT_EQ(chofer->text(), QStringLiteral("2"));
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList());
}

TEST_F(ConsultaMasLargaQueSuCaja, UnCodigoQueCabeSeTomaComoAntes)
{
    base_->ejecuta(QStringLiteral("INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES ('1234', 'CORTO', 'LUIS')"));
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    columnaBusqueda_ = 1;
    busqueda_ = QStringLiteral("CORTO");
    v.IndiceCampoActual = Campo("CHOFER")->property("Index").toInt();
    v.UtilDex1_click(QStringLiteral("CONSULTAR"));

    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList());
    EXPECT_EQ(Campo("CHOFER")->text(), QStringLiteral("1234"));
    EXPECT_EQ(Campo("NOMBRE_CHOFER")->text(), QStringLiteral("CORTO"));
}

} // namespace
