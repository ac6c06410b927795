#pragma once
// What the stock posting tests share: the demo database on gDB, one call of
// ActualizaStock with the arguments the trip save passes, and articles grids
// filled cell by cell.

#include "entorno_grillas.h"
#include "data/campos_valores.h"
#include "data/estado_inicio.h"
#include "data/transaccion_bd.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"

#include <map>
#include <memory>
#include <vector>

namespace posteo_prueba {

namespace Col = ColArticulos;

inline const QString kSuc = QStringLiteral("000100000077X");
inline const QString kCR = QStringLiteral("\r");

// The arguments of one call, with what the trip save passes by default.
struct Llamada {
    QString tc = QStringLiteral("RM");
    QString sucNroLetra = kSuc;
    QString fecha = QStringLiteral("14/12/2026");
    QString deposito = QStringLiteral("1");
    QString destino;
    QString motivo;
    QString tcOrigen;
    QString cpteOrigen;
    bool transferencia = false;
    QString cuenta = QStringLiteral("C0001");
    bool lote = true;  // batch mode
    QString sqlTemp;
    bool hayError = false;
    QString loteFijo;
    qint16 signoRemota = 0;
    bool cartel = false;
    QString tecnico = QStringLiteral("Null");
    QString aduana;
    QString loteOrigen;

    void corre(ClsCmnCptes& c, GrillaTexto& g)
    {
        c.ActualizaStock(&g, tc, sucNroLetra, QStringLiteral("0"), fecha, deposito, destino, motivo, tcOrigen,
                         cpteOrigen, transferencia, cuenta, lote, sqlTemp, hayError, tecnico, loteFijo, aduana,
                         loteOrigen, signoRemota, cartel, QStringLiteral("   1"), 0, QStringLiteral("   1"),
                         vb::Moneda(1));
    }
};

// A call of type `tc`, with a fixed lot when given.
inline Llamada De(const char* tc, const char* loteFijo = "")
{
    Llamada l;
    l.tc = QString::fromUtf8(tc);
    l.loteFijo = QString::fromUtf8(loteFijo);
    return l;
}

// A transfer from deposit 1 into deposit 2.
inline Llamada Transferencia()
{
    Llamada l = De("TR");
    l.transferencia = true;
    l.destino = QStringLiteral("2");
    return l;
}

using Fila = std::map<long, QString>;

inline std::unique_ptr<GrillaTexto> Grilla(const std::vector<Fila>& filas)
{
    return GrillaArticulosCon(filas);
}

inline QString Lista(std::initializer_list<const char*> entradas)
{
    QString texto = QStringLiteral("|");
    for (const char* e : entradas)
        texto += QString::fromUtf8(e) + QStringLiteral("|");
    return texto;
}

class PosteoStockPrueba : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
        gCaja.clear();
        gCamposValores.clear();
    }
    void TearDown() override
    {
        gCaja.clear();
        PruebaGrillas::TearDown();
    }

    long Movimientos() { return base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")).toInt(); }
    // Runs a batch text as the trip save does: at once, in one transaction.
    void CorreLote(QString texto)
    {
        TransaccionBD transaccion(gDB->gCnn);
        gDB->gCnn.Errors().Clear();
        gDB->EjecutaConsultaSQL(texto);
        ASSERT_EQ(gDB->gCnn.Errors().Count(), 0) << gDB->gCnn.Errors().Item(0).Description.toStdString();
        transaccion.Confirmar();
    }
    // A purchase order the document receives, not yet stamped.
    void OrdenDeCompra()
    {
        base_->ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('OC', '000100000005X', 'P0001')"));
    }
    vb::Variant FechaRecepcion()
    {
        return base_->valor(QStringLiteral("SELECT FechaRecepcion FROM C_MV_CPTE WHERE TC = 'OC'"));
    }
};

} // namespace posteo_prueba
