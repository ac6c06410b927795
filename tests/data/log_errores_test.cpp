#include "data/log_errores.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using log_errores::Dialogo;

namespace {
const QDateTime kMomento(QDate(2026, 3, 7), QTime(9, 5, 2));
}

TEST(LogErrores, TextoDelError)
{
    EXPECT_EQ(log_errores::TextoError(-2147217900, QStringLiteral("  Sintaxis incorrecta  ")),
              QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900) Sintaxis incorrecta"));
    EXPECT_EQ(log_errores::TextoError(13, QStringLiteral("Type mismatch")),
              QStringLiteral("Ha ocurrido el Siguiente Error (13) Type mismatch"));
}

TEST(LogErrores, PalabrasDeRespuesta)
{
    struct Caso { int respuesta; const char16_t* datos; const char16_t* global; };
    const Caso casos[] = {
        {1, u"", u""},          {2, u"Cancelar", u"Cancelar"}, {3, u"Abortar", u"Abortar"},
        {4, u"Reintentar", u"Reintentar"}, {5, u"Ignorar", u"Ignorar"},
        {6, u"S\u00ed", u"Si"}, {7, u"No", u"No"},             {0, u"", u""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(log_errores::PalabraRespuesta(c.respuesta, Dialogo::Datos), QString::fromUtf16(c.datos));
        EXPECT_EQ(log_errores::PalabraRespuesta(c.respuesta, Dialogo::Global), QString::fromUtf16(c.global));
    }
}

TEST(LogErrores, LineaConYSinRutina)
{
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (5) Llamada no valida");
    EXPECT_EQ(log_errores::LineaLogErrores(kMomento, QStringLiteral(" - CargaDatos"), mensaje, 5, Dialogo::Global),
              QStringLiteral("03-07-2026 09:05:02 Rutina: - CargaDatos Mensaje ") + mensaje
                  + QStringLiteral(" Respondio : Ignorar"));
    EXPECT_EQ(log_errores::LineaLogErrores(kMomento, QString(), mensaje, 6, Dialogo::Datos),
              QStringLiteral("03-07-2026 09:05:02 Rutina:  Mensaje ") + mensaje
                  + QStringLiteral(" Respondi\u00f3 : S\u00ed"));
}

TEST(LogErrores, SeAgregaEn1252ConCrLf)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("QZERR.LOG"));
    {
        QFile previo(ruta);
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
        previo.write("linea anterior\r\n");
    }
    ASSERT_TRUE(log_errores::AgregaLinea(ruta, QStringLiteral("Respondi\u00f3 : S\u00ed")));
    ASSERT_TRUE(log_errores::AgregaLinea(ruta, QStringLiteral("otra")));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), QByteArray("linea anterior\r\nRespondi\xf3 : S\xed\r\notra\r\n"));
}

TEST(LogErrores, CarpetasDelLog)
{
    QTemporaryDir dir;
    qputenv("REPARTO_TEMP", (dir.path() + QStringLiteral("/")).toLocal8Bit());
    EXPECT_EQ(log_errores::RutaLogGlobal(), dir.path() + QStringLiteral("/QZERR.LOG"));
    qunsetenv("REPARTO_TEMP");
    EXPECT_TRUE(log_errores::RutaLogGlobal().endsWith(QStringLiteral("/QZERR.LOG")));
    EXPECT_FALSE(log_errores::RutaLogGlobal().contains(QStringLiteral("//")));
    EXPECT_EQ(QDir::cleanPath(log_errores::RutaLogDatos()),
              QDir::cleanPath(qEnvironmentVariable("REPARTO_HOME") + QStringLiteral("/QZERR.LOG")));
}
