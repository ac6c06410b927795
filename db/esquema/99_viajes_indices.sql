-- The trip commands reach their rows by key whatever the years of history
-- hold: a trip by its number alone (whose existence a scan checks, and the
-- trip of a document's link), the open trips offered for a move, the
-- stock rows a trip controls, which its annulment frees, and, in the order
-- variant, the document made from each listed one (an order's delivery
-- note), looked up by its origin's type, branch, number and letter among the
-- links that are not a trip's.
CREATE INDEX IX_MV_VIAJES_IDCOMPROBANTE ON MV_VIAJES (IDCOMPROBANTE)
GO
CREATE INDEX IX_MV_VIAJES_ABIERTOS ON MV_VIAJES (FECHA_FINALIZACION, ANULADO)
GO
CREATE INDEX IX_V_MV_STOCK_CONTROLADOPOR ON V_MV_STOCK (ControladoPor)
GO
CREATE INDEX IX_MV_APLICACION_DERIVADOS ON MV_APLICACION
    (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN) WHERE TC <> 'VJ'
GO
-- A document's accounting entries by its key: a save looks for the stock
-- entry it may already have, and a document sent back to the pool with
-- "DescargaStockxReparto" gives back the one its trip's posting made.
CREATE INDEX IX_MV_ASIENTOS_COMPROBANTE ON MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA)
GO
