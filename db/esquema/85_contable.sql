-- Purchase requests and their article lines. NroSolicitud is the request's
-- number in the 13-character form of the document numbers.
CREATE TABLE SOLICITUDPNL (
    NroSolicitud varchar(13) NOT NULL PRIMARY KEY,
    FechaCarga datetime NULL,
    FechaComprometido datetime NULL,
    Usuario varchar(50) NULL,
    Comentario varchar(250) NULL,
    FechaOrdenCpra datetime NULL,
    ProveedorSug varchar(100) NULL,
    UNegocio varchar(4) NULL,
    Transmision bit NULL DEFAULT 0,
    Finalizada bit NULL DEFAULT 0,
    Modo varchar(4) NULL
)
GO
CREATE TABLE SOLICITUDPNLDET (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NroSolicitud varchar(13) NOT NULL,
    IDARTICULO varchar(25) NULL,
    DESCRIPCION varchar(100) NULL,
    UNIMED varchar(4) NULL,
    CANTIDAD decimal(18,4) NULL DEFAULT 0,
    PRECIO money NULL DEFAULT 0
)
GO
CREATE INDEX IX_SOLICITUDPNLDET ON SOLICITUDPNLDET (NroSolicitud)
GO
-- The user who saved a sales document, for the document listing.
IF COL_LENGTH('V_MV_CPTE', 'USUARIO') IS NULL ALTER TABLE V_MV_CPTE ADD USUARIO varchar(50) NULL
GO
-- Banks, as the entry lines name them by IdBanco.
IF OBJECT_ID('V_TA_BANCOS') IS NULL
CREATE TABLE V_TA_BANCOS (
    IdBanco varchar(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
-- The entry an action of a document belongs to: its type and operative
-- month (the number is NUMEROASIENTO).
IF COL_LENGTH('V_MV_CPTEACCIONES', 'Tipo_Reg') IS NULL ALTER TABLE V_MV_CPTEACCIONES ADD Tipo_Reg varchar(4) NULL
GO
IF COL_LENGTH('V_MV_CPTEACCIONES', 'Mes_Operativo') IS NULL ALTER TABLE V_MV_CPTEACCIONES ADD Mes_Operativo smallint NULL
GO
-- Reconciliation of the entries: whether an entry is reconciled and its state.
IF COL_LENGTH('MV_ASIENTOS', 'conciliado') IS NULL ALTER TABLE MV_ASIENTOS ADD conciliado bit NOT NULL DEFAULT 0
GO
IF COL_LENGTH('MV_ASIENTOS', 'Estado') IS NULL ALTER TABLE MV_ASIENTOS ADD Estado int NULL
GO
