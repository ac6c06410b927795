-- Payment-method accounts: a card account's switch that spares the card
-- data (Null: the card is not handled when the account is validated) and
-- the currency the account is kept in (Null or 1: the local one).
IF COL_LENGTH('MA_CUENTAS', 'NoPideDatosTarjeta') IS NULL ALTER TABLE MA_CUENTAS ADD NoPideDatosTarjeta bit NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'Moneda') IS NULL ALTER TABLE MA_CUENTAS ADD Moneda varchar(4) NULL
GO
-- Cheques in the portfolio: due date, clearing, the account they are held
-- under, the account they came from and whether they are the company's own.
IF COL_LENGTH('V_ChequesEnCartera', 'vencimiento') IS NULL ALTER TABLE V_ChequesEnCartera ADD vencimiento datetime NULL
GO
IF COL_LENGTH('V_ChequesEnCartera', 'Clearing') IS NULL ALTER TABLE V_ChequesEnCartera ADD Clearing int NULL
GO
IF COL_LENGTH('V_ChequesEnCartera', 'Cuenta') IS NULL ALTER TABLE V_ChequesEnCartera ADD Cuenta varchar(15) NULL
GO
IF COL_LENGTH('V_ChequesEnCartera', 'CuentaOrigen') IS NULL ALTER TABLE V_ChequesEnCartera ADD CuentaOrigen varchar(15) NULL
GO
IF COL_LENGTH('V_ChequesEnCartera', 'ChPropio') IS NULL ALTER TABLE V_ChequesEnCartera ADD ChPropio bit NULL
GO
