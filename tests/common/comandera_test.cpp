/*
 * Tests how ObtieneComandera picks a workstation's printer from Comanderas.cfg, a file of fixed
 * 910-byte records, and how the record's fields are decoded. Registro builds records by hand,
 * Escribe stores them, and the routine leaves what it read in the global gRegistroComandera, where
 * the tests look for it. The program folder, the workstation and that record are process-wide
 * state, so the fixture sets them before each test and puts them back or clears them afterwards.
 * The last tests decode fields without any file.
 */
#include "common/comandera.h"

#include "data/estado_inicio.h"
#include "platform/vexanor/cls_sistema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A stored record built by hand: each text at its offset, NUL padding.
QByteArray Registro(const QByteArray& clave, const QByteArray& impresora)
{
    // The key takes bytes 0 to 253 and the printer starts at 254. Each replace overwrites as many
    // bytes as it inserts, so the length stays 910 while the texts fit their fields.
    QByteArray r(910, '\0');
    r.replace(0, clave.size(), clave);
    r.replace(254, impresora.size(), impresora);
    return r;
}

// Every test gets its own program folder and workstation.
class Comanderas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        homeAnterior_ = qgetenv("REPARTO_HOME");
        // ObtieneComandera then looks for Comanderas.cfg inside the temporary folder.
        qputenv("REPARTO_HOME", carpeta_.path().toLocal8Bit());
        claveAnterior_ = gClaveEstacion;
        // fijaEstacion hands back the station it replaces, which TearDown needs in order to
        // restore it.
        estacionAnterior_ = clsSistema::fijaEstacion(clsSistema::Estacion{"PC-DEPOSITO", "JUAN"});
        // A record left by an earlier test would otherwise look like one read by this test.
        gRegistroComandera = RegistroComandera();
    }
    void TearDown() override
    {
        qputenv("REPARTO_HOME", homeAnterior_);
        gClaveEstacion = claveAnterior_;
        clsSistema::fijaEstacion(estacionAnterior_);
        gRegistroComandera = RegistroComandera();
    }
    static void Estacion(const QString& nombrePC, const QString& usuario)
    {
        clsSistema::fijaEstacion(clsSistema::Estacion{nombrePC, usuario});
    }
    QString Ruta() const { return QDir(carpeta_.path()).filePath("Comanderas.cfg"); }
    void Escribe(const QByteArray& bytes) const
    {
        QFile f(Ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir carpeta_;

private:
    QByteArray homeAnterior_;
    QString claveAnterior_;
    std::optional<clsSistema::Estacion> estacionAnterior_;
};

} // namespace

TEST_F(Comanderas, MissingFileIsCreatedEmpty)
{
    bool encontrado = false;
    ObtieneComandera(encontrado, "");
    EXPECT_FALSE(encontrado);
    ASSERT_TRUE(QFile::exists(Ruta()));
    EXPECT_EQ(QFile(Ruta()).size(), 0);
    EXPECT_EQ(ValorCampoComandera(gRegistroComandera.Clave), "");
    EXPECT_EQ(ValorCampoComandera(gRegistroComandera.Impresora), "");
}

TEST_F(Comanderas, AThousandBytesHoldOneRecord)
{
    // The 90 bytes after the record are a partial record, never read.
    Escribe(Registro("PC-DEPOSITO|JUAN", "Cocina") + Registro("PC-DEPOSITO|JUAN", "Barra").left(90));
    bool encontrado = false;
    ObtieneComandera(encontrado, "");
    EXPECT_TRUE(encontrado);
    EXPECT_EQ(ValorCampoComandera(gRegistroComandera.Impresora), "Cocina");

    // 910 + 90 bytes again, now with a key that does not match. The whole record that was read
    // stays in the global although nothing was found, and the file keeps its 1000 bytes.
    Escribe(Registro("OTRA-PC|ANA", "Cocina") + QByteArray(90, 'x'));
    encontrado = false;
    ObtieneComandera(encontrado, "");
    EXPECT_FALSE(encontrado);
    EXPECT_EQ(ValorCampoComandera(gRegistroComandera.Clave), "OTRA-PC|ANA");
    EXPECT_EQ(QFile(Ruta()).size(), 1000);
}

