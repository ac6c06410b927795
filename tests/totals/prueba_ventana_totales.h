#pragma once
// What the totals window's tests start from: the demo database on gDB (see
// PruebaTotales), two configured decimals, the program-wide flags and the
// company's VAT condition as the program starts, and a fresh window.

#include "prueba_totales.h"

#include "common/formatos.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"
#include "totals/frm_mv_ventas_totales.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>

class PruebaVentanaTotales : public PruebaTotales {
protected:
    void SetUp() override
    {
        PruebaTotales::SetUp();
        decimalesAnteriores_ = fuentesFormatos().cantidadDecimales;
        fuentesFormatos().cantidadDecimales = [] { return QStringLiteral("2"); };
        condicionAnterior_ = gCondIvaEmpresa;
        gCondIvaEmpresa = 1;
        gEnviarMailAlAceptar = false;
        gAceptarTotalesAlCargar = false;
        gAceptarTotalesAlActivar = false;
        v_ = std::make_unique<FrmMvVentasTotales>();
    }
    void TearDown() override
    {
        v_.reset();
        gEnviarMailAlAceptar = false;
        gCondIvaEmpresa = condicionAnterior_;
        fuentesFormatos().cantidadDecimales = decimalesAnteriores_;
        PruebaTotales::TearDown();
    }

    FrmMvVentasTotales& v() { return *v_; }
    QString Texto(const char* dataField) { return v().Campo(QString::fromLatin1(dataField))->text(); }
    // The message a field check showed, if any: a refusal is a critical
    // "Aviso al operador!!" and marks the check failed; none leaves it passed.
    QString MensajeDeValidacion()
    {
        QString visto;
        if (!mensajes.mensajes().isEmpty()) {
            visto = mensajes.mensajes()[0].texto;
            EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
            EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!"));
            EXPECT_TRUE(v().mErrorValidacion);
        } else {
            EXPECT_FALSE(v().mErrorValidacion);
        }
        mensajes.reinicia();
        return visto;
    }

    GrillaTexto& g() { return v().MSFlexGrid2(); }
    // The messages shown while `accion` runs (up to three are answered).
    QStringList Mensajes(const std::function<void()>& accion)
    {
        mensajes.reinicia();
        mensajes.esperaMensajes(3);
        accion();
        const QStringList vistos = mensajes.textos();
        mensajes.reinicia();
        return vistos;
    }
    // The payment rows, "code|amount"; empty rows left out.
    QStringList Filas()
    {
        QStringList filas;
        for (long fila = 1; fila < g().Rows(); ++fila) {
            const QString codigo = g().TextMatrix(fila, 0);
            const QString importe = g().TextMatrix(fila, 7);
            if (!codigo.isEmpty() || (!importe.isEmpty() && importe != QLatin1String("0,00")))
                filas << codigo + QLatin1Char('|') + importe;
        }
        return filas;
    }

    std::unique_ptr<FrmMvVentasTotales> v_;

private:
    std::function<QString()> decimalesAnteriores_;
    qint16 condicionAnterior_ = 0;
};
