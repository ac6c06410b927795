-- Failed save batches, one row each.
CREATE TABLE AUX_ERR (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Proceso varchar(255) NULL,
    fecha varchar(30) NULL,
    Error int NULL,
    Descripcion varchar(250) NULL,
    sql text NULL,
    PC varchar(50) NULL,
    Usuario varchar(50) NULL
)
GO
-- Action log of the documents.
CREATE TABLE V_MV_CPTEACCIONES (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NULL,
    IdComprobante varchar(30) NULL,
    IdComplemento int NULL,
    Tipo_accion varchar(2) NULL,
    FECHAHORA datetime NULL,
    Usuario varchar(50) NULL,
    PC varchar(50) NULL,
    SYSTEMUSER varchar(255) NULL,
    Proceso varchar(255) NULL,
    ProcesoLote varchar(50) NULL,
    Cuenta varchar(15) NULL,
    NUMEROASIENTO int NULL
)
GO
CREATE INDEX IX_V_MV_CPTEACCIONES ON V_MV_CPTEACCIONES (TC, IdComprobante)
GO
