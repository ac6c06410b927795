#pragma once
// A fresh in-memory SQLite database with the SQL Server functions registered,
// and a small runner of translated batches (as the ADO layer runs them).

#include "platform/sql/traductor.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace prueba {

class BaseSqlite {
public:
    BaseSqlite();
    ~BaseSqlite();
    BaseSqlite(const BaseSqlite&) = delete;
    BaseSqlite& operator=(const BaseSqlite&) = delete;

    // Translates and runs a T-SQL batch; the rows of the last statement that
    // returned rows, each row its values joined by "|" (NULL as "NULL").
    QStringList Ejecuta(const QString& tsql);
    // Runs SQLite text as it is.
    QStringList EjecutaSqlite(const QString& sql);
    // The value of the first row's first column.
    QString Valor(const QString& tsql);

    sqlite3* db = nullptr;

private:
    bool conDatos_ = false;
    void Corre(const std::vector<sqlsrv::Paso>& pasos, QStringList& filas);
};

// The small company the cases read.
inline constexpr const char* kEsquema = R"(
CREATE TABLE dbo.CLIENTES (
    ID int IDENTITY(1,1) NOT NULL,
    CODIGO varchar(10) NOT NULL,
    RAZON_SOCIAL nvarchar(50) NULL,
    [SALDO] money NULL DEFAULT (0),
    Dada_De_Baja bit NOT NULL CONSTRAINT DF_CLIENTES_BAJA DEFAULT ((0)),
    FECHA_ALTA datetime NULL DEFAULT (getdate()),
    [NUMERO ASIENTO] int NULL,
    CONSTRAINT PK_CLIENTES PRIMARY KEY CLUSTERED (CODIGO ASC) WITH (PAD_INDEX = OFF) ON [PRIMARY]
) ON [PRIMARY]
GO
INSERT INTO CLIENTES (CODIGO, RAZON_SOCIAL, SALDO, Dada_De_Baja, FECHA_ALTA, [NUMERO ASIENTO])
    VALUES ('C1', N'Álvarez', 10.5, 0, '14/12/2026 08:05:09', 7)
INSERT INTO CLIENTES (CODIGO, RAZON_SOCIAL, SALDO, Dada_De_Baja, FECHA_ALTA) VALUES ('C2', 'Ñandú', 20, 1, '20261201')
INSERT CLIENTES (CODIGO, RAZON_SOCIAL, Dada_De_Baja, FECHA_ALTA) VALUES ('C3', NULL, 0, '2026-11-30T10:00:00.250')
INSERT INTO CLIENTES (CODIGO, RAZON_SOCIAL, Dada_De_Baja, FECHA_ALTA) VALUES ('C4', 'Nube', '1', NULL)
)";

}  // namespace prueba
