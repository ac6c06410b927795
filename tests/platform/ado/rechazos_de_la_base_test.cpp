// A rule of the database's tables that refused a change (a duplicate key, a
// missing or too long value, a value no row answers to) is told to the
// operator in a plain sentence with its number, never in the database's own
// words; any other failure keeps its text.

#include "platform/ado/constantes.h"
#include "platform/ado/rechazos.h"
#include "support/mensajes_guionados.h"

#include <gtest/gtest.h>

namespace {

struct CasoRechazo {
    const char* nombre;
    long numero;
    const char* descripcion;
    const char* dice;  // what the operator reads ("" the description as it stands)
};
void PrintTo(const CasoRechazo& c, std::ostream* os) { *os << c.nombre; }

class RechazosDeLaBase : public ::testing::TestWithParam<CasoRechazo> {};

TEST_P(RechazosDeLaBase, SeDicenSinLasPalabrasDeLaBase)
{
    const CasoRechazo& c = GetParam();
    const QString descripcion = QLatin1String(c.descripcion);
    const QString marco = QStringLiteral("Ha ocurrido: ") + descripcion;
    const QString visto = ado::AvisoDelError(c.numero, descripcion, marco);
    if (QLatin1String(c.dice).isEmpty()) {
        EXPECT_FALSE(ado::EsReglaDeLaBase(c.numero, descripcion));
        EXPECT_EQ(visto, marco);
        return;
    }
    EXPECT_TRUE(ado::EsReglaDeLaBase(c.numero, descripcion));
    EXPECT_EQ(visto, QStringLiteral("La base de datos rechazo el cambio: %1 (error %2).")
                         .arg(QLatin1String(c.dice))
                         .arg(c.numero));
    EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(visto)) << visto.toStdString();
}

const char* const kDuplicados = "esos datos ya estaban grabados, otro puesto los grabo al mismo tiempo";

