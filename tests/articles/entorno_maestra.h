#pragma once
// The article window against loopback HTTPS servers: the demo database on
// gDB, the test certificate trusted, a fresh window, and the answers of the
// product-information service.

#include "../data/entorno_datos.h"
#include "articles/frm_art_alta.h"
#include "platform/files/archivos.h"
#include "platform/http/http.h"
#include "support/servidor_https.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>

namespace maestra {

inline const QString kEan = QStringLiteral("7790040113423");
inline const QString kClave = QStringLiteral("Q2xhdmUrZGUvcHJ1ZWJh");
inline const QString kRutaApi = QStringLiteral("/api/v1");

inline QString Hoy(int dias = 0)
{
    return QDate::currentDate().addDays(dias).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T08:30:00");
}

// One price entry of the service's answer.
inline QString Precio(const QString& comercio, const QString& fecha, const QString& precio, int cantidad, bool disponible)
{
    return QStringLiteral(R"({"commerce":"%1","priceDate":"%2","isAvailable":%3,"availableQuantity":%4,)"
                          R"("currentPrice":%5,"url":"https://oferta.example/%1"})")
        .arg(comercio, fecha, disponible ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(cantidad)
        .arg(precio);
}

inline QByteArray Respuesta(const QStringList& precios, const QString& imagen = QStringLiteral("\"galletitas.png\""))
{
    return QStringLiteral(R"({"data":{"description":"Galletitas Dulces 300 g","imageLinkToDownload":"https://img.example/g.png",)"
                          R"("imageName":%1,"descriptionBrand":"Arcor","descriptionUnitOfMeasurement":"unidad",)"
                          R"("prices":[%2]}})")
        .arg(imagen, precios.join(QLatin1Char(',')))
        .toUtf8();
}

inline QByteArray Png(const QColor& color = Qt::red)
{
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

inline ServidorPrueba::Ruta Ruta(const QString& prefijo, int status, const QByteArray& cuerpo,
                          const QByteArray& tipo = "application/json; charset=utf-8")
{
    ServidorPrueba::Ruta r;
    r.prefijo = kRutaApi + prefijo;
    r.status = status;
    r.cuerpo = cuerpo;
    r.tipo = tipo;
    return r;
}

// The demo database on gDB, the test certificate trusted, a fresh window.
class BaseMaestra : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        ASSERT_TRUE(CertificadoPrueba::una().error.isEmpty()) << CertificadoPrueba::una().error.toStdString();
        http::EstableceCertificados(CertificadoPrueba::una().certificado);
        base_ = AbreDemoEnGDB(QStringLiteral("MAESTRA"));
        ventana_ = std::make_unique<FrmArtAlta>();
        QDir(archivos::CarpetaTemporal()).removeRecursively();
    }
    void TearDown() override
    {
        ventana_.reset();
        http::EstableceCertificados({});
        http::EstableceEsperas(0, 0);
        PruebaDatos::TearDown();
        base_.reset();
    }

    void Pone(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + valor
                       + QStringLiteral("' WHERE CLAVE = '") + clave + QStringLiteral("'"));
    }
    void ApuntaA(const ServidorPrueba& servidor, const QString& clave = kClave)
    {
        ASSERT_TRUE(servidor.escucha());
        Pone(QStringLiteral("WS_PRODUCTINFO_URL"), QStringLiteral("  ") + servidor.base() + kRutaApi + QStringLiteral(" "));
        Pone(QStringLiteral("WS_PRODUCTINFO_API_KEY"), QStringLiteral(" ") + clave);
        // As the lookup leaves them, for the requests called on their own.
        ventana_->URL_SERVICE = servidor.base() + kRutaApi;
        ventana_->API_KEY = clave.trimmed();
    }
    QLineEdit* Caja(const char* dataField)
    {
        for (QLineEdit* c : ventana_->txtFields)
            if (c && c->property("DataField").toString() == QLatin1String(dataField))
                return c;
        return nullptr;
    }
    QLineEdit* Descripcion(const char* dataField)
    {
        for (QLineEdit* c : ventana_->TxtDesc)
            if (c && c->property("DataField").toString() == QLatin1String(dataField))
                return c;
        return nullptr;
    }
    // Each row of the price list: its texts joined by "|", then its colour
    // and whether it is bold.
    QStringList Filas() const
    {
        QStringList filas;
        for (int i = 0; i < ventana_->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* f = ventana_->ListView1->topLevelItem(i);
            QStringList textos;
            for (int c = 0; c < 6; ++c)
                textos << f->text(c);
            const QBrush pincel = f->foreground(0);
            const QString color = pincel.style() == Qt::NoBrush ? QStringLiteral("normal")
                                  : pincel.color() == QColor(0, 255, 0) ? QStringLiteral("verde")
                                  : pincel.color() == QColor(255, 0, 0) ? QStringLiteral("rojo")
                                                                        : pincel.color().name();
            filas << textos.join(QLatin1Char('|')) + QStringLiteral(" ") + color
                         + (f->font(0).bold() ? QStringLiteral(" negrita") : QString());
        }
        return filas;
    }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<FrmArtAlta> ventana_;
};

} // namespace maestra
