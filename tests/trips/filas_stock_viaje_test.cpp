// The stock rows a trip save writes, every one and every column, against
// rows worked out here from each document's own lines, header and the
// settings: on the demo with the whole pool on the trip, and on the demo
// grown to a few thousand documents with a trip spread over the pool. The
// expected rows never go through the document engine: a line posts one
// movement with the quantities, amounts and measures it stores, under the
// document type's stock sign.

#include "prueba_ventana.h"

#include "crece_demo.h"
#include "data/estado_inicio.h"
#include "invariantes_viaje.h"
#include "platform/sql/traductor.h"
#include "trips/lista_documentos.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>
#include <sqlite3.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// The day the date field shows, in any of the forms it takes.
QDate DiaDelCampo(const QString& fecha)
{
    QDate dia;
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"})
        if (!dia.isValid())
            dia = QDate::fromString(fecha, QLatin1String(formato));
    if (dia.isValid() && dia.year() < 1950)
        dia = dia.addYears(100);
    return dia;
}

using namespace invariantes_viaje;

// A number as both sides are compared: four decimals.
QString N(const QString& texto)
{
    if (texto == QLatin1String("NULL"))
        return texto;
    return QString::number(texto.toDouble(), 'f', 4);
}

// A text column: NULL stays NULL, blanks at the ends go.
QString T(const QString& texto)
{
    return texto == QLatin1String("NULL") ? texto : texto.trimmed();
}

// The columns of V_MV_STOCK compared, in this order; each written row is
// read with them.
const char* const kColumnas =
    "TC, IdComprobante, IdComplemento, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, "
    "ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, CuentaProveedor, IdMotivoStock, "
    "PrecioVenta, Importe_S_Iva, Costo, Impuestos, DtoItem, Tc_Origen, IdComprobante_Origen, Id_Origen, IVARI, "
    "IVARNI, IdTecnico, EQUIV_UDBASE, IDINSERT, IDCOMPULSA, Oferta, IdVendedor, Importe_Ud, Ud_Pr, UNEGOCIO, "
    "ARTMONEDA, ARTCOTIZACION, EnComodato, CANT_BL, CANT_KG, CANT_M3, ANULADO, IDVIAJE, IDDEPOSITO_DESTINO, IdCaja";

// Which of those columns are numbers.
const QSet<int> kNumericas = {2, 13, 14, 18, 19, 20, 21, 22, 25, 26, 27, 29, 30, 31, 32, 34, 38, 39, 40, 41, 42, 43};

QString Fila(const QStringList& celdas)
{
    QStringList normal;
    for (int i = 0; i < celdas.size(); ++i)
        normal << (kNumericas.contains(i) ? N(celdas[i]) : i == 3 ? celdas[i].left(10) : T(celdas[i]));
    return normal.join(QLatin1Char('|'));
}

// VB's rounding of a measure to a whole number: half to even.
QString Entero(double valor, int signo)
{
    return N(QString::number(std::nearbyint(valor) * signo, 'f', 0));
}

class FilasStockViaje : public PruebaGrabacion {
protected:
    void Crece(int documentos) { crece_demo::CreceArchivo(base_->ruta(), documentos); }

    QString Valor(const QString& sql) { return base_->filas(sql).value(0); }

