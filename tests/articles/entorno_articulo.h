#pragma once
// The article window on the demo database with its point of sale DEMO_PDV
// (empty): a fresh window whose catalogue lookup does nothing, its boxes by
// DataField, and the picture folder IMAGENES below the program folder.

#include "../data/entorno_datos.h"
#include "articles/frm_art_alta.h"
#include "platform/files/archivos.h"

#include <QDir>
#include <QLineEdit>
#include <functional>
#include <memory>

struct AccesoFrmArtAltaGrabar {
    static ado::Recordset& RsArticulo(FrmArtAlta& v) { return v.RsArticulo; }
    static bool& EsExistente(FrmArtAlta& v) { return v.EsExistente; }
    static vb::Variant& EsNuevo(FrmArtAlta& v) { return v.EsNuevo; }
    static bool HuboError(FrmArtAlta& v) { return v.HuboError; }
    static QString& CarpetaImagenes(FrmArtAlta& v) { return v.CarpetaImagenes; }
    static qint16& DigitosCodigoBalanza(FrmArtAlta& v) { return v.DigitosCodigoBalanza; }
    static std::function<void(const QString&)>& AntesDeGrabar(FrmArtAlta& v) { return v.antesDeGrabar_; }
    static std::function<QString(const QString&)>& ConsultaTabla(FrmArtAlta& v) { return v.consultaTabla_; }
    static qint16& CampoActual(FrmArtAlta& v) { return v.CampoActual; }
    static void SinCatalogo(FrmArtAlta& v)
    {
        v.consultaCatalogo_ = [](const QString&, bool, const QString&, bool) { return QString(); };
    }
    // No catalogue either, but each barcode it would have been asked for
    // is noted in `pedidos`.
    static void CatalogoAnotado(FrmArtAlta& v, QStringList& pedidos)
    {
        v.consultaCatalogo_ = [&pedidos](const QString& codigo, bool, const QString&, bool) {
            pedidos << codigo;
            return QString();
        };
    }
};

namespace articulo {

inline QString CarpetaFotos() { return archivos::CarpetaPrograma() + QStringLiteral("/IMAGENES"); }

class PruebaVentanaArticulo : public PruebaDatos {
protected:
    void Prepara(const QString& nombreBase)
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB(nombreBase);
        pdv_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("DEMO_PDV"));
        QDir(CarpetaFotos()).removeRecursively();
        ventana_ = std::make_unique<FrmArtAlta>();
        AccesoFrmArtAltaGrabar::SinCatalogo(v());
    }
    void TearDown() override
    {
        ventana_.reset();
        QDir(CarpetaFotos()).removeRecursively();
        PruebaDatos::TearDown();
        pdv_.reset();
        base_.reset();
    }

    FrmArtAlta& v() { return *ventana_; }
    static QLineEdit* PorDataField(const QList<QLineEdit*>& cajas, const char* dataField)
    {
        for (QLineEdit* c : cajas)
            if (c && c->property("DataField").toString().compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0)
                return c;
        return nullptr;
    }
    QLineEdit* Caja(const char* dataField) { return PorDataField(v().txtFields, dataField); }
    QLineEdit* Descripcion(const char* dataField) { return PorDataField(v().TxtDesc, dataField); }
    QStringList Filas(const QString& sql) { return base_->filas(sql); }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<BasePrueba> pdv_;
    std::unique_ptr<FrmArtAlta> ventana_;
};

} // namespace articulo
