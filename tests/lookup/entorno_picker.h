#pragma once
// What the document picker's tests start from: gDB open on a fresh embedded
// database (the schema only, unless a fixture asks for the demo company), the
// settings store at its start, and helpers that add the documents and
// settings a test needs.

#include "data/db_dll.h"
#include "startup/configuracion.h"
#include "support/base_prueba.h"
#include "support/mensajes_guionados.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class EntornoPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestableceConfiguracion();
        base_ = std::make_unique<BasePrueba>(datos_, QStringLiteral("PICKER"));
        gDB.Instala(std::make_unique<DB_Dll>());
        gDB->gServidor = QStringLiteral("SQLITE");
        gDB->gDBName = gDB->gUsuario = gDB->gUserPassWord = base_->nombre();
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
    }
    void TearDown() override
    {
        gDB.Libera();
        base_.reset();
        RestableceConfiguracion();
    }

    // A setting of group DATOS.
    void Ajuste(const QString& clave, const QString& valor)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                           .arg(clave, valor));
    }

    // A sales document dated `fecha` (an SQL expression); extra columns and
    // values (each list starting with a comma) when given.
    void Venta(const QString& tc, const QString& numero, const QString& cuenta, const QString& nombre,
               const QString& importe, const QString& fecha = QStringLiteral("GETDATE()"),
               const QString& columnas = {}, const QString& valores = {})
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IMPORTE%6) "
                                      "VALUES ('%1', '%2', %7, '%3', '%4', %5%8)")
                           .arg(tc, numero, cuenta, nombre, importe, columnas, fecha, valores));
    }
    // The date `dias` days back, as an SQL expression.
    static QString Dias(int dias) { return QStringLiteral("DATEADD(day, -%1, GETDATE())").arg(dias); }
    // A purchase document of a supplier.
    void Compra(const QString& tc, const QString& numero, const QString& cuenta, const QString& nombre,
                const QString& importe, const QString& columnas = {}, const QString& valores = {})
    {
        base_->ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IMPORTE%6) "
                                      "VALUES ('%1', '%2', GETDATE(), '%3', '%4', %5%7)")
                           .arg(tc, numero, cuenta, nombre, importe, columnas, valores));
    }

    BasePrueba::Datos datos_ = BasePrueba::Datos::Vacia;
    std::unique_ptr<BasePrueba> base_;
    MensajesGuionados& mensajes_ = MensajesGuionados::instancia();
};
