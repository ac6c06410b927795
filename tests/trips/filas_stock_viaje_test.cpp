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

using namespace invariantes_viaje;

sqlite3* Manejador(QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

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
    void Crece(int documentos)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crece"));
            db.setDatabaseName(base_->ruta());
            ASSERT_TRUE(db.open());
            sqlsrv::RegistraEnSqlite(Manejador(db));
            crece_demo::Crece(db, documentos);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("crece"));
    }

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
        QDate dia;
        for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"})
            if (!dia.isValid())
                dia = QDate::fromString(fecha, QLatin1String(formato));
        if (dia.isValid() && dia.year() < 1950)
            dia = dia.addYears(100);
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

TEST_F(FilasStockViaje, UnDemoCrecidoConUnViajeRepartidoPorElPool)
{
    Crece(1500);
    const int cubiertos = GrabaYCompara([](long i, long n) { return i % (n / 60) == 0; });
    EXPECT_GE(cubiertos, 30);
}

} // namespace
