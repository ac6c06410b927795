-- Chart of accounts.
CREATE TABLE MA_CUENTAS (
    Codigo varchar(15) NOT NULL PRIMARY KEY,
    Descripcion varchar(100) NULL,
    CodigoOpcional varchar(15) NULL,
    MedioDePago varchar(4) NULL
)
GO
-- Accounting entries, one row per line.
CREATE TABLE MV_ASIENTOS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NULL,
    SUCURSAL varchar(4) NULL,
    NUMERO varchar(8) NULL,
    LETRA char(1) NULL,
    Renglon int NULL,
    Fecha datetime NULL,
    Cuenta varchar(15) NULL,
    Debe money NULL,
    Haber money NULL,
    Concepto varchar(100) NULL,
    PERIODO smallint NULL,
    MES_OPERATIVO smallint NULL,
    IdBanco varchar(4) NULL,
    UNegocio char(4) NULL
)
GO
-- Daily account balances.
CREATE TABLE AC_CUENTASDIARIO (
    Cuenta varchar(15) NOT NULL,
    Fecha datetime NOT NULL,
    Debe money NULL,
    Haber money NULL,
    CONSTRAINT PK_AC_CUENTASDIARIO PRIMARY KEY (Cuenta, Fecha)
)
GO
-- Daily account balances per cost centre.
CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    Cuenta varchar(15) NOT NULL,
    Fecha datetime NOT NULL,
    CentroCosto varchar(4) NOT NULL,
    Debe money NULL,
    Haber money NULL,
    CONSTRAINT PK_AC_CUENTASDIARIO_CCOSTO PRIMARY KEY (Cuenta, Fecha, CentroCosto)
)
GO
