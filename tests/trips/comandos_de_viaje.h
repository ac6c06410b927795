#pragma once
// The list's commands of the trip window given as an operator gives them,
// over trips 70 and 71 that another workstation stored (70 carrying an
// order), with what each command may change read whole before and after.

#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "support/oraculo_viajes.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <gtest/gtest.h>

class PruebaComandosDeViaje : public PruebaGrabacionAtendida {
protected:
    static inline const QString kViaje70 = QStringLiteral("000100000070X");
    static inline const QString kViaje71 = QStringLiteral("000100000071X");
    static inline const QString kPedido = QStringLiteral("000100000301P");
    static inline const QString kPedidoEn70 = QStringLiteral("000100000501X");

    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        otra_estacion::Graba(*base_, kViaje70);
        otra_estacion::Graba(*base_, kViaje71);
        otra_estacion::Pone(*base_, QStringLiteral("NP"), kPedidoEn70, kViaje70);
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET fechaEntrega = (SELECT fecha FROM MV_VIAJES WHERE "
                                      "IDCOMPROBANTE = '%1') WHERE TC = 'NP' AND IDCOMPROBANTE = '%2'")
                           .arg(kViaje70, kPedidoEn70));
        ASSERT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
    }
    // Everything the commands may change, the action log included.
    QStringList Estado() { return otra_estacion::LoQueCambianLosComandos(*base_); }

    // Opens trip `numero` and selects the list's row of document `fila`
    // alone (none when null).
    frmReparto& AbreConFila(const char* numero, const char* fila)
    {
        frmReparto& v = Carga();
        Valida("NUMERO", QLatin1String(numero));
        EXPECT_TRUE(v.EsViajeExistente);
        if (fila) {
            bool hallada = false;
            for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
                const bool esta = v.ListView1->ListItems(i).SubItems(2).trimmed() == QLatin1String(fila);
                v.ListView1->ListItems(i).setSelected(esta);
                hallada = hallada || esta;
            }
            EXPECT_TRUE(hallada) << fila;
        }
        return v;
    }

    // Gives the command: "Pendiente", "Mover" (to trip 71), "MoverZona" (to
    // zone OESTE), "escaneo" (of FC 0001 00000303 A), "Insertar" (of the
    // order 000100000301P), "Quitar" or "Finalizar".
    void Ejecuta(frmReparto& v, const QString& comando)
    {
        if (comando == QLatin1String("Pendiente")) {
            v.CmdPendiente->click();
        } else if (comando == QLatin1String("Mover")) {
            elegido_ = kViaje71;
            v.CmdMover->click();
        } else if (comando == QLatin1String("MoverZona")) {
            elegido_ = QStringLiteral("OESTE");
            v.CmdMoverZona->click();
        } else if (comando == QLatin1String("escaneo")) {
            Escanea(QStringLiteral("FC"), QStringLiteral("000100000303A"));
        } else if (comando == QLatin1String("Insertar")) {
            elegido_ = kPedido;
            v.CmTodos->click();
        } else if (comando == QLatin1String("Quitar")) {
            v.CmdBorrar->click();
        } else {
            ASSERT_EQ(comando, QLatin1String("Finalizar"));
            v.cmdFinalizar_Click();
        }
    }
};