INSTANTIATE_TEST_SUITE_P(
    Casos, RechazosDeLaBase,
    ::testing::Values(
        CasoRechazo{"ClaveDuplicadaNativa", ado::nativos::ClaveDuplicada,
                    "UNIQUE constraint failed: MV_APLICACION.TCO_ORIGEN, MV_APLICACION.SUCURSAL_ORIGEN", kDuplicados},
        CasoRechazo{"IndiceUnicoNativo", ado::nativos::IndiceUnicoDuplicado,
                    "Cannot insert duplicate key row in object 'dbo.MV_APLICACION' with unique index 'IX'", kDuplicados},
        CasoRechazo{"NuloNativo", ado::nativos::NuloNoPermitido, "NOT NULL constraint failed: MV_VIAJES.FECHA",
                    "falta un dato obligatorio"},
        CasoRechazo{"TruncadoNativo", ado::nativos::Truncado, "String or binary data would be truncated.",
                    "un dato es mas largo de lo que admite"},
        CasoRechazo{"ClaveForaneaNativa", ado::nativos::ClaveForanea, "FOREIGN KEY constraint failed",
                    "un dato no corresponde a lo que tiene grabado"},
        // An error raised to the program carries ADO's number: its words tell.
        CasoRechazo{"DuplicadoPorSusPalabras", -2147217873,
                    "UNIQUE constraint failed: MV_APLICACION.TCO_ORIGEN, MV_APLICACION.SUCURSAL_ORIGEN", kDuplicados},
        CasoRechazo{"PrimariaDeSqlServerPorSusPalabras", -2147217873,
                    "Violation of PRIMARY KEY constraint 'PK_MV_VIAJES'. Cannot insert duplicate key in object "
                    "'dbo.MV_VIAJES'.",
                    kDuplicados},
        CasoRechazo{"NuloDeSqlServerPorSusPalabras", -2147217873,
                    "Cannot insert the value NULL into column 'FECHA', table 'MV_VIAJES'",
                    "falta un dato obligatorio"},
        CasoRechazo{"ChequeoPorSusPalabras", -2147217873, "CHECK constraint failed: CANTIDAD > 0",
                    "un dato no corresponde a lo que tiene grabado"},
        // A value its column's type does not take.
        CasoRechazo{"ConversionNativa", 245,
                    "Conversion failed when converting the varchar value 'abc' to data type int.",
                    "un dato no es del tipo que admite"},
        CasoRechazo{"FechaNativa", 241, "Conversion failed when converting date and/or time from character string.",
                    "un dato no es del tipo que admite"},
        CasoRechazo{"DesbordeNativo", 8115, "Arithmetic overflow error converting numeric to data type numeric.",
                    "un dato no es del tipo que admite"},
        CasoRechazo{"ConversionDeSqlServerPorSusPalabras", -2147217913,
                    "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Conversion failed when converting the "
                    "varchar value 'abc' to data type int.",
                    "un dato no es del tipo que admite"},
        CasoRechazo{"AvisoDeUnDisparadorQuedaComoEsta", ado::nativos::ClaveForanea, "Documento retenido", ""},
        CasoRechazo{"BaseOcupadaQuedaComoEsta", ado::nativos::BloqueoAgotado,
                    "La base de datos esta ocupada por otro puesto", ""},
        CasoRechazo{"DiscoLlenoQuedaComoEsta", ado::nativos::BaseLlena, "No queda lugar en el disco", ""},
        CasoRechazo{"SintaxisQuedaComoEsta", -2147217900, "Sintaxis incorrecta cerca de 'FROM'", ""}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace

namespace {

struct CasoFalla {
    const char* nombre;
    long numero;  // the database's number, or ADO's of an error raised
    QString descripcion;
    QString dice;  // what the operator reads
};
void PrintTo(const CasoFalla& c, std::ostream* os) { *os << c.nombre; }

class FallasDeLaBase : public ::testing::TestWithParam<CasoFalla> {};

// A lock held past the wait, a full disk or a database this user may only
// read is told in the data layer's own sentence; the database's or the
// system's words it carries in parentheses stay in the description (what
// the log keeps) and out of the box.
TEST_P(FallasDeLaBase, SeDicenEnLasPalabrasDelAviso)
{
    const CasoFalla& c = GetParam();
    EXPECT_TRUE(MensajesGuionados::TextoDeLaBase(c.descripcion)) << c.descripcion.toStdString();
    EXPECT_EQ(ado::TextoParaElOperador(c.numero, c.descripcion), c.dice);
    EXPECT_EQ(ado::AvisoDelError(c.numero, c.descripcion, QStringLiteral("Ha ocurrido: ") + c.descripcion),
              QStringLiteral("Ha ocurrido: ") + c.dice);
    EXPECT_FALSE(MensajesGuionados::TextoDeLaBase(ado::TextoParaElOperador(c.numero, c.descripcion)));
}

const QString kOcupada = QStringLiteral("La base de datos esta ocupada por otro puesto: se espero 5 segundos sin poder "
                                        "grabar. Intente de nuevo cuando termine.");

INSTANTIATE_TEST_SUITE_P(
    Casos, FallasDeLaBase,
    ::testing::Values(
        CasoFalla{"OcupadaNativa", ado::nativos::BloqueoAgotado,
                  ado::DescripcionBaseOcupada(5, QStringLiteral("database is locked")), kOcupada},
        CasoFalla{"OcupadaLevantada", ado::errores::TiempoAgotado,
                  ado::DescripcionBaseOcupada(5, QStringLiteral("database table is locked")), kOcupada},
        CasoFalla{"LlenaNativa", ado::nativos::BaseLlena,
                  ado::DescripcionBaseLlena(QStringLiteral("/datos/REPARTO.db"), QStringLiteral("database or disk is full")),
                  QStringLiteral("No queda lugar en el disco para grabar en la base de datos /datos/REPARTO.db.")},
        CasoFalla{"LlenaLevantadaEnCarpetaConParentesis", ado::errores::ErrorEnComando,
                  ado::DescripcionBaseLlena(QStringLiteral("/datos (copia)/REPARTO.db"),
                                            QStringLiteral("No space left on device")),
                  QStringLiteral("No queda lugar en el disco para grabar en la base de datos /datos (copia)/REPARTO.db.")},
        CasoFalla{"CuotaDelDisco", ado::nativos::BaseLlena,
                  ado::DescripcionBaseLlena(QStringLiteral("/datos/REPARTO.db"), QStringLiteral("Disk quota exceeded")),
                  QStringLiteral("No queda lugar en el disco para grabar en la base de datos /datos/REPARTO.db.")},
        CasoFalla{"SoloLectura", ado::nativos::BaseSoloLectura,
                  ado::DescripcionBaseSoloLectura(QStringLiteral("/datos (copia)/REPARTO.db"),
                                                  QStringLiteral("attempt to write a readonly database")),
                  QStringLiteral("No se puede grabar en la base de datos /datos (copia)/REPARTO.db: este usuario solo "
                                 "puede leerla. Verifique los permisos del archivo y de su carpeta.")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
