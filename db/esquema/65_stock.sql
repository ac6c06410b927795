-- Stock: movements, balances, positions, equivalences, components, dispatches.

-- What the stock side reads of an article: serial and lot tracking, origin,
-- cost, and whether it perishes.
IF COL_LENGTH('V_MA_ARTICULOS', 'USASERIE') IS NULL ALTER TABLE V_MA_ARTICULOS ADD USASERIE bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'USALOTE') IS NULL ALTER TABLE V_MA_ARTICULOS ADD USALOTE bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'PROCEDENCIA') IS NULL ALTER TABLE V_MA_ARTICULOS ADD PROCEDENCIA varchar(20) NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'Costo') IS NULL ALTER TABLE V_MA_ARTICULOS ADD Costo money NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'Perecedero') IS NULL ALTER TABLE V_MA_ARTICULOS ADD Perecedero bit NULL DEFAULT 0
GO
-- Stock motives.
CREATE TABLE V_TA_MOTIVOSTOCK (
    IdMotivoStock varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL,
    CUENTACONTABLE varchar(15) NULL
)
GO
-- Stock movements: one row per document line, or per lot, serial or size of
-- it. Quantities carry the movement's sign.
CREATE TABLE V_MV_STOCK (
    TC varchar(4) NOT NULL,
    IdComprobante varchar(13) NOT NULL,
    -- Purchase rows leave it out: 0.
    IdComplemento int NOT NULL DEFAULT 0,
    Secuencia int NOT NULL,
    Fecha datetime NULL,
    IdCaja varchar(4) NULL,
    IdDeposito varchar(4) NULL,
    IDDEPOSITO_DESTINO varchar(4) NULL,
    -- Blank: the stock sits in the deposit without a position.
    IdPosicion varchar(15) NULL,
    IdArticulo varchar(25) NULL,
    Descripcion varchar(100) NULL,
    NroLote varchar(25) NULL,
    ControladoPor varchar(50) NULL,
    IdOrigen varchar(4) NULL,
    NroSerie varchar(25) NULL,
    IdUnidad varchar(4) NULL,
    Cantidad decimal(18,4) NULL,
    CantidadUD decimal(18,4) NULL,
    IdUnidadBase varchar(4) NULL,
    -- Left out when the document has no supplier account: ''.
    CuentaProveedor varchar(15) NOT NULL DEFAULT '',
    IdMotivoStock varchar(4) NULL,
    PrecioVenta money NULL,
    Importe_S_Iva money NULL,
    Costo money NULL,
    Impuestos money NULL,
    DtoItem decimal(18,4) NULL,
    Tc_Origen varchar(4) NULL,
    IdComprobante_Origen varchar(50) NULL,
    Id_Origen decimal(18,4) NULL,
    IVARI decimal(18,4) NULL,
    IVARNI decimal(18,4) NULL,
    IdTecnico varchar(4) NULL,
    EQUIV_UDBASE decimal(18,6) NULL,
    IDINSERT decimal(18,4) NULL,
    IDCOMPULSA decimal(18,4) NULL,
    Oferta decimal(18,4) NULL,
    IdVendedor varchar(4) NULL,
    Importe_Ud money NULL,
    Ud_Pr varchar(4) NULL,
    UNEGOCIO char(4) NULL,
    ARTMONEDA varchar(4) NULL,
    ARTCOTIZACION decimal(18,4) NULL,
    EnComodato decimal(18,4) NULL,
    CANT_BL decimal(18,4) NULL,
    CANT_KG decimal(18,4) NULL,
    CANT_M3 decimal(18,4) NULL,
    -- Read by the pages, the transport reports and the trip annulment.
    ANULADO bit NOT NULL DEFAULT 0,
    IDVIAJE varchar(20) NULL,
    Revisado bit NOT NULL DEFAULT 0,
    -- A movement row is never written twice: a second one fails with 2627.
    CONSTRAINT UQ_V_MV_STOCK UNIQUE (TC, IdComprobante, IdComplemento, CuentaProveedor, Secuencia)
)
GO
CREATE INDEX IX_V_MV_STOCK_ARTICULO ON V_MV_STOCK (IdArticulo, IdDeposito)
GO
CREATE INDEX IX_V_MV_STOCK_ORIGEN ON V_MV_STOCK (Tc_Origen, IdComprobante_Origen)
GO
-- Unit equivalences: one IDUNIDAD equals Coeficiente IDUNIDAD_EQUIV.
CREATE TABLE S_TA_EQUIV (
    IdArticulo varchar(25) NOT NULL,
    IDUNIDAD varchar(4) NOT NULL,
    IDUNIDAD_EQUIV varchar(4) NOT NULL,
    Coeficiente float NULL,
    CONSTRAINT PK_S_TA_EQUIV PRIMARY KEY (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV)
)
GO
-- Storage positions of a deposit, ranked in the order stock is placed.
CREATE TABLE ma_posiciones (
    IdDeposito varchar(4) NOT NULL,
    IdPosicion varchar(15) NOT NULL,
    Descripcion varchar(50) NULL,
    ordeningreso int NULL,
    CONSTRAINT PK_ma_posiciones PRIMARY KEY (IdDeposito, IdPosicion)
)
GO
-- Components of an article (kits and produced articles).
CREATE TABLE V_MA_INSUMOS (
    IDARTICULO varchar(25) NOT NULL,
    IdArticuloInsumo varchar(25) NOT NULL,
    IdUnidadInsumo varchar(4) NULL,
    Cantidad decimal(18,4) NULL,
    CONSTRAINT PK_V_MA_INSUMOS PRIMARY KEY (IDARTICULO, IdArticuloInsumo)
)
GO
-- Import dispatch of a lot: customs reference and origin. The shared lot
-- routines may have made it already.
IF OBJECT_ID('stk_despachos') IS NULL
CREATE TABLE stk_despachos (
    NroLote varchar(25) NOT NULL PRIMARY KEY
)
GO
IF COL_LENGTH('stk_despachos', 'ControladoPor') IS NULL ALTER TABLE stk_despachos ADD ControladoPor varchar(50) NULL
GO
IF COL_LENGTH('stk_despachos', 'IdOrigen') IS NULL ALTER TABLE stk_despachos ADD IdOrigen varchar(4) NULL
GO
IF COL_LENGTH('stk_despachos', 'Descripcion') IS NULL ALTER TABLE stk_despachos ADD Descripcion varchar(100) NULL
GO
-- The balances below sum the posted movement rows that are not annulled (see
-- db/README.md). A row counts in its base unit (IdUnidadBase, CantidadUD)
-- when it names one, else in its own unit; a blank position reads NULL. The
-- first branch of each union gives the columns their collation.
CREATE VIEW STK_MOVIMIENTOS_SALDO AS
SELECT IdDeposito, IdArticulo, IdPosicion, NroLote, NroSerie, IdUnidadBase AS IdUnidadSaldo, CantidadUD AS CantidadSaldo
FROM V_MV_STOCK WHERE ANULADO = 0 AND IdUnidadBase IS NOT NULL AND ISNULL(IdPosicion, '') <> ''
UNION ALL
SELECT IdDeposito, IdArticulo, IdPosicion, NroLote, NroSerie, IdUnidad, Cantidad
FROM V_MV_STOCK WHERE ANULADO = 0 AND IdUnidadBase IS NULL AND ISNULL(IdPosicion, '') <> ''
UNION ALL
SELECT IdDeposito, IdArticulo, NULL, NroLote, NroSerie, IdUnidadBase, CantidadUD
FROM V_MV_STOCK WHERE ANULADO = 0 AND IdUnidadBase IS NOT NULL AND ISNULL(IdPosicion, '') = ''
UNION ALL
SELECT IdDeposito, IdArticulo, NULL, NroLote, NroSerie, IdUnidad, Cantidad
FROM V_MV_STOCK WHERE ANULADO = 0 AND IdUnidadBase IS NULL AND ISNULL(IdPosicion, '') = ''
GO
-- Balance by article, deposit, lot, serial and position: each combination
-- that has rows (in STK_MOVIMIENTOS_SALDO), once, with the sum of its own
-- rows counted as there (IS NOT DISTINCT FROM: rows without lot, serial or
-- position make one combination, as in a grouping; a blank position is
-- none). Not written as a GROUP BY: the embedded database carries no
-- condition under the collation into a grouping, so a reading for one
-- article (once per kit component line) grouped the whole stock first.
-- Here the condition reaches the listing through IX_V_MV_STOCK_ARTICULO,
-- and each sum its own rows through this index, the position included: a
-- lot kept on forty shelves would otherwise read all its rows forty times.
CREATE INDEX IX_V_MV_STOCK_LOTES_POSICION ON V_MV_STOCK (IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion)
GO
CREATE VIEW STK_SERIES_Y_LOTES AS
SELECT c.IdArticulo, c.IdDeposito, c.NroLote, c.NroSerie, c.IdPosicion,
       CASE WHEN c.IdPosicion IS NULL
       THEN (SELECT SUM(CASE WHEN m.IdUnidadBase IS NULL THEN m.Cantidad ELSE m.CantidadUD END)
            FROM V_MV_STOCK m
            WHERE m.ANULADO = 0 AND m.IdArticulo IS NOT DISTINCT FROM c.IdArticulo
              AND m.IdDeposito IS NOT DISTINCT FROM c.IdDeposito AND m.NroLote IS NOT DISTINCT FROM c.NroLote
              AND m.NroSerie IS NOT DISTINCT FROM c.NroSerie AND (m.IdPosicion IS NULL OR m.IdPosicion = ''))
       ELSE (SELECT SUM(CASE WHEN m.IdUnidadBase IS NULL THEN m.Cantidad ELSE m.CantidadUD END)
            FROM V_MV_STOCK m
            WHERE m.ANULADO = 0 AND m.IdArticulo IS NOT DISTINCT FROM c.IdArticulo
              AND m.IdDeposito IS NOT DISTINCT FROM c.IdDeposito AND m.NroLote IS NOT DISTINCT FROM c.NroLote
              AND m.NroSerie IS NOT DISTINCT FROM c.NroSerie AND m.IdPosicion = c.IdPosicion)
       END AS CANTIDAD
