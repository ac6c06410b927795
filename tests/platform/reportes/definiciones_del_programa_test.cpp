// The program's report files (reportes/): each reads, and on every line of
// every band each element keeps clear of the next one: a value has a box,
// and a text without one is narrower than the room before its neighbour.

#include "platform/reportes/definicion_reporte.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kReportes = QStringLiteral(REPARTO_SOURCE_DIR "/reportes");

// Each of the program's report files, its name and its text; there are at
// least the seven the program prints.
void LeeDefiniciones(std::vector<std::pair<QString, QByteArray>>& definiciones)
{
    const QStringList archivos = QDir(kReportes).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_GE(archivos.size(), 7);
    for (const QString& archivo : archivos) {
        QFile f(QDir(kReportes).filePath(archivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
        definiciones.emplace_back(archivo, f.readAll());
    }
}

struct Caja {
    QString que;  // for messages
    double x = 0, y = 0, ancho = 0, alto = 0;
    bool imagen = false;
};

// How wide a text prints, in millimetres (DejaVu Sans, as the reports).
double AnchoTexto(const QString& texto, double puntos, bool negrita)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, int(std::lround(puntos * 254.0 / 72.0))));  // tenths of a millimetre
    f.setBold(negrita);
    return QFontMetricsF(f).horizontalAdvance(texto) / 10.0;
}

double AltoLinea(double puntos)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, int(std::lround(puntos * 254.0 / 72.0))));
    return QFontMetricsF(f).height() / 10.0;
}

// The boxes of a band as its elements take them; a value without a width
// is reported.
std::vector<Caja> Cajas(const QJsonObject& banda, const QString& donde)
{
    std::vector<Caja> r;
    for (const QJsonValue& v : banda.value(QLatin1String("elementos")).toArray()) {
        const QJsonObject e = v.toObject();
        const QString tipo = e.value(QLatin1String("tipo")).toString();
        if (tipo == QLatin1String("linea") || tipo == QLatin1String("subreporte"))
            continue;
        Caja c;
        c.x = e.value(QLatin1String("x")).toDouble();
        c.y = e.value(QLatin1String("y")).toDouble();
        c.ancho = e.value(QLatin1String("ancho")).toDouble();
        const double puntos = e.value(QLatin1String("tamano")).toDouble(9);
        c.alto = e.value(QLatin1String("alto")).toDouble() > 0 ? e.value(QLatin1String("alto")).toDouble() : AltoLinea(puntos);
        c.imagen = tipo == QLatin1String("imagen");
        c.que = donde + QStringLiteral(": ") + tipo + u' '
                + e.value(QLatin1String(tipo == QLatin1String("texto") ? "texto" : tipo == QLatin1String("formula") ? "formula" : "campo"))
                      .toString();
        if (c.ancho <= 0) {
            if (tipo != QLatin1String("texto"))
                ADD_FAILURE() << c.que.toStdString() << " no tiene ancho";
            c.ancho = AnchoTexto(e.value(QLatin1String("texto")).toString(), puntos, e.value(QLatin1String("negrita")).toBool());
        }
        r.push_back(c);
    }
    return r;
}

// Every band of a definition, with where it is.
std::vector<std::pair<QString, QJsonObject>> Bandas(const QJsonObject& d)
{
    std::vector<std::pair<QString, QJsonObject>> r;
    const QJsonObject bandas = d.value(QLatin1String("bandas")).toObject();
    for (auto it = bandas.begin(); it != bandas.end(); ++it)
        r.emplace_back(it.key(), it.value().toObject());
    for (const QJsonValue& g : d.value(QLatin1String("grupos")).toArray()) {
        const QString campo = g.toObject().value(QLatin1String("campo")).toString();
        r.emplace_back(QStringLiteral("encabezado de ") + campo, g.toObject().value(QLatin1String("encabezado")).toObject());
        r.emplace_back(QStringLiteral("pie de ") + campo, g.toObject().value(QLatin1String("pie")).toObject());
    }
    const QJsonObject subreportes = d.value(QLatin1String("subreportes")).toObject();
    for (auto it = subreportes.begin(); it != subreportes.end(); ++it) {
        const QJsonObject sb = it.value().toObject().value(QLatin1String("bandas")).toObject();
        for (auto b = sb.begin(); b != sb.end(); ++b)
            r.emplace_back(it.key() + u' ' + b.key(), b.value().toObject());
    }
    return r;
}

TEST(DefinicionesDelPrograma, NingunElementoEntraEnElDeAlLado)
{
    std::vector<std::pair<QString, QByteArray>> definiciones;
    ASSERT_NO_FATAL_FAILURE(LeeDefiniciones(definiciones));
    for (const auto& [archivo, texto] : definiciones) {
        SCOPED_TRACE(archivo.toStdString());
        reportes::LeeDefinicion(texto, archivo);
        for (const auto& [donde, banda] : Bandas(QJsonDocument::fromJson(texto).object())) {
            const std::vector<Caja> cajas = Cajas(banda, donde);
            for (const Caja& a : cajas)
                for (const Caja& b : cajas) {
                    // Two pictures may share a place: one of them prints.
                    if (&a == &b || b.x <= a.x || (a.imagen && b.imagen))
                        continue;
                    const bool mismaLinea = a.y < b.y + b.alto - 0.001 && b.y < a.y + a.alto - 0.001;
                    if (mismaLinea) {
                        EXPECT_LE(a.x + a.ancho, b.x + 0.001) << a.que.toStdString() << " entra en " << b.que.toStdString();
                    }
                }
        }
    }
}

} // namespace

namespace {

// A fixed text of a report prints whole: it fits the box it is given (a
// text without a box takes its own width, checked above against its
// neighbour).
TEST(DefinicionesDelPrograma, CadaTextoFijoCabeEnSuCaja)
{
    std::vector<std::pair<QString, QByteArray>> definiciones;
    ASSERT_NO_FATAL_FAILURE(LeeDefiniciones(definiciones));
    for (const auto& [archivo, texto] : definiciones) {
        SCOPED_TRACE(archivo.toStdString());
        for (const auto& [donde, banda] : Bandas(QJsonDocument::fromJson(texto).object()))
            for (const QJsonValue& v : banda.value(QLatin1String("elementos")).toArray()) {
                const QJsonObject e = v.toObject();
                const double ancho = e.value(QLatin1String("ancho")).toDouble();
                if (e.value(QLatin1String("tipo")).toString() != QLatin1String("texto") || ancho <= 0)
                    continue;
                const QString rotulo = e.value(QLatin1String("texto")).toString();
                EXPECT_LE(AnchoTexto(rotulo, e.value(QLatin1String("tamano")).toDouble(9),
                                     e.value(QLatin1String("negrita")).toBool()),
                          ancho)
                    << donde.toStdString() << ": \"" << rotulo.toStdString() << "\"";
            }
    }
}

} // namespace
