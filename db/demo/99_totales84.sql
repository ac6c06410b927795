-- A fixed asset with its depreciation accounts, and the VAT condition of a
-- registered customer (1) and of a final consumer (5).
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio) VALUES ('1.3.01', 'RODADOS', NULL, 1, '1.3.91', '5.4.01')
GO
UPDATE MA_CUENTASADIC SET IVA = '1' WHERE Codigo = 'A001'
GO
UPDATE MA_CUENTASADIC SET IVA = '5' WHERE Codigo = 'K001'
GO
