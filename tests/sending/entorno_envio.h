#pragma once
// The sending-window tests: gDB open on a fresh demo database, ADMIN signed
// in, the program named "reparto", the shared window and the sending state
// fresh, and helpers for settings and pages.

#include "../data/entorno_datos.h"

#include "platform/files/archivos.h"
#include "sending/configuracion_envios.h"
#include "sending/frm_enviar.h"
#include "sending/mod_help_desk_web.h"
#include "startup/configuracion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PruebaEnvio : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        RestableceConfiguracion();
        RestableceEnvio();
        LiberaFrmEnviar();
        base_ = AbreDemoEnGDB(QStringLiteral("ENVIO"));
        gDB->gEsAdmin = true;
        gUsuarioLogeado = QStringLiteral("ADMIN");
        nombreAnterior_ = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("reparto"));
        QFile::remove(archivos::CarpetaPrograma() + QStringLiteral("/tb417mw.ini"));
    }
    void TearDown() override
    {
        LiberaFrmEnviar();
        RestableceEnvio();
        modHelpDeskWeb::fijaAzar(nullptr);
        QFile::remove(archivos::CarpetaPrograma() + QStringLiteral("/tb417mw.ini"));
        QCoreApplication::setApplicationName(nombreAnterior_);
        RestableceConfiguracion();
        PruebaDatos::TearDown();
        base_.reset();
    }

    // A DATOS setting (value and auxiliary value); nullptr removes it.
    void Ajuste(const QString& clave, const char* valor, const QString& auxiliar = {})
    {
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        if (valor)
            base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                          "VALUES ('%1', 'DATOS', '%2', '%3', 0)")
                               .arg(clave, QString::fromUtf8(valor), auxiliar));
        RestableceConfiguracion();
    }

    // A page file in a folder of its own, written in Windows-1252.
    QString Pagina(const QString& texto)
    {
        const QString ruta = carpeta_.filePath(QStringLiteral("pagina.htm"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(archivos::A1252(texto));
        return ruta;
    }

    std::unique_ptr<BasePrueba> base_;
    QTemporaryDir carpeta_;

private:
    QString nombreAnterior_;
};
