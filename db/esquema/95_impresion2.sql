-- Print data of a document's lines and tasks: the diary entries of a task
-- on a document, and the quantity of origin of an item line.
IF OBJECT_ID('V_MV_DIARIOS') IS NULL
CREATE TABLE V_MV_DIARIOS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    IDTAREA varchar(4) NULL,
    Fecha datetime NULL,
    Descripcion varchar(100) NULL,
    Observaciones varchar(max) NULL,
    Minutos int NULL DEFAULT 0
)
GO
CREATE INDEX IX_V_MV_DIARIOS ON V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA)
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'CANTIDAD_ORIGEN') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD CANTIDAD_ORIGEN decimal(18,4) NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'CodigoArtProveedor') IS NULL ALTER TABLE V_MA_ARTICULOS ADD CodigoArtProveedor varchar(25) NULL
GO
-- The lines of customer orders not yet fully delivered, by article: the
-- documents made from an order carry it as the origin of their stock rows.
CREATE VIEW VT_V_MV_Insumos_NPPendiente AS
SELECT I.TC AS TC, I.IDCOMPROBANTE AS IDCOMPROBANTE, I.IdArticulo AS IDARTICULO,
       ISNULL(I.Cantidad, 0) - ISNULL((SELECT SUM(ABS(S.Cantidad)) FROM V_MV_STOCK S
                                       WHERE S.Tc_Origen = I.TC AND S.IdComprobante_Origen = I.IDCOMPROBANTE
                                         AND S.IdArticulo = I.IdArticulo AND S.ANULADO = 0), 0) AS PENDIENTE
FROM V_MV_CPTEINSUMOS I
WHERE I.TC = 'NP'
  AND ISNULL(I.Cantidad, 0) > ISNULL((SELECT SUM(ABS(S.Cantidad)) FROM V_MV_STOCK S
                                      WHERE S.Tc_Origen = I.TC AND S.IdComprobante_Origen = I.IDCOMPROBANTE
                                        AND S.IdArticulo = I.IdArticulo AND S.ANULADO = 0), 0)
GO
-- The trip of a document's observation: its date beside its number (see
-- db/README.md).
IF COL_LENGTH('V_MV_CPTE_Observ', 'fechavj') IS NULL ALTER TABLE V_MV_CPTE_Observ ADD fechavj datetime NULL
GO
IF COL_LENGTH('V_MV_CPTE_Observ', 'Importe') IS NULL ALTER TABLE V_MV_CPTE_Observ ADD Importe money NULL DEFAULT 0
GO
IF COL_LENGTH('V_MV_CPTE_Observ', 'Importe_S_IVA') IS NULL ALTER TABLE V_MV_CPTE_Observ ADD Importe_S_IVA money NULL DEFAULT 0
GO
-- Report files by report key: the returned file and the files of copies 1-4.
IF OBJECT_ID('TA_REPORTES') IS NULL
CREATE TABLE TA_REPORTES (
    NOMBRE varchar(120) NOT NULL PRIMARY KEY,
    Descripcion varchar(100) NULL,
    Archivo varchar(255) NULL,
    Archivo2 varchar(255) NULL,
    Archivo3 varchar(255) NULL,
    Archivo4 varchar(255) NULL
)
GO
-- A business unit (or point of sale) with electronic forms and its own
-- report folder.
IF COL_LENGTH('V_TA_UnidadNegocio', 'usaefc') IS NULL ALTER TABLE V_TA_UnidadNegocio ADD usaefc bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_UnidadNegocio', 'ruta_reporte') IS NULL ALTER TABLE V_TA_UnidadNegocio ADD ruta_reporte varchar(255) NULL
GO
IF COL_LENGTH('V_TA_UnidadNegocio', 'descripcion') IS NULL ALTER TABLE V_TA_UnidadNegocio ADD descripcion varchar(100) NULL
GO
IF COL_LENGTH('V_MV_CPTE_ELECTRONICOS', 'Fecha_CPTE') IS NULL ALTER TABLE V_MV_CPTE_ELECTRONICOS ADD Fecha_CPTE datetime NULL
GO
-- A task's rich-text description or a diary entry with its observations is
-- longer than a cell of a line.
ALTER TABLE AUX_MV_CPTE ALTER COLUMN COLUMNA2 varchar(max) NULL
GO
-- How a document type prints: printer ("driver|name|port"), copies, lines
-- and the default destination, per workstation or for all (USUARIO NULL).
IF COL_LENGTH('TA_CONFIG_IMP_CPTE', 'Impresora') IS NULL ALTER TABLE TA_CONFIG_IMP_CPTE ADD Impresora varchar(255) NULL
GO
IF COL_LENGTH('TA_CONFIG_IMP_CPTE', 'CantCopias') IS NULL ALTER TABLE TA_CONFIG_IMP_CPTE ADD CantCopias varchar(10) NULL
GO
IF COL_LENGTH('TA_CONFIG_IMP_CPTE', 'DestinoDefault') IS NULL ALTER TABLE TA_CONFIG_IMP_CPTE ADD DestinoDefault varchar(50) NULL
GO
ALTER TABLE TA_CONFIG_IMP_CPTE ALTER COLUMN USUARIO varchar(255) NULL
GO