    // The rows a document's lines post, in their order, or none when the
    // document is one whose rows this side does not work out (lots or
    // serials, complements, quantities in another unit, a type without its
    // stock sign); `cubierto` tells which.
    QStringList Esperadas(const Marcado& m, const QString& viaje, const QString& fecha, bool& cubierto)
    {
        cubierto = false;
        const QString documento = QStringLiteral("TC = '%1' AND IDCOMPROBANTE = '%2'").arg(m.tc, m.id);
        const QString es = Valor(QStringLiteral("SELECT ES FROM V_TA_CPTE WHERE CODIGO = '%1'").arg(m.tc)).trimmed();
        const int signo = es == QLatin1String("E") ? 1 : es == QLatin1String("S") ? -1 : 0;
        if (signo == 0)
            return {};
        if (Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE %1 AND (IDCOMPLEMENTO <> 0 OR "
                                 "LTRIM(ISNULL(Nro_Lote, '')) <> '' OR LTRIM(ISNULL(Nro_Serie, '')) <> '' OR "
                                 "ISNULL(IdUnidadBase, IdUnidad) <> IdUnidad OR ISNULL(Equiv_UDBase, 1) <> 1)")
                      .arg(documento))
                .toInt()
            != 0)
            return {};
        // A document with a complement of its own delivers in parts.
        if (Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE %1 AND IDCOMPLEMENTO <> 0").arg(documento)).toInt() != 0)
            return {};
        const QStringList cabecera =
            base_->filas(QStringLiteral("SELECT IdDeposito, IdVendedor, Cuenta FROM V_MV_CPTE WHERE %1 AND IDCOMPLEMENTO = 0")
                             .arg(documento))
                .value(0)
                .split(QLatin1Char('\t'));
        QString deposito = T(cabecera.value(0));
        if (deposito == QLatin1String("NULL") || deposito.isEmpty())
            deposito = Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'")).trimmed();
        const QString motivo =
            Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'MOTIVOSTOCKDEFAULT'")).trimmed();
        const QString piva = Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PIVA'"));
        const QStringList lineas = base_->filas(
            QStringLiteral("SELECT L.IdArticulo, L.Descripcion, L.IdUnidad, L.Cantidad, L.CantidadUd, L.Importe, "
                           "L.Importe_S_IVA, L.Costo, A.Costo, L.Impuestos, L.iTc, L.AlicIVA, L.Exento, L.PorcDto, "
                           "L.Importe_Ud, L.Ud_Pr, L.Cant_BL, L.CANT_KG, L.CANT_M3, L.IdUnidadBase, ISNULL(A.Pesable, 0) "
                           "FROM V_MV_CPTEINSUMOS L LEFT JOIN V_MA_ARTICULOS A ON A.IdArticulo = L.IdArticulo "
                           "WHERE L.TC = '%1' AND L.IDCOMPROBANTE = '%2' AND L.IDCOMPLEMENTO = 0 ORDER BY L.ID")
                .arg(m.tc, m.id));
        QStringList filas;
        for (const QString& linea : lineas) {
            const QStringList c = linea.split(QLatin1Char('\t'));
            const QString articulo = T(c[0]);
            const double cantidad = c[3].toDouble();
            if (articulo == QLatin1String("NULL") || articulo.isEmpty() || (cantidad == 0 && c[16].toDouble() == 0))
                continue;
            const double costo = c[7].toDouble() != 0 ? c[7].toDouble() : c[8].toDouble();
            const bool exento = c[12] == QLatin1String("1") || c[12] == QLatin1String("-1");
            const QString iva = c[11].toDouble() == 0 && !exento ? piva : c[11];
            // The save marks every row it posted with the trip.
            const QString controlado = QStringLiteral("VJ ") + viaje;
            // The base unit is the line's, else its unit; a weighed article
            // without one posts no base quantity.
            QString base = T(c[19]);
            if (base == QLatin1String("NULL") || base.isEmpty())
                base = T(c[2]) == QLatin1String("NULL") ? QString() : T(c[2]);
            const bool pesable = c[20] == QLatin1String("1") || c[20] == QLatin1String("-1");
            const QString cantidadUD =
                pesable && base.isEmpty() ? QStringLiteral("NULL") : QString::number(cantidad * signo, 'f', 4);
            const QString unidadBase = pesable && base.isEmpty() ? QStringLiteral("NULL") : base;
            const QString caja = gCaja.trimmed().isEmpty() ? QStringLiteral("NULL") : gCaja.trimmed();
            filas << Fila({m.tc, m.id, QStringLiteral("0"), fecha, deposito, QString(), articulo, T(c[1]),
                           QStringLiteral("NULL"), controlado, QStringLiteral("NULL"), QStringLiteral("NULL"), T(c[2]),
                           QString::number(cantidad * signo, 'f', 4), cantidadUD, unidadBase, T(cabecera.value(2)), motivo, c[5], c[6], QString::number(costo, 'f', 4),
                           QString::number(c[9].toDouble() + c[10].toDouble(), 'f', 4), c[13], QStringLiteral("NULL"),
                           QStringLiteral("NULL"), QStringLiteral("0"), iva, QStringLiteral("0"), QStringLiteral("NULL"),
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                           T(cabecera.value(1)), c[14] == QLatin1String("NULL") ? QStringLiteral("0") : c[14],
                           T(c[15]) == QLatin1String("NULL") ? QString() : T(c[15]), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                           Entero(c[16].toDouble(), signo), Entero(c[17].toDouble(), signo),
                           Entero(c[18].toDouble(), signo), QStringLiteral("0"), viaje, QStringLiteral("NULL"), caja});
        }
        cubierto = true;
        return filas;
    }