TEST_F(Comanderas, ChoiceOfTheWorkstationRecord)
{
    Escribe(Registro("PC-DEPOSITO|JUAN", "")              // names no printer
            + Registro("pc-deposito|juan", "Cocina")      // key differs only in case
            + Registro("PC-DEPOSITO|JUAN", "Barra")
            + Registro("OTRA-PC|ANA", "Caja"));
    struct Caso {
        const char* nombre;
        const char* impresora;
        bool encontrado;
        const char* registro;  // printer of the record left in gRegistroComandera
    };
    // The search stops at the first match, so the global holds the chosen record. On a miss it has
    // read to the end and holds the last one, Caja, whatever printer was asked for.
    const Caso casos[] = {
        {"no printer asked: first that names one", "", true, "Cocina"},
        {"printer in small letters", "barra", true, "Barra"},
        {"printer in capitals", "COCINA", true, "Cocina"},
        {"printer of another workstation", "Caja", false, "Caja"},
        {"printer nobody has", "Horno", false, "Caja"},
    };
    for (const Caso& c : casos) {
        bool encontrado = false;
        ObtieneComandera(encontrado, c.impresora);
        EXPECT_EQ(encontrado, c.encontrado) << c.nombre;
        EXPECT_EQ(ValorCampoComandera(gRegistroComandera.Impresora), c.registro) << c.nombre;
    }

    bool encontrado = true;  // never set back to false
    // The routine only ever raises the flag, so a caller has to clear it before each call, as the
    // loop above does.
    ObtieneComandera(encontrado, "Horno");
    EXPECT_TRUE(encontrado);
}

TEST_F(Comanderas, WorkstationKeyWithBlanksAround)
{
    // The blanks fall at the two ends of the joined key, " PC-DEPOSITO|JUAN ", and must not
    // prevent the match.
    Estacion(" PC-DEPOSITO", "JUAN ");
    Escribe(Registro("PC-DEPOSITO|JUAN", "Cocina"));
    bool encontrado = false;
    ObtieneComandera(encontrado, "");
    EXPECT_TRUE(encontrado);
}

