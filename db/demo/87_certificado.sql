-- A work budget (OB 000100000500A) of materials in two item groups, delivered
-- under complements 1 and 2: its work-progress certificates.
IF NOT EXISTS (SELECT 1 FROM V_TA_UNIDAD WHERE IdUnidad = 'UN') INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('UN', 'UNIDAD')
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_UNIDAD WHERE IdUnidad = 'KG') INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('KG', 'KILOGRAMO')
GO
UPDATE V_TA_UnidadNegocio SET descripcion = 'CASA CENTRAL' WHERE codigo = '   1'
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo, IdRubro) VALUES ('7001', 'CAÑO GALVANIZADO 1/2', 'UN', '   1', '   1')
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo, IdRubro) VALUES ('7002', 'CODO GALVANIZADO 1/2', 'UN', '   1', '   1')
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo, IdRubro) VALUES ('7101', 'LATEX INTERIOR 20 L', 'UN', '   1', '   2')
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo, IdRubro) VALUES ('7102', 'ENDUIDO PLASTICO', 'KG', '   1', '   2')
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Total) VALUES ('OB', '000100000500A', 0, 1, '7001', 'CAÑO GALVANIZADO 1/2', 'UN', 40, 3500, 140000)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Total) VALUES ('OB', '000100000500A', 0, 2, '7002', 'CODO GALVANIZADO 1/2', 'UN', 60, 800, 48000)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Total) VALUES ('OB', '000100000500A', 0, 3, '7101', 'LATEX INTERIOR 20 L', 'UN', 8, 42000, 336000)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Total) VALUES ('OB', '000100000500A', 0, 4, '7102', 'ENDUIDO PLASTICO', 'KG', 25, 1200, 30000)
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad, Cantidad, PrecioVenta, UNEGOCIO) VALUES ('OB', '000100000500A', 1, 1, '2026-11-02', '   1', '7001', 'CAÑO GALVANIZADO 1/2', 'UN', -20, 3500, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad, Cantidad, PrecioVenta, UNEGOCIO) VALUES ('OB', '000100000500A', 1, 2, '2026-11-02', '   1', '7101', 'LATEX INTERIOR 20 L', 'UN', -2, 42000, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad, Cantidad, PrecioVenta, UNEGOCIO) VALUES ('OB', '000100000500A', 2, 1, '2026-11-20', '   1', '7001', 'CAÑO GALVANIZADO 1/2', 'UN', -20, 3500, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad, Cantidad, PrecioVenta, UNEGOCIO) VALUES ('OB', '000100000500A', 2, 2, '2026-11-20', '   1', '7002', 'CODO GALVANIZADO 1/2', 'UN', -30, 800, '   1')
GO
-- A stock transfer (TR 000100000077A) made from that budget, and a delivery
-- note that applies to the transfer.
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad, Cantidad, PrecioVenta, UNEGOCIO) VALUES ('TR', '000100000077A', 0, 1, '2026-11-25', '   1', '7102', 'ENDUIDO PLASTICO', 'KG', -10, 1200, '   1')
GO
INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('TR', '0001', '00000077', 'A', 'OB', '0001', '00000500', 'A', 12000, '000100000077A', '000100000500A')
GO
INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('RM', '0001', '00000078', 'A', 'TR', '0001', '00000077', 'A', 12000, '000100000078A', '000100000077A')
GO
-- Salesman 1 exports into the folder EXPORTA\VDOR1 under the program folder.
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('KDLN_Vdor_1', 'DATOS', 'EXPORTA\VDOR1', '', 0)
GO
