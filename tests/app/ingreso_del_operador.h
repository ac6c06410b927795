#pragma once
// The sign-in as the program runs it, on the demo database DEMO with its
// users' passwords enciphered as `reparto-bd crear` leaves them.

#include "../data/entorno_datos.h"
#include "app/servicios_programa.h"
#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/acceso_usuario.h"
#include "startup/verifica_conexion.h"
#include "support/base_prueba.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

// Enciphers `usuario`'s password, its name in lower case.
inline void CifraClave(BasePrueba& base, const char* usuario)
{
    base.ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET Password = '")
                 + gFunciones->Encripta(QString::fromLatin1(usuario).toLower()) + QStringLiteral("' WHERE NOMBRE = '")
                 + QLatin1String(usuario) + QStringLiteral("'"));
}

// OPERADOR signs in on DEMO with `clave`.
inline void IngresaOperador(const QString& clave)
{
    QString cadena;
    VerificaConexion(false,
                     QStringLiteral("@Server=SQLITE;@DbName=DEMO;@UsuarioLogeado=OPERADOR;@Password=") + clave
                         + QStringLiteral(";"),
                     cadena, 3);
}

// The whole program's hooks installed and the demo database DEMO with
// OPERADOR's password enciphered; the query file the sign-in writes goes
// with the test.
class PruebaIngreso : public PruebaDatos {
protected:
    void SetUp() override
    {
        InstalaServiciosPrograma();
        PruebaDatos::SetUp();
        gIdControlAcceso = 0;
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("DEMO"));
        CifraClave(*base_, "OPERADOR");
        rutaConsultas_ = QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("consultas.qzv"));
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        QFile::remove(rutaConsultas_);
        PruebaDatos::TearDown();
        base_.reset();
    }

    std::unique_ptr<BasePrueba> base_;
    QString rutaConsultas_;
};
