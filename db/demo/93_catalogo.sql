-- The demo's point of sale takes every change; the business group's server
-- is switched off (its settings name the embedded database GRUPO).
UPDATE V_TA_TPV SET INTERNET = 0, BAJA = 0, OL_ExceptoArticulos = 0, OL_ExceptoPrecios = 0, OL_ExceptoCuentas = 0, OL_ExceptoTablas = 0 WHERE CODIGO = '0002'
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('GRP_Deshabilitado', 'DATOS', '1', '', 0)
GO
