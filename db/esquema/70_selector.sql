-- Document picker: the states and stamps of sales documents that its lists
-- test, purchase-document details, third-party documents, order preparation,
-- the pending views and the stock rows its transport and reception columns read.
ALTER TABLE V_MV_CPTE ADD
    COMPLEMENTARIO bit NOT NULL DEFAULT 0,
    APROBADO bit NOT NULL DEFAULT 1,
    FINALIZADA bit NOT NULL DEFAULT 0,
    BLOQUEADA bit NOT NULL DEFAULT 0,
    FechaHora_Grabacion datetime NULL,
    FechaHora_Modificacion datetime NULL,
    FechaPreparacion datetime NULL,
    COMENTARIOS varchar(250) NULL
GO
ALTER TABLE C_MV_CPTE ADD
    NOMBRE varchar(100) NULL,
    ANULADA bit NOT NULL DEFAULT 0,
    APROBADO bit NOT NULL DEFAULT 1,
    FINALIZADO bit NOT NULL DEFAULT 0,
    IMPORTE money NULL DEFAULT 0,
    COMENTARIOS varchar(250) NULL,
    Garantia bit NOT NULL DEFAULT 0
GO
-- Suppliers as the lookups list them.
CREATE TABLE VT_PROVEEDORES (
    Codigo varchar(15) NOT NULL PRIMARY KEY,
    RAZON_SOCIAL varchar(100) NULL
)
GO
-- Documents exchanged with third parties: when each was sent and received.
CREATE TABLE V_MV_CPTETERCEROS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NULL,
    IDCOMPROBANTE varchar(13) NULL,
    IDCOMPLEMENTO int NULL DEFAULT 0,
    FECHA datetime NULL,
    FECHAENVIADO datetime NULL,
    FECHARECIBIDO datetime NULL
)
GO
-- Stock movements: one row per document that moved stock, with its origin.
CREATE TABLE V_MV_STOCK (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    FECHA datetime NULL,
    CUENTAPROVEEDOR varchar(15) NULL,
    IDVIAJE varchar(15) NULL,
    Revisado bit NOT NULL DEFAULT 0,
    TC_ORIGEN varchar(4) NULL,
    IDCOMPROBANTE_ORIGEN varchar(13) NULL
)
GO
CREATE INDEX IX_V_MV_STOCK_CPTE ON V_MV_STOCK (TC, IDCOMPROBANTE)
GO
-- Article lines of sales documents.
CREATE TABLE V_MV_CPTEINSUMOS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    IdArticulo varchar(25) NULL,
    CANTIDAD decimal(18, 3) NULL DEFAULT 0,
    CantidadAFacturar decimal(18, 3) NULL DEFAULT 0
)
GO
-- Quantities of an order's articles already taken by later documents.
CREATE TABLE VT_V_MV_INSUMOS_APLICACION (
    TCO_ORIGEN varchar(4) NOT NULL,
    IdComprobanteOrigen varchar(13) NOT NULL,
    IDARTICULO varchar(25) NOT NULL,
    CantidadAplicada decimal(18, 3) NULL DEFAULT 0
)
GO
-- Order preparation in the warehouse: a preparation is done once it has
-- its finishing time.
CREATE TABLE MV_PREPARACION (
    IDPREPARACION int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FECHA datetime NULL,
    FECHA_FINALIZACION datetime NULL
)
GO
CREATE TABLE MV_PREPARACION_DETALLES (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IDPREPARACION int NOT NULL,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDARTICULO varchar(25) NULL,
    CANTIDAD decimal(18, 3) NULL DEFAULT 0
)
GO
-- Delivery notes still to be delivered.
CREATE VIEW V_RemitosPendientes AS
SELECT * FROM V_MV_CPTE
WHERE TC = 'RM' AND COMPLEMENTARIO = 0 AND ANULADA = 0 AND FINALIZADA = 0 AND BLOQUEADA = 0
GO
-- Purchase delivery notes not yet invoiced.
CREATE VIEW C_RemitosPendientes AS
SELECT * FROM C_MV_CPTE
WHERE TC = 'RMC' AND ANULADA = 0 AND FINALIZADO = 0
GO
-- Work orders not yet finished.
CREATE VIEW V_OT_Pendientes AS
SELECT * FROM V_MV_CPTE
WHERE TC = 'OT' AND ANULADA = 0 AND FINALIZADA = 0
GO
-- Budgets neither annulled nor finished.
CREATE VIEW V_PR_PENDIENTES AS
SELECT * FROM V_MV_CPTE
WHERE TC = 'PR' AND ANULADA = 0 AND FINALIZADA = 0
GO
