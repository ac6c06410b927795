-- Chart of accounts of the demo company: levels of 1, 1, 2, 2, 3 and 3
-- digits (codes of 1, 2, 4, 6, 9 and 12 characters).
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('Digitos_Capitulo', 'DATOS', '1', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('Digitos_SubCapitulo', 'DATOS', '1', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('Digitos_Rubro', 'DATOS', '2', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('Digitos_SubRubro', 'DATOS', '2', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('Digitos_Cuenta', 'DATOS', '3', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('Digitos_SubCuenta', 'DATOS', '3', '', 0)
GO
-- Title accounts and the accounts that take entry lines.
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('1', 'ACTIVO', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('11', 'ACTIVO CORRIENTE', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('1105', 'BIENES DE CAMBIO', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('110501', 'MERCADERIAS', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('110501001', 'MERCADERIAS DE REVENTA', 'MER', 0)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('110501002', 'ENVASES', 'ENV', 0)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('110501003', 'MERCADERIAS EN COMODATO', NULL, 0)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('110501004', 'MERCADERIAS EN TRANSITO', NULL, 0)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('5', 'EGRESOS', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('51', 'COSTOS', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('5101', 'COSTO DE VENTAS', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('510101', 'COSTO DE MERCADERIAS', NULL, 1)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, Titulo) VALUES ('510101001', 'COSTO DE MERCADERIAS ENTREGADAS', 'CME', 0)
GO
-- The accounts the articles' stock moves on.
UPDATE V_MA_ARTICULOS SET cuentacontableC = '110501001' WHERE IdArticulo IN ('1001', '1002', '3001', '4001', '5001')
GO
UPDATE V_MA_ARTICULOS SET cuentacontableC = '110501002' WHERE IdArticulo = '2001'
GO
-- Stock motives with their accounts, and the motive of each kind of stock
-- movement that makes an accounting entry.
UPDATE V_TA_MOTIVOSTOCK SET CUENTACONTABLE = '510101001' WHERE IdMotivoStock = '   1'
GO
UPDATE V_TA_MOTIVOSTOCK SET CUENTACONTABLE = '510101001' WHERE IdMotivoStock = '   2'
GO
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CUENTACONTABLE) VALUES ('   3', 'ENTREGA EN COMODATO', '110501003')
GO
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CUENTACONTABLE) VALUES ('   4', 'TRANSFERENCIA ENTRE DEPOSITOS', '110501004')
GO
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion, CUENTACONTABLE) VALUES ('   5', 'RECEPCION DE ORDEN DE COMPRA', '110501004')
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MotivoStockRemito', 'DATOS', '   1', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MotivoStockComodato', 'DATOS', '   3', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MotivoStockTransferencias', 'DATOS', '   4', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MotivoStockRecepcionOC', 'DATOS', '   5', '', 0)
GO
-- Delivery notes are entered in the stock sub-journal.
INSERT INTO MA_SUBDIARIOS (CODIGO, Descripcion) VALUES ('STK', 'MOVIMIENTOS DE STOCK')
GO
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('RM', 'STK')
GO
-- The demo delivery note's returnable containers go to their account.
UPDATE V_MV_CPTE_Observ SET Observacion = '110501002 ENVASES RETORNABLES' WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000101X' AND TIPO_OBS = 'OC'
GO
