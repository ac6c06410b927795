#pragma once
// The sign-in as the program runs it, on the demo database DEMO with its
// users' passwords enciphered as `reparto-bd crear` leaves them.

#include "platform/vexanor/cls_funciones.h"
#include "startup/verifica_conexion.h"
#include "support/base_prueba.h"

#include <QString>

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