    QStringList Escritas(const Marcado& m)
    {
        QStringList filas;
        for (const QString& fila :
             base_->filas(QStringLiteral("SELECT %1 FROM V_MV_STOCK WHERE TC = '%2' AND IdComprobante = '%3' ORDER BY Secuencia")
                              .arg(QLatin1String(kColumnas), m.tc, m.id)))
            filas << Fila(fila.split(QLatin1Char('\t')));
        return filas;
    }

    // Saves the trip with the pool rows `marca` ticks and compares every
    // stock row it wrote; returns how many documents the comparison covered.
    int GrabaYCompara(const std::function<bool(long, long)>& marca)
    {
        frmReparto& v = Carga();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", QStringLiteral("50"));
        auto filas = v.ListView1->ListItems();
        for (long i = 1; i <= filas.Count(); ++i)
            filas(i).setChecked(marca(i, filas.Count()));
        v.ObtenerSeleccionados(v.ListView1);
        const auto marcados = Marcados(v);
        // The documents that had no stock before the save: the save posts them.
        std::vector<Marcado> sinStock;
        for (const Marcado& m : marcados)
            if (!m.parcial && m.tc != QLatin1String("NP")
                && Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND IdComprobante = '%2'")
                             .arg(m.tc, m.id))
                           .toInt()
                       == 0)
                sinStock.push_back(m);
        const QString fecha = Campo("Fecha")->text();
        v.GrabarViaje(true);
        EXPECT_FALSE(v.HuboError);
        const QString viaje = v.ClaveViaje();
        // The trip's date as the database keeps dates.
        const QDate dia = DiaDelCampo(fecha);
        const QString fechaGuardada = dia.toString(Qt::ISODate);

        int cubiertos = 0;
        for (const Marcado& m : sinStock) {
            SCOPED_TRACE((m.tc + QLatin1Char(' ') + m.id).toStdString());
            bool cubierto = false;
            const QStringList esperadas = Esperadas(m, viaje, fechaGuardada, cubierto);
            if (!cubierto)
                continue;
            ++cubiertos;
            EXPECT_EQ(Escritas(m), esperadas);
        }
        EXPECT_FALSE(fecha.isEmpty());
        CompruebaEntregados(*base_, marcados, viaje);
        EXPECT_EQ(Infracciones(*base_), QStringList());
        return cubiertos;
    }
};

TEST_F(FilasStockViaje, ElDemoConTodoElPoolEnElViaje)
{
    const int cubiertos = GrabaYCompara([](long, long) { return true; });
    EXPECT_GE(cubiertos, 3);
}

