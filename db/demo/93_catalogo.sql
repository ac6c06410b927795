-- The demo's point of sale takes every change; the business group's server
-- is switched off (its settings name the embedded database GRUPO).
UPDATE V_TA_TPV SET INTERNET = 0, BAJA = 0, OL_ExceptoArticulos = 0, OL_ExceptoPrecios = 0, OL_ExceptoCuentas = 0, OL_ExceptoTablas = 0 WHERE CODIGO = '0002'
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('GRP_Deshabilitado', 'DATOS', '1', '', 0)
GO
-- The article window: the cost is kept as price class 2 of retail shops, no
-- automatic barcode, and a box of twelve units for every article.
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('ClasePrecioListaProv', 'DATOS', '2', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('CodigoBarraAutomatico', 'DATOS', 'NO', '', 0)
GO
UPDATE S_TA_EQUIV SET PARATODOS = 1 WHERE IdArticulo = '1001' AND IDUNIDAD = 'CJ' AND IDUNIDAD_EQUIV = 'UN'
GO
-- The suppliers of the demo articles.
INSERT INTO MA_CUENTAS (Codigo, Descripcion, TipoVista) VALUES ('2.1.01.0001', 'DISTRIBUIDORA DEL SUR', 'PR')
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, TipoVista) VALUES ('2.1.01.0002', 'AGUAS SERRANAS', 'PR')
GO