FROM (SELECT DISTINCT IdArticulo, IdDeposito, NroLote, NroSerie, IdPosicion FROM STK_MOVIMIENTOS_SALDO) c
GO
-- Balance by article, unit and deposit.
CREATE VIEW STK_SALDOS_UNIDADES AS
SELECT IdArticulo AS IDARTICULO, IdUnidadSaldo AS EQUIVALENCIA, IdDeposito AS IDDEPOSITO, SUM(CantidadSaldo) AS STOCK
FROM STK_MOVIMIENTOS_SALDO
GROUP BY IdArticulo, IdUnidadSaldo, IdDeposito
GO
-- Balance by article and deposit, in base units.
CREATE VIEW STK_STOCK_UDKG AS
SELECT IdArticulo AS IDARTICULO, IdDeposito AS IDDEPOSITO, SUM(CantidadSaldo) AS CantidadUd
FROM STK_MOVIMIENTOS_SALDO
GROUP BY IdArticulo, IdDeposito
GO
-- Articles of the lookups, with the stock on hand in every deposit (the
-- balance above, made before it so that its sum is read at its scale) and
-- the sale price of list 1.
CREATE VIEW VT_MA_ARTICULOS AS
SELECT a.IdArticulo AS IDARTICULO, a.Descripcion AS DESCRIPCION, a.CODIGOBARRA AS CODIGOBARRA,
       a.IDUNIDAD AS IDUNIDAD, a.SUSPENDIDO AS SUSPENDIDO, a.PUNTOPEDIDO AS PUNTOPEDIDO,
       ISNULL((SELECT SUM(s.CantidadUd) FROM STK_STOCK_UDKG s WHERE s.IDARTICULO = a.IdArticulo), 0) AS Stock,
       (SELECT p.PRECIO FROM V_MA_PRECIOS p WHERE p.IDARTICULO = a.IdArticulo AND p.IDLISTA = '   1' AND p.TIPOLISTA = 'V') AS PRECIO1
FROM V_MA_ARTICULOS a
GO
-- Balance by deposit, article, position and lot, in the base unit.
CREATE VIEW AC_SALDOSLAYOUT AS
SELECT IdDeposito AS iddeposito, IdArticulo AS idarticulo, IdPosicion AS idposicion, NroLote AS nrolote,
       IdUnidadSaldo AS idunidadbase, SUM(CantidadSaldo) AS saldo
FROM STK_MOVIMIENTOS_SALDO
GROUP BY IdDeposito, IdArticulo, IdPosicion, NroLote, IdUnidadSaldo
GO
-- The stock rows of a document, each with the quantity it moved (no sign).
CREATE VIEW VT_V_MV_Stock_Cons AS
SELECT TC, IdComprobante AS IDCOMPROBANTE, IdComplemento AS IDCOMPLEMENTO, Secuencia, Fecha, IdDeposito,
       IdArticulo AS IDARTICULO, NroLote, NroSerie, IdUnidad, ABS(Cantidad) AS CANTIDAD
FROM V_MV_STOCK WHERE ANULADO = 0
GO
