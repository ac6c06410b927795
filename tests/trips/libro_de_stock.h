#pragma once
// The stock ledger of documents driven through a trip's life in the trip
// window, read plainly from the tables (none of the program's statements):
// - what a document holds: the sum, by article, of its own stock rows
//   (complement 0) and of the consumption rows ("PE") naming it as origin;
// - one delivery of it: each article line counted out, and each line of a
//   kit its components times the line's quantity, from its lines and the
//   kits' component table;
// - the whole ledger by article, deposit, lot and serial, and the stock
//   accounting entries.
// The documents: a plain invoice, one whose first line is the kit 5001, the
// delivery note that posts lot L001 and serial HN-0002, and an invoice with
// a kit whose stock (its own rows and its kit's consumption) the sale
// posted before any trip, with its stock entry. Trip 70 is open and empty.

#include "invariantes_viaje.h"
#include "marca_pozo.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "trips/lista_documentos.h"

#include <QMap>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace libro_stock {

using invariantes_viaje::Cifra;
using invariantes_viaje::CifraDe;

struct Documento {
    QString tc;
    QString id;
    QString Nombre() const { return tc + QLatin1Char(' ') + id; }
};

const QString kViaje70 = QStringLiteral("000100000070X");
const Documento kLlano{QStringLiteral("FC"), QStringLiteral("000100000303A")};
const Documento kKit{QStringLiteral("FC"), QStringLiteral("000100000101A")};
const Documento kLotes{QStringLiteral("RM"), QStringLiteral("000100000102X")};
const Documento kDeLaVenta{QStringLiteral("FC"), QStringLiteral("000100000102B")};
const std::vector<Documento> kDocumentos{kLlano, kKit, kLotes, kDeLaVenta};

// "key=quantity" by the first column (an article, or an article with its
// deposit, lot and serial), quantities in ten-thousandths; keys whose
// quantities add up to nothing left out.
inline QStringList SumaPorClave(const QStringList& filas)
{
    QMap<QString, Cifra> suma;
    for (const QString& fila : filas) {
        const QStringList c = fila.split(QLatin1Char('\t'));
        suma[c.value(0).trimmed()] += CifraDe(c.value(1));
    }
    QStringList texto;
    for (auto it = suma.cbegin(); it != suma.cend(); ++it)
        if (it.value() != 0)
            texto << it.key() + QLatin1Char('=') + QString::number(it.value());
    return texto;
}

// What the document holds in stock.
inline QStringList Tiene(BasePrueba& base, const Documento& d)
{
    return SumaPorClave(base.filas(QStringLiteral("SELECT IdArticulo, Cantidad FROM V_MV_STOCK WHERE ANULADO = 0 AND ((TC "
                                                 "= '%1' AND IdComprobante = '%2' AND IdComplemento = 0) OR (TC = 'PE' "
                                                 "AND Tc_Origen = '%1' AND IdComprobante_Origen = '%2'))")
                                      .arg(d.tc, d.id)));
}

// One delivery of the document, from its lines.
inline QStringList UnaEntrega(BasePrueba& base, const Documento& d)
{
    return SumaPorClave(
        base.filas(QStringLiteral("SELECT IdArticulo, -Cantidad FROM V_MV_CPTEINSUMOS WHERE TC = '%1' AND IDCOMPROBANTE "
                                  "= '%2' AND IDCOMPLEMENTO = 0")
                       .arg(d.tc, d.id))
        + base.filas(QStringLiteral("SELECT K.IdArticuloInsumo, -(L.Cantidad * K.Cantidad) FROM V_MV_CPTEINSUMOS L INNER "
                                    "JOIN V_MA_INSUMOS K ON K.IDARTICULO = L.IdArticulo WHERE L.TC = '%1' AND "
                                    "L.IDCOMPROBANTE = '%2' AND L.IDCOMPLEMENTO = 0")
                         .arg(d.tc, d.id)));
}

// The whole ledger: the balance of each article, deposit, lot and serial.
inline QStringList Saldos(BasePrueba& base)
{
    return SumaPorClave(base.filas(QStringLiteral("SELECT IdArticulo + '|' + ISNULL(IdDeposito, '') + '|' + "
                                                 "ISNULL(NroLote, '') + '|' + ISNULL(NroSerie, ''), Cantidad FROM "
                                                 "V_MV_STOCK WHERE ANULADO = 0")));
}

// The stock accounting entries of the document: one "month/number" per
// entry with lines.
inline QStringList Asientos(BasePrueba& base, const Documento& d)
{
    return base.filas(QStringLiteral("SELECT DISTINCT CAST(MES_OPERATIVO AS varchar(4)) + '/' + CAST([NUMERO ASIENTO] AS "
                                     "varchar(10)) FROM MV_ASIENTOS WHERE TC = '%1' AND SUCURSAL + NUMERO + LETRA = '%2'")
                          .arg(d.tc, d.id));
}