TEST_F(Comanderas, UnaEstacionDeNombresLargosEncuentraSuComanderaPorSuClaveEntera)
{
    // Linux host names reach 64 characters; the record keeps 254.
    const QString host = QStringLiteral("deposito-central-") + QString(47, QLatin1Char('h'));
    // The fixed part has 17 characters and the filler 47. With the bar and the 20 characters of
    // the user, the whole key comes to 85.
    ASSERT_EQ(host.size(), 64);
    const QString usuario = QStringLiteral("operador.turno.noche");
    const QString clave = host + QLatin1Char('|') + usuario;
    // The program's workstation key is upper-cased and cut to 50: it names
    // another station here, and takes no part in the search.
    gClaveEstacion = clave.toUpper().left(50);
    // 64 + 1 + 189 = 254 characters fill the key field with no padding left; one more makes the
    // key that cannot fit.
    const QString largaDe254 = QString(64, QLatin1Char('p')) + QLatin1Char('|') + QString(189, QLatin1Char('u'));
    const QString largaDe255 = largaDe254 + QLatin1Char('u');
    ASSERT_EQ(largaDe254.size(), 254);

    struct Caso {
        const char* nombre;
        QString host;
        QString usuario;
        bool encontrado;
        const char* impresora;  // of the record taken
    };
    const Caso casos[] = {
        {"57 characters or more, in any case", host.toUpper(), usuario, true, "Cocina larga"},
        {"a key of exactly 254 characters", largaDe254.section('|', 0, 0), largaDe254.section('|', 1), true,
         "Barra 254"},
        // A key the record cannot hold whole is no record's, not even the one
        // that holds its first 254 characters.
        {"a key of 255 characters", largaDe255.section('|', 0, 0), largaDe255.section('|', 1), false, ""},
    };
    // First, a record keyed by the cut key: not this station's.
    Escribe(Registro(clave.left(50).toLatin1(), "Caja cortada")
            + Registro(clave.toLatin1(), "Cocina larga")
            + Registro(largaDe254.toLatin1(), "Barra 254"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Estacion(c.host, c.usuario);
        bool encontrado = false;
        ObtieneComandera(encontrado, "");
        EXPECT_EQ(encontrado, c.encontrado);
        // After a miss the global holds a record that was merely read, so its printer says nothing
        // and is not compared.
        if (c.encontrado) {
            EXPECT_EQ(ValorCampoComandera(gRegistroComandera.Impresora), QLatin1String(c.impresora));
        }
    }
}

TEST_F(Comanderas, FieldsAtTheirOffsets)
{
    QByteArray r = Registro("PC-DEPOSITO|JUAN", "Cocina");
    // Writes in place like Registro, so later fields keep their offsets. A text must be no longer
    // than its field: 404 to 408 is the port, 412 to 561 the company.
    auto pone = [&r](int desde, const QByteArray& texto) { r.replace(desde, texto.size(), texto); };
    pone(404, "COM3");
    pone(409, "r1");
    pone(411, "S");
    // The literal is split because the letter a is a hex digit and would be taken into the \xF1
    // escape.
    pone(412, "Pe\xF1" "a Hnos.");
    pone(562, "s");
    pone(563, "San Mart\xEDn 120");
    pone(713, "N");
    // Offset 714 gets a blank and 715 is left as NUL, giving the two kinds of unset mark checked
    // below.
    pone(714, " ");
    pone(716, "Gracias por su compra");
    pone(866, "x");
    pone(867, "reservado tres");
    pone(887, "reservado cuatro");
    pone(907, "S");
    pone(908, "r5");
    const RegistroComandera c = RegistroComandera::DesdeBytes(r);

    EXPECT_EQ(ValorCampoComandera(c.Clave), "PC-DEPOSITO|JUAN");
    EXPECT_EQ(ValorCampoComandera(c.Impresora), "Cocina");
    EXPECT_EQ(PuertoComandera(c.Puerto), 3);
    // Two characters fill this field completely, so it compares directly, without
    // ValorCampoComandera to drop padding.
    EXPECT_EQ(c.Reservado1, "r1");
    EXPECT_EQ(ValorCampoComandera(c.Empresa), "Peña Hnos.");
    EXPECT_EQ(ValorCampoComandera(c.Direccion), "San Martín 120");
    EXPECT_EQ(ValorCampoComandera(c.Pie), "Gracias por su compra");
    EXPECT_EQ(c.Reservado2, "x");
    EXPECT_EQ(ValorCampoComandera(c.Reservado3), "reservado tres");
    EXPECT_EQ(ValorCampoComandera(c.Reservado4), "reservado cuatro");
    EXPECT_EQ(c.Reservado5, "r5");

    struct Marca {
        const char* nombre;
        QString campo;
        bool activa;
    };
    // S in either case switches a mark on; N, a blank and NUL padding all leave it off.
    const Marca marcas[] = {
        {"ImprimeEmpresa S", c.ImprimeEmpresa, true},
        {"ImprimeDireccion s", c.ImprimeDireccion, true},
        {"ImprimeNumero N", c.ImprimeNumero, false},
        {"ImprimeCliente blank", c.ImprimeCliente, false},
        {"ImprimePie padding", c.ImprimePie, false},
        {"ItemDosLineas S", c.ItemDosLineas, true},
    };
    for (const Marca& m : marcas)
        EXPECT_EQ(MarcaComandera(m.campo), m.activa) << m.nombre;
}

TEST_F(Comanderas, PortNumber)
{
    struct Caso {
        QString campo;
        qint32 puerto;
    };
    // Each text is five characters, the width of the port field. The number is what follows COM in
    // any letter case, and a field without digits gives 0.
    const Caso casos[] = {
        {QString("COM1") + QChar(0), 1},
        {"com12", 12},
        {"Com4 ", 4},
        {QString("COM") + QChar(0) + QChar(0), 0},
        {QString(5, QChar(0)), 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PuertoComandera(c.campo), c.puerto) << c.campo.toStdString();
}

TEST_F(Comanderas, ClearedRecordIsAllPadding)
{
    const RegistroComandera r;
    // A cleared text field is full of NULs at its fixed width, not an empty string, so code that
    // reads it has to drop the padding first.
    EXPECT_EQ(r.Clave, QString(254, QChar(0)));
    EXPECT_EQ(r.Reservado5, QString(2, QChar(0)));
    EXPECT_FALSE(MarcaComandera(r.ImprimeEmpresa));
}
