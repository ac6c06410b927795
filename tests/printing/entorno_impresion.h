#pragma once
// The print-data tests' database: the demo data with gDB open on it, this
// workstation "caja1|juan", two decimals and a company logo in the program
// folder; and the print rows as the golden files hold them.

#include "printing/genera_auxiliar.h"

#include "../data/entorno_datos.h"
#include "data/db_dll.h"
#include "platform/files/archivos.h"
#include "platform/qr/zu_qr.h"
#include "platform/vb/locale.h"
#include "startup/configuracion_precargada.h"
#include "support/archivos_esperados.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

const QString kFactura = QStringLiteral("000100000055A");
const QString kDolares = QStringLiteral("000100000056A");

// The demo database with gDB open on it, this workstation "caja1|juan" and a
// company logo in the program folder.
class PruebaImpresion : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        localeAnterior_ = vb::estableceLocale(vb::Locale::EspanolArgentina());
        RestableceConfiguracionPrecargada();
        base_ = AbreDemoEnGDB(QStringLiteral("IMPRESION"));
        gDB->gEsAdmin = true;
        estacionAnterior_ = FijaEstacionImpresion({[] { return QStringLiteral("caja1"); },
                                                   [] { return QStringLiteral("juan"); }});
        QDir(archivos::CarpetaPrograma()).mkpath(QStringLiteral("IMAGENES"));
        QFile logo(QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("IMAGENES/logo.jpg")));
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        logo.write("logo");
    }
    void TearDown() override
    {
        ZuQR::fijaFalla({});
        FijaEstacionImpresion(estacionAnterior_);
        QDir(QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("IMAGENES"))).removeRecursively();
        base_.reset();
        vb::estableceLocale(localeAnterior_);
        PruebaDatos::TearDown();
    }

    // One document by its key, as the callers ask for it.
    ResultadoImpresion Imprime(QString& tc, const QString& id)
    {
        return GeneraAuxiliarComprobantes(tc, id.left(4), id.mid(4, 8), id.mid(12, 1), QStringLiteral("0"), 3, {}, {},
                                          {}, {}, {}, {}, {}, false);
    }
    ResultadoImpresion PorIds(QString& tc, const QString& ids)
    {
        return GeneraAuxiliarComprobantes(tc, {}, {}, {}, QStringLiteral("0"), 3, {}, {}, {}, {}, ids, {}, {},
                                          false);
    }
    QString IdDe(const QString& idComprobante)
    {
        return base_->valor(QStringLiteral("SELECT ID FROM V_MV_CPTE WHERE IDCOMPROBANTE = '") + idComprobante
                            + QStringLiteral("'"))
            .toString();
    }
    // The print rows, in ID order, as the golden files hold them.
    QByteArray Filas()
    {
        return base_
                   ->filas(QStringLiteral("SELECT USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, SECCION, Encabezado "
                                          "FROM AUX_MV_CPTE ORDER BY ID"))
                   .join(QLatin1Char('\n'))
                   .toUtf8()
               + '\n';
    }
    // Every column the steps write, row by row in ID order (NULL marked).
    QByteArray FilasCompletas(const QString& condicion = {})
    {
        return base_
                   ->filas(QStringLiteral("SELECT TIPO, SECCION, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, "
                                          "COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, "
                                          "COLUMNA13, COLUMNA14, COLUMNA15, COLUMNA16, COLUMNA17, CANTIDAD_ORIGEN, "
                                          "PieDePagina, Encabezado, FormaDePago, IMPORTEENLETRAS FROM AUX_MV_CPTE ")
                           + condicion + QStringLiteral(" ORDER BY ID"))
                   .join(QLatin1Char('\n'))
                   .toUtf8()
               + '\n';
    }
    // One column of the rows of a kind, in ID order.
    QStringList Columna(const char* columna, const char* tipo)
    {
        return base_->filas(QStringLiteral("SELECT ") + QLatin1String(columna)
                            + QStringLiteral(" FROM AUX_MV_CPTE WHERE TIPO = '") + QLatin1String(tipo)
                            + QStringLiteral("' ORDER BY ID"));
    }
    // A document with its key, a date and an amount, plus the columns given
    // (", CONDICIONIVA" with ", '1'").
    void Documento(const QString& tc, const QString& id, const QString& columnas = {},
                   const QString& valores = {})
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, "
                                      "IMPORTE, IDREPARTO")
                       + columnas + QStringLiteral(") VALUES ('") + tc + QStringLiteral("', '") + id
                       + QStringLiteral("', '") + id.left(4) + QStringLiteral("', '") + id.mid(4, 8)
                       + QStringLiteral("', '") + id.mid(12, 1) + QStringLiteral("', '2026-01-05', 100, 0")
                       + valores + QStringLiteral(")"));
    }
    ResultadoImpresion ImprimeTarea(QString& tc, const QString& id, const QString& tarea)
    {
        return GeneraAuxiliarComprobantes(tc, id.left(4), id.mid(4, 8), id.mid(12, 1), QStringLiteral("0"), 3, {},
                                          {}, {}, {}, {}, {}, tarea, false);
    }

    QStringList FilasQR()
    {
        return base_->filas(QStringLiteral("SELECT Usuario, TC, IdComprobante, muestra_logo FROM AUX_MV_CPTEQR ORDER BY ID"));
    }
    // What a QR picture says, read by zbarimg from the picture's bytes.
    static QByteArray LeeQR(const QByteArray& png)
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("qr.png"));
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(png) != png.size())
            return {};
        f.close();
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), ruta});
        zbar.waitForFinished();
        return zbar.readAllStandardOutput().trimmed();
    }
    // The QR stored for a document, read back.
    QByteArray QRGuardado(const QString& idComprobante)
    {
        return LeeQR(base_->valor(QStringLiteral("SELECT QR_AFIP FROM AUX_MV_CPTEQR WHERE IdComprobante = '")
                                  + idComprobante + QStringLiteral("'"))
                         .toBytes());
    }
    static QByteArray Dorado(const char* nombre)
    {
        return BytesEsperados(QStringLiteral(REPARTO_TEST_DIR "/impresion"), nombre);
    }

    std::unique_ptr<BasePrueba> base_;

private:
    vb::Locale localeAnterior_;
    EstacionImpresion estacionAnterior_;
};