// The stock sign of a document type as the type table gives it: its ES
// column, else the types known to bring goods in or take them out; a type
// of neither posts as an exit.
int SignoDelTipo(BasePrueba& base, const QString& tc)
{
    const QString es = base.valor(QStringLiteral("SELECT ES FROM V_TA_CPTE WHERE CODIGO = '%1'").arg(tc)).toString().trimmed().toUpper();
    if (es == QLatin1String("E"))
        return 1;
    if (es == QLatin1String("S"))
        return -1;
    static const QSet<QString> entran = {QStringLiteral("IR"),   QStringLiteral("AJP"), QStringLiteral("FCC"),
                                         QStringLiteral("NDC"),  QStringLiteral("LNDC"), QStringLiteral("FPC"),
                                         QStringLiteral("NC"),   QStringLiteral("RMC")};
    return entran.contains(tc.toUpper()) ? 1 : -1;
}

// Per article code (trimmed, upper case): "quantity in ten-thousandths".
using Sumas = QMap<QString, qint64>;

qint64 DiezMilesimos(const QString& texto)
{
    return qint64(std::llround(texto.toDouble() * 10000.0));
}

Sumas SumasDe(const QStringList& filas)
{
    Sumas sumas;
    for (const QString& fila : filas) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        sumas[c.value(0).trimmed().toUpper()] += DiezMilesimos(c.value(1));
    }
    return sumas;
}

QString Texto(const Sumas& sumas)
{
    QStringList partes;
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
        partes << it.key() + QLatin1Char('=') + QString::number(it.value());
    return partes.join(QLatin1Char(' '));
}

