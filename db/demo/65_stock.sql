-- Stock of the demo company. Deposit and motive codes are short digit codes
-- stored right-aligned ("   1"), as TextoSQL writes them.
INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   2', 'DEPOSITO NORTE')
GO
-- The central deposit is "   1" now: rows that named it '1' follow it.
UPDATE V_TA_DEPOSITO SET Unidad = 'UN' WHERE IdDeposito = '   1' AND Unidad IS NULL
GO
UPDATE V_MV_CPTE SET IDDEPOSITO = '   1' WHERE IDDEPOSITO = '1'
GO
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CUENTACONTABLE) VALUES ('   1', 'MOVIMIENTO DE MERCADERIA', NULL)
GO
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CUENTACONTABLE) VALUES ('   2', 'AJUSTE DE INVENTARIO', NULL)
GO
-- Document types with their stock direction (ES) and system. The numbering
-- books may hold some of them already; those keep their row. The stock types
-- number in letter X of branch 0001; two opening adjustments are stored, so
-- AJP goes on at 3.
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'FC') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES) VALUES ('FC', 1, 'FACTURA', 'VENTAS', 'S')
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'RM') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES) VALUES ('RM', 1, 'REMITO', 'VENTAS', 'S')
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'NC') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES) VALUES ('NC', 1, 'NOTA DE CREDITO', 'VENTAS', 'E')
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'FCC') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES) VALUES ('FCC', 1, 'FACTURA DE COMPRA', 'COMPRAS', 'E')
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'RMC') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES) VALUES ('RMC', 1, 'REMITO DE COMPRA', 'COMPRAS', 'E')
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'OC') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES) VALUES ('OC', 1, 'ORDEN DE COMPRA', 'COMPRAS', NULL)
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'AJP') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('AJP', 1, 'AJUSTE POSITIVO', 'STOCK', 'E', 'X', 0, 0, 1, 1, 3, 1, 99999999)
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'AJN') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('AJN', 1, 'AJUSTE NEGATIVO', 'STOCK', 'S', 'X', 0, 0, 1, 1, 1, 1, 99999999)
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'TR') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('TR', 1, 'TRANSFERENCIA', 'STOCK', NULL, 'X', 0, 0, 1, 1, 1, 1, 99999999)
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'IR') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('IR', 1, 'INGRESO POR RECEPCION', 'STOCK', 'E', 'X', 0, 0, 1, 1, 1, 1, 99999999)
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'PE') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('PE', 1, 'CONSUMO DE INSUMOS', 'STOCK', 'S', 'X', 0, 0, 1, 1, 1, 1, 99999999)
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_CPTE WHERE CODIGO = 'OP') INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Descripcion, Sistema, ES, LETRAS, EXTERNO, Modificanumeracion, A_SUC_DEFAULT, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA) VALUES ('OP', 1, 'ORDEN DE PRODUCCION', 'STOCK', NULL, 'X', 0, 0, 1, 1, 1, 1, 99999999)
GO
-- Stock settings (group DATOS).
IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT') INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('DEPOSITODEFAULT', 'DATOS', '   1', '', 0)
GO
IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'MOTIVOSTOCKDEFAULT') INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MOTIVOSTOCKDEFAULT', 'DATOS', '   1', '', 0)
GO
IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'ASIENTOSXSTOCK') INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('ASIENTOSXSTOCK', 'DATOS', 'NO', '', 0)
GO
IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'CONFIRMAUDEQUIV') INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('CONFIRMAUDEQUIV', 'DATOS', 'NO', '', 0)
GO
IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'ASIGNACIONAUTOMATICADELOTEING') INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('ASIGNACIONAUTOMATICADELOTEING', 'DATOS', 'NO', '', 0)
GO
IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'DESCARGAINSUMOSPRODUCCION') INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('DESCARGAINSUMOSPRODUCCION', 'DATOS', 'NO', '', 0)
GO
-- Articles: what the stock side reads of the existing ones, and two more.
UPDATE V_MA_ARTICULOS SET USASERIE = 0, USALOTE = 0, Perecedero = 0, PROCEDENCIA = '   1', Costo = 1700 WHERE IdArticulo = '1001'
GO
UPDATE V_MA_ARTICULOS SET USASERIE = 0, USALOTE = 0, Perecedero = 0, PROCEDENCIA = '   1', Costo = 2200 WHERE IdArticulo = '1002'
GO
UPDATE V_MA_ARTICULOS SET USASERIE = 0, USALOTE = 0, Perecedero = 0, PROCEDENCIA = '   1', Costo = 650 WHERE IdArticulo = '2001'
GO
UPDATE V_MA_ARTICULOS SET USASERIE = 0, USALOTE = 1, Perecedero = 1, PROCEDENCIA = '   1', Costo = 6100 WHERE IdArticulo = '3001'
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CODIGOBARRA, IDUNIDAD, idTipo, USASERIE, USALOTE, Perecedero, PROCEDENCIA, Costo) VALUES ('4001', 'HELADERA NO FROST 300 L', '7790004000018', 'UN', '   1', 1, 0, 0, '   2', 410000)
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CODIGOBARRA, IDUNIDAD, idTipo, USASERIE, USALOTE, Perecedero, PROCEDENCIA, Costo) VALUES ('5001', 'COMBO MATE: YERBA + 2 AGUAS', '7790005000015', 'UN', '   1', 0, 0, 0, '   1', 3500)
GO
INSERT INTO V_MA_PRECIOS (IDARTICULO, IDLISTA, TIPOLISTA, IDARTICULOPROVEEDOR, idunidad, PRECIO) VALUES ('4001', '   1', 'V', '', 'UN', 589000)
GO
INSERT INTO V_MA_PRECIOS (IDARTICULO, IDLISTA, TIPOLISTA, IDARTICULOPROVEEDOR, idunidad, PRECIO) VALUES ('5001', '   1', 'V', '', 'UN', 4990)
GO
-- Unit equivalences: one IDUNIDAD is Coeficiente IDUNIDAD_EQUIV.
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('1001', 'CJ', 'UN', 12)
GO
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('2001', 'BU', 'UN', 6)
GO
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('2001', 'UN', 'KG', 2)
GO
-- The kit 5001: one yerba and two waters.
INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('5001', '1002', 'UN', 1)
GO
INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ('5001', '2001', 'UN', 2)
GO
-- Positions of the central deposit.
INSERT INTO ma_posiciones (IdDeposito, IdPosicion, Descripcion, ordeningreso) VALUES ('   1', 'P01', 'ESTANTERIA 1', 1)
GO
INSERT INTO ma_posiciones (IdDeposito, IdPosicion, Descripcion, ordeningreso) VALUES ('   1', 'P02', 'ESTANTERIA 2', 2)
GO
-- The imported lot L002.
IF NOT EXISTS (SELECT 1 FROM stk_despachos WHERE NroLote = 'L002') INSERT INTO stk_despachos (NroLote, ControladoPor, IdOrigen, Descripcion) VALUES ('L002', '26001IC04000123X', '   2', 'ITALIA')
GO
-- Opening stock: two positive adjustments, one per deposit.
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 1, '2026-01-02', '   1', 'P01', '1001', 'ACEITE GIRASOL 1.5 L', NULL, '', NULL, NULL, 'UN', 120, 120, 'UN', '   2', 1700, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 2, '2026-01-02', '   1', 'P02', '1001', 'ACEITE GIRASOL 1.5 L', NULL, '', NULL, NULL, 'UN', 100, 100, 'UN', '   2', 1700, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 3, '2026-01-02', '   1', '', '1001', 'ACEITE GIRASOL 1.5 L', NULL, '', NULL, NULL, 'UN', 20, 20, 'UN', '   2', 1700, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 4, '2026-01-02', '   1', '', '3001', 'QUESO CREMOSO X KG', 'L001', '', NULL, NULL, 'KG', 10, 10, 'KG', '   2', 6100, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 5, '2026-01-02', '   1', '', '3001', 'QUESO CREMOSO X KG', 'L002', '26001IC04000123X', '   2', NULL, 'KG', 5, 5, 'KG', '   2', 6100, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 6, '2026-01-02', '   1', '', '4001', 'HELADERA NO FROST 300 L', NULL, '', NULL, 'HN-0001', 'UN', 1, 1, 'UN', '   2', 410000, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 7, '2026-01-02', '   1', '', '4001', 'HELADERA NO FROST 300 L', NULL, '', NULL, 'HN-0002', 'UN', 1, 1, 'UN', '   2', 410000, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 8, '2026-01-02', '   1', '', '4001', 'HELADERA NO FROST 300 L', NULL, '', NULL, 'HN-0003', 'UN', 1, 1, 'UN', '   2', 410000, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 9, '2026-01-02', '   1', '', '2001', 'AGUA MINERAL 2 L', NULL, '', NULL, NULL, 'UN', 60, 60, 'UN', '   2', 650, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000001X', 0, 10, '2026-01-02', '   1', '', '1002', 'YERBA MATE 1 KG', NULL, '', NULL, NULL, 'UN', 60, 60, 'UN', '   2', 2200, 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO) VALUES ('AJP', '000100000002X', 0, 1, '2026-01-02', '   2', '', '1001', 'ACEITE GIRASOL 1.5 L', NULL, '', NULL, NULL, 'UN', 24, 24, 'UN', '   2', 1700, 1, '   1')
GO
