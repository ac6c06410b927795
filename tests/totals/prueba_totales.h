#pragma once
// What the totals tests start from: the demo database open on gDB, the
// running-program lists as the program starts, and the private settings of
// a totals object readable.

#include "../data/entorno_datos.h"
#include "startup/configuracion.h"
#include "totals/cls_totales.h"

#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
namespace vb {
inline void PrintTo(const Moneda& m, std::ostream* os) { *os << m.toString().toStdString(); }
}

// An amount given in ten-thousandths.
inline vb::Moneda DiezMilesimos(qint64 n) { return vb::Moneda::fromRaw(n); }

struct AccesoClsTotales {
    static qint16 ClasePrecioOferta(const clsTotales& t) { return t.mClasePrecioOferta; }
    // The flag settings, by the key each one is read from.
    static bool Bandera(const clsTotales& t, const QString& clave)
    {
        const struct {
            const char* clave;
            bool clsTotales::*valor;
        } banderas[] = {
            {"OfertaCantidadPrecioUnitario", &clsTotales::mOfertaCantidadPrecioUnitario},
            {"OfertaPorDescuento", &clsTotales::mOfertaPorDescuento},
            {"UsaMultiplesDescuentosCompras", &clsTotales::mUsaMultiplesDescuentosCompras},
            {"Clase2ConIVA", &clsTotales::mClase2ConIVA},
            {"MaestroArticuloConIVA", &clsTotales::mMaestroArticuloConIVA},
            {"CompraSoloLoDeLista", &clsTotales::mCompraSoloLoDeLista},
            {"PreciosFinales", &clsTotales::mPreciosFinales},
            {"PreciosFinalesPerc", &clsTotales::mPreciosFinalesPerc},
            {"PreciosFinalesNeto", &clsTotales::mPreciosFinalesNeto},
            {"CompraImporteListaBruto", &clsTotales::mCompraImporteListaBruto},
        };
        for (const auto& b : banderas)
            if (clave == QLatin1String(b.clave))
                return t.*b.valor;
        ADD_FAILURE() << "bandera desconocida " << clave.toStdString();
        return false;
    }
};

class PruebaTotales : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracion();
        ProgramasClsTotales() = ProgramasClsTotalesPorDefecto();
        base_ = AbreDemoEnGDB();
    }
    void TearDown() override
    {
        ProgramasClsTotales() = ProgramasClsTotalesPorDefecto();
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        base_.reset();
    }

    // Sets a company-wide setting, stored as given.
    void Pone(const QString& clave, const QString& valor)
    {
        Quita(clave);
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                      "VALUES ('")
                       + clave + QStringLiteral("', 'DATOS', '") + valor + QStringLiteral("', '', 0)"));
    }
    void Quita(const QString& clave)
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QStringLiteral("'"));
    }
    // The demo business unit "   1" loses its tax id.
    void VaciaCuitDeLaUnidad()
    {
        base_->ejecuta(QStringLiteral("UPDATE V_TA_UnidadNegocio SET Cuit = '' WHERE codigo = '   1'"));
    }

    std::unique_ptr<BasePrueba> base_;
};
