-- Payment accounts that are fixed assets, with their two depreciation
-- accounts; the VAT condition of a customer for the letter of a receipt.
IF COL_LENGTH('MA_CUENTAS', 'BIENES') IS NULL ALTER TABLE MA_CUENTAS ADD BIENES bit NULL DEFAULT 0
GO
IF COL_LENGTH('MA_CUENTAS', 'Codigo_Deprec_Acumulada') IS NULL ALTER TABLE MA_CUENTAS ADD Codigo_Deprec_Acumulada varchar(15) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'Codigo_Deprec_Ejercicio') IS NULL ALTER TABLE MA_CUENTAS ADD Codigo_Deprec_Ejercicio varchar(15) NULL
GO
IF COL_LENGTH('MA_CUENTASADIC', 'IVA') IS NULL ALTER TABLE MA_CUENTASADIC ADD IVA varchar(4) NULL
GO