// The trip the document is on; empty in the pool.
inline QString ViajeDe(BasePrueba& base, const Documento& d)
{
    return base.filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' AND "
                                     "IDCOMPROBANTE_ORIGEN = '%2'")
                          .arg(d.tc, d.id))
        .join(QLatin1Char(' '));
}

// The window's steps over the documents, and what must hold after each.
class PruebaLibroDeStock : public PruebaGrabacionAtendida {
protected:
    // The settings, the kit documents, the sale's own stock of one of them,
    // trip 70, and what each document holds before any trip.
    void Prepara(bool descarga)
    {
        descarga_ = descarga;
        Configura(QStringLiteral("DescargaStockxReparto"), descarga ? QStringLiteral("SI") : QStringLiteral("NO"));
        base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"));
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdArticulo = '5001', Descripcion = 'COMBO MATE' WHERE "
                                      "TC = 'FC' AND IDCOMPROBANTE IN ('%1', '%2') AND Secuencia = 1")
                           .arg(kKit.id, kDeLaVenta.id));
        // The sale's own posting of FC 102B: its lines and its kit's
        // components, before any trip.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                      "IdDeposito, IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) SELECT TC, "
                                      "IDCOMPROBANTE, 0, Secuencia, GETDATE(), '   1', IdArticulo, '', 'UN', -Cantidad, "
                                      "-Cantidad FROM V_MV_CPTEINSUMOS WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'")
                           .arg(kDeLaVenta.id));
        for (const char* componente : {"1002", "2001"})
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                          "IdDeposito, IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD, "
                                          "Tc_Origen, IdComprobante_Origen) SELECT 'PE', '000100000900X', 0, %2, "
                                          "GETDATE(), '   1', K.IdArticuloInsumo, L.IdArticulo, 'UN', -(L.Cantidad * "
                                          "K.Cantidad), -(L.Cantidad * K.Cantidad), 'FC', '%1' FROM V_MV_CPTEINSUMOS L "
                                          "INNER JOIN V_MA_INSUMOS K ON K.IDARTICULO = L.IdArticulo WHERE L.TC = 'FC' AND "
                                          "L.IDCOMPROBANTE = '%1' AND K.IdArticuloInsumo = '%3'")
                               .arg(kDeLaVenta.id)
                               .arg(QLatin1String(componente) == QLatin1String("1002") ? 1 : 2)
                               .arg(QLatin1String(componente)));
        // Entries of their own: a sales entry of FC 101A (no stock posting
        // claimed its number) and the stock entry of FC 102B's own posting.
        base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, PERIODO, MES_OPERATIVO, "
                                      "TIPO_REG, [NUMERO ASIENTO], Cuenta, Importe, [DEBE-HABER]) VALUES ('FC', '0001', "
                                      "'00000101', 'A', 2026, 1, 'VTA', 501, '110501001', 100, 'D')"));
        for (const char* lado : {"D", "H"})
            base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, PERIODO, MES_OPERATIVO, "
                                          "TIPO_REG, [NUMERO ASIENTO], Cuenta, Importe, [DEBE-HABER]) VALUES ('FC', "
                                          "'0001', '00000102', 'B', 2026, 1, 'STK ', 502, '110501001', 100, '%1')")
                               .arg(QLatin1String(lado)));
        base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS_NUMEROS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO "
                                      "ASIENTO], TC, SUCURSAL, NUMERO, LETRA) VALUES (2026, 1, 'STK ', 502, 'FC', '0001', "
                                      "'00000102', 'B')"));
        otra_estacion::Graba(*base_, kViaje70);
        for (const Documento& d : kDocumentos) {
            antes_.insert(d.Nombre(), Tiene(*base_, d));
            asientosAntes_.insert(d.Nombre(), Asientos(*base_, d));
        }
        saldosAntes_ = Saldos(*base_);
        ASSERT_EQ(Tiene(*base_, kDeLaVenta), UnaEntrega(*base_, kDeLaVenta));
        ASSERT_EQ(Tiene(*base_, kKit), QStringList());
        ASSERT_EQ(Asientos(*base_, kKit).size(), 1);
        ASSERT_EQ(Asientos(*base_, kDeLaVenta).size(), 1);
        ASSERT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    }

    // The stored trip `viaje` shown and the row of `d` selected (the list
    // selects one row at a time); false when the trip does not list it.
    bool MuestraYSelecciona(const QString& viaje, const Documento& d)
    {
        frmReparto& v = Carga();
        Valida("NUMERO", QString::number(viaje.mid(4, 8).toLong()));
        EXPECT_EQ(v.ClaveMostrada, viaje);
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
            ElementoLista fila = v.ListView1->ListItems(i);
            if (fila.SubItems(1).trimmed() == d.tc && fila.SubItems(2).trimmed() == d.id) {
                fila.setSelected(true);
                return true;
            }
        }
        return false;
    }

    // NUEVO, the pool loaded, the documents ticked, GRABAR: the trip they
    // went on.
    QString Graba()
    {
        frmReparto& v = Carga();
        QStringList nombres;
        for (const Documento& d : kDocumentos)
            nombres << d.Nombre();
        EXPECT_EQ(MarcaEnElPozoNuevo(v, nombres), long(kDocumentos.size()));
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        return ViajeDe(*base_, kDocumentos.front());
    }

    // BORRAR on the stored trip, confirmed.
    void Anula(const QString& viaje)
    {
        Carga();
        Valida("NUMERO", QString::number(viaje.mid(4, 8).toLong()));
        ventana_->UtilDex1_click(QStringLiteral("BORRAR"));
    }
    // "Mover" of each document of `viaje` to trip 70, confirmed.
    void Mueve(const QString& viaje)
    {
        for (const Documento& d : kDocumentos)
            if (MuestraYSelecciona(viaje, d)) {
                elegido_ = kViaje70;
                ventana_->CmdMover->click();
            }
    }
    // Trip 70 shown and each document scanned into it, its move confirmed.
    void EscaneaEn70()
    {
        Carga();
        Valida("NUMERO", QStringLiteral("70"));
        for (const Documento& d : kDocumentos)
            PruebaVentana::Escanea(d.tc, d.id);
    }
    // "Mover a Pendiente" of each document of `viaje`.
    void Pendiente(const QString& viaje)
    {
        for (const Documento& d : kDocumentos)
            if (MuestraYSelecciona(viaje, d))
                ventana_->CmdPendiente->click();
    }
    // "Mover a Zona" of each document of `viaje`, to zone OESTE, confirmed.
    void CambiaZona(const QString& viaje)
    {
        for (const Documento& d : kDocumentos)
            if (MuestraYSelecciona(viaje, d)) {
                elegido_ = QStringLiteral("OESTE");
                ventana_->CmdMoverZona->click();
            }
    }

    // After a step, each document holds: on a trip, one delivery; in the
    // pool, with the setting, what it held before any trip, and without it,
    // the delivery it keeps. With the setting and every document in the
    // pool, every lot and serial is back to its balance and no stock entry
    // is left. No stock row is tied to a trip that does not hold its
    // document; no save was told of an entry already made.
    void Comprueba(const QString& paso)
    {
        SCOPED_TRACE(paso.toStdString());
        bool todosEnElPozo = true;
        for (const Documento& d : kDocumentos) {
            SCOPED_TRACE(d.Nombre().toStdString());
            const bool enViaje = !ViajeDe(*base_, d).isEmpty();
            todosEnElPozo = todosEnElPozo && !enViaje;
            const QStringList esperado = enViaje || !descarga_ ? UnaEntrega(*base_, d) : antes_.value(d.Nombre());
            EXPECT_EQ(Tiene(*base_, d), esperado);
            // Its own entries stay; the delivery note's delivery has one.
            const QStringList asientos = Asientos(*base_, d);
            const QStringList propios = asientosAntes_.value(d.Nombre());
            const bool conAsiento = d.tc == QLatin1String("RM") && (enViaje || !descarga_);
            EXPECT_EQ(asientos.size(), propios.size() + (conAsiento ? 1 : 0)) << asientos.join(u' ').toStdString();
            for (const QString& propio : propios)
                EXPECT_TRUE(asientos.contains(propio)) << propio.toStdString();
        }
        if (descarga_ && todosEnElPozo) {
            EXPECT_EQ(Saldos(*base_), saldosAntes_);
        }
        EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
        EXPECT_EQ(mensajes_.textos.filter(QStringLiteral("ya ha Sido Cargado")), QStringList());
    }

    // Every document on `viaje`.
    void EnViaje(const QString& viaje)
    {
        for (const Documento& d : kDocumentos)
            EXPECT_EQ(ViajeDe(*base_, d), viaje) << d.Nombre().toStdString() << "\n"
                                                 << mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString();
    }

    bool descarga_ = false;
    QMap<QString, QStringList> antes_;
    QMap<QString, QStringList> asientosAntes_;
    QStringList saldosAntes_;
};

} // namespace libro_stock
