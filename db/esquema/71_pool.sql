-- The pool of documents pending delivery: document lines, sale conditions,
-- open balances, and what is still to deliver of orders and of documents
-- already on a trip.
--
-- Document lines. The document area may have made the table already; the
-- columns the pool reads are made where missing.
IF OBJECT_ID('V_MV_CPTEINSUMOS') IS NULL
CREATE TABLE V_MV_CPTEINSUMOS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0
)
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'Secuencia') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD Secuencia int NULL
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'IdArticulo') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD IdArticulo varchar(25) NULL
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'Descripcion') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD Descripcion varchar(100) NULL
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'Cantidad') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD Cantidad decimal(18,4) NULL DEFAULT 0
GO
CREATE INDEX IX_V_MV_CPTEINSUMOS_POOL ON V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE)
GO
-- Sale conditions (cash, current account...). The code lookups offer them.
IF OBJECT_ID('V_TA_Cpra_Vta') IS NULL
CREATE TABLE V_TA_Cpra_Vta (
    IDCOND_CPRA_VTA char(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL,
    CantidadDias int NULL,
    HabilitadoPara varchar(5) NULL,
    DtoMaximo money NULL,
    FechaHora_Grabacion datetime NULL
)
GO
-- Open balances of the sales documents: one row per instalment, with the
-- amount it was for and what is still owed (0: paid).
IF OBJECT_ID('VE_CPTES_SALDOS_TODOS') IS NULL
CREATE TABLE VE_CPTES_SALDOS_TODOS (
    tc varchar(4) NOT NULL,
    sucursal char(4) NOT NULL,
    numero char(8) NOT NULL,
    letra char(1) NOT NULL,
    cuota int NOT NULL DEFAULT 1,
    importe money NULL DEFAULT 0,
    saldo money NULL DEFAULT 0,
    CONSTRAINT PK_VE_CPTES_SALDOS_TODOS PRIMARY KEY (tc, sucursal, numero, letra, cuota)
)
GO
-- Customer orders with a line not yet fully delivered: the documents made
-- from an order carry it as the origin of their stock rows.
CREATE VIEW V_NP_Pendientes AS
SELECT I.TC AS tc, I.IDCOMPROBANTE AS idcomprobante
FROM V_MV_CPTEINSUMOS I
WHERE I.TC = 'NP'
  AND ISNULL(I.Cantidad, 0) > ISNULL((SELECT SUM(ABS(S.Cantidad)) FROM V_MV_STOCK S
                                      WHERE S.Tc_Origen = I.TC AND S.IdComprobante_Origen = I.IDCOMPROBANTE
                                        AND S.IdArticulo = I.IdArticulo AND S.ANULADO = 0), 0)
GROUP BY I.TC, I.IDCOMPROBANTE
GO
-- What each line of a document still has to deliver: its quantity less what
-- trips already took (stock rows controlled by "VJ " and the trip's id).
-- The delivered sum is read per line through the document's stock rows
-- (IX_V_MV_STOCK_CPTE), so that a search for one document's lines does not
-- group the whole stock table.
CREATE VIEW VT_V_MV_Insumos_RepartoPend AS
SELECT I.TC, I.IDCOMPROBANTE AS IdComprobante, I.IdArticulo,
       ISNULL(I.Cantidad, 0)
       - ISNULL((SELECT SUM(ABS(S.Cantidad)) FROM V_MV_STOCK S
                 WHERE S.TC = I.TC AND S.IdComprobante = I.IDCOMPROBANTE AND S.IdArticulo = I.IdArticulo
                   AND S.ANULADO = 0 AND S.ControladoPor LIKE 'VJ %'), 0) AS pendiente
FROM V_MV_CPTEINSUMOS I
WHERE ISNULL(I.Cantidad, 0)
      > ISNULL((SELECT SUM(ABS(S.Cantidad)) FROM V_MV_STOCK S
                WHERE S.TC = I.TC AND S.IdComprobante = I.IDCOMPROBANTE AND S.IdArticulo = I.IdArticulo
                  AND S.ANULADO = 0 AND S.ControladoPor LIKE 'VJ %'), 0)
GO