// Every document of the demo's pool and every partial delivery it offers,
// all on one trip. A whole document with no stock before the save gets, for
// each article, stock rows whose quantities add up to its lines' under the
// type's sign (lots, serials and units included), every row dated and tied
// to the trip; an order, a document that already had stock and a partial
// delivery get no new row, and a partial delivery's own rows are the trip's.
TEST_F(FilasStockViaje, CadaDocumentoDelDemoYSusEntregasParcialesSumanSusLineas)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    // A partial delivery with a header of its own whose goods left the
    // deposit at the counter: complement 2 of an invoice of the pool.
    const QString conParcial = QStringLiteral("000100000101A");
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, "
                                  "FECHA, CUENTA, NOMBRE, IDPALM, IDREPARTO, IMPORTE, KG, BL, M3) SELECT TC, "
                                  "IDCOMPROBANTE, 2, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, '', 0, 10, 12.5, 2, "
                                  "0.125 FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1' AND IDCOMPLEMENTO = 0")
                       .arg(conParcial));
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
                                  "IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) VALUES ('FC', '%1', 2, 1, "
                                  "GETDATE(), '   1', '1001', '', 'UN', -3, -3)")
                       .arg(conParcial));
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    // Every row of the pool, its partial delivery among them, but the whole
    // invoice: the partial delivery goes alone.
    auto filas = v.ListView1->ListItems();
    for (long i = 1; i <= filas.Count(); ++i)
        filas(i).setChecked(filas(i).SubItems(2).trimmed() != conParcial);
    v.ObtenerSeleccionados(v.ListView1);
    const auto marcados = Marcados(v);
    const auto stock = [&](const Marcado& m, const QString& filtro = QString()) {
        return SumasDe(base_->filas(QStringLiteral("SELECT IdArticulo, Cantidad FROM V_MV_STOCK WHERE TC = '%1' AND "
                                                   "IdComprobante = '%2'%3")
                                        .arg(m.tc, m.id, filtro)));
    };
    const auto cuenta = [&](const Marcado& m) {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND IdComprobante = '%2'")
                         .arg(m.tc, m.id))
            .toInt();
    };
    std::vector<std::pair<Sumas, int>> antes;
    int parciales = 0;
    for (const Marcado& m : marcados) {
        antes.emplace_back(stock(m), cuenta(m));
        parciales += m.parcial ? 1 : 0;
    }
    const QString fecha = Campo("Fecha")->text();
    v.GrabarViaje(true);
    ASSERT_FALSE(v.HuboError);
    const QString viaje = v.ClaveViaje();
    const QString controlado = QStringLiteral("VJ ") + viaje;
    const QDate dia = DiaDelCampo(fecha);
    ASSERT_TRUE(dia.isValid());

    int posteados = 0;
    for (std::size_t i = 0; i < marcados.size(); ++i) {
        const Marcado& m = marcados[i];
        SCOPED_TRACE((m.tc + QLatin1Char(' ') + m.id + QLatin1Char(' ') + m.complemento).toStdString());
        const bool posta = !m.parcial && m.tc.compare(QLatin1String("NP"), Qt::CaseInsensitive) != 0
                           && antes[i].second == 0;
        if (!posta) {
            // Nothing posted: the same quantities, the same rows.
            EXPECT_EQ(Texto(stock(m)), Texto(antes[i].first));
            EXPECT_EQ(cuenta(m), antes[i].second);
            if (m.parcial) {
                EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND IdComprobante = "
                                               "'%2' AND IdComplemento = %3 AND ISNULL(ControladoPor, '') <> '%4'")
                                    .arg(m.tc, m.id, m.complemento, controlado))
                              .toInt(),
                          0);
            }
            continue;
        }
        ++posteados;
        const int signo = SignoDelTipo(*base_, m.tc);
        // The lines that move goods: an article and a quantity or packages.
        Sumas lineas = SumasDe(base_->filas(
            QStringLiteral("SELECT IdArticulo, Cantidad FROM V_MV_CPTEINSUMOS WHERE TC = '%1' AND IDCOMPROBANTE = '%2' "
                           "AND IDCOMPLEMENTO = 0 AND LTRIM(ISNULL(IdArticulo, '')) <> '' AND "
                           "(ISNULL(Cantidad, 0) <> 0 OR ISNULL(Cant_BL, 0) <> 0)")
                .arg(m.tc, m.id)));
        for (auto it = lineas.begin(); it != lineas.end(); ++it)
            it.value() *= signo;
        EXPECT_EQ(Texto(stock(m)), Texto(lineas));
        // Every row the save wrote is the whole document's, on the trip's
        // date, tied to the trip.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = '%1' AND IdComprobante = '%2' AND "
                                       "(IdComplemento <> 0 OR ISNULL(IDVIAJE, '') <> '%3' OR "
                                       "ISNULL(ControladoPor, '') <> '%4')")
                            .arg(m.tc, m.id, viaje, controlado))
                      .toInt(),
                  0);
        const QStringList fechas = base_->filas(
            QStringLiteral("SELECT DISTINCT CONVERT(varchar(10), Fecha, 103) FROM V_MV_STOCK WHERE TC = '%1' AND "
                           "IdComprobante = '%2'")
                .arg(m.tc, m.id));
        EXPECT_LE(fechas.size(), 1);
        if (!fechas.isEmpty()) {
            EXPECT_EQ(QDate::fromString(fechas.value(0), QStringLiteral("dd/MM/yyyy")), dia);
        }
    }
    EXPECT_GE(posteados, 10);
    EXPECT_EQ(parciales, 1);
    // The partial delivery's header goes on the trip; its document waits
    // for the rest.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPLEMENTO, IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND "
                                          "IDCOMPROBANTE = '%1' ORDER BY IDCOMPLEMENTO")
                               .arg(conParcial)),
              (QStringList{QStringLiteral("0\t-1"), QStringLiteral("2\t-2")}));
    std::vector<Marcado> enteros;
    for (const Marcado& m : marcados)
        if (!m.parcial)
            enteros.push_back(m);
    CompruebaEntregados(*base_, enteros, viaje);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

TEST_F(FilasStockViaje, UnDemoCrecidoConUnViajeRepartidoPorElPool)
{
    Crece(1500);
    const int cubiertos = GrabaYCompara([](long i, long n) { return i % (n / 60) == 0; });
    EXPECT_GE(cubiertos, 30);
}

} // namespace
