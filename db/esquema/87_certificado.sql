-- The stock-document page shows the business unit's description.
IF COL_LENGTH('V_TA_UnidadNegocio', 'descripcion') IS NULL ALTER TABLE V_TA_UnidadNegocio ADD descripcion varchar(100) NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'IdRubro') IS NULL ALTER TABLE V_MA_ARTICULOS ADD IdRubro varchar(4) NULL
GO
