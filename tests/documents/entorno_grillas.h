#pragma once
// What the document-grid tests share: the demo database on gDB, settings a
// case turns on, a measurer of 100 twips per character and edit boxes that
// keep their properties in memory.

#include "../data/entorno_datos.h"
#include "data/campos_valores.h"
#include "data/estado_inicio.h"
#include "documents/caja_edicion.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/medidor_texto.h"
#include "startup/configuracion_precargada.h"

#include <QList>
#include <QPair>
#include <map>
#include <memory>
#include <vector>

// Every character is 100 twips wide, so n "X" measure n * 100.
class MedidorFijo : public MedidorTexto {
public:
    long TextWidth(const QString& texto) const override { return 100L * texto.size(); }
};

class CajaPrueba : public CajaEdicion {
public:
    explicit CajaPrueba(const QString& nombre) : nombre_(nombre) {}
    QString Name() const override { return nombre_; }
    QString DataField() const override { return campo_; }
    void SetDataField(const QString& campo) override { campo_ = campo; }
    QString Tag() const override { return tag_; }
    void SetTag(const QString& tag) override { tag_ = tag; }
    long MaxLength() const override { return largo_; }
    void SetMaxLength(long largo) override { largo_ = largo; }
    QString Text() const override { return texto_; }
    void SetText(const QString& texto) override { texto_ = texto; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }

private:
    QString nombre_;
    QString campo_ = QStringLiteral("sin tocar");
    QString tag_ = QStringLiteral("sin tocar");
    long largo_ = 99;
    QString texto_ = QStringLiteral("sin tocar");
    bool visible_ = true;
};

// An articles grid with a header row and the given rows (column -> text).
inline std::unique_ptr<GrillaTexto> GrillaArticulosCon(const std::vector<std::map<long, QString>>& filas)
{
    auto g = std::make_unique<GrillaTexto>(QStringLiteral("MSFlexGrid2"), long(filas.size()) + 1,
                                           ColArticulos::NumeroColumnas);
    g->SetTextMatrix(0, 0, QStringLiteral("Codigo"));
    for (std::size_t i = 0; i < filas.size(); ++i)
        for (const auto& [columna, texto] : filas[i])
            g->SetTextMatrix(long(i) + 1, columna, texto);
    return g;
}

class PruebaGrillas : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB(QStringLiteral("GRILLAS"));
        gMaderera = false;
    }
    void TearDown() override
    {
        gMaderera = false;
        base_.reset();
        PruebaDatos::TearDown();
    }

    // Sets a company-wide setting (group "DATOS").
    void Configura(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                      "VALUES ('%1', 'DATOS', '%2', '', 0)")
                           .arg(clave, valor));
    }
    void Configura(const QList<QPair<QString, QString>>& ajustes)
    {
        for (const auto& ajuste : ajustes)
            Configura(ajuste.first, ajuste.second);
    }

    std::unique_ptr<BasePrueba> base_;
    MedidorFijo medidor_;
};

// The grids of a stock posting of the demo's business unit and cash desk,
// its kilogram unit "KG" and no field values left from another case.
class PruebaStock : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
        gCaja = QStringLiteral("1");
        gUnidadKG = QStringLiteral("KG");
        gCamposValores.clear();
    }
    void TearDown() override
    {
        gUnidadKG.clear();
        PruebaGrillas::TearDown();
    }
};
