-- Chart of accounts: a title account groups the levels below it and takes
-- no entry lines.
IF COL_LENGTH('MA_CUENTAS', 'Titulo') IS NULL ALTER TABLE MA_CUENTAS ADD Titulo bit NULL DEFAULT 0
GO
-- Articles: the account their stock moves on, whether they are exempt from
-- VAT, and their internal tax per unit.
IF COL_LENGTH('V_MA_ARTICULOS', 'cuentacontableC') IS NULL ALTER TABLE V_MA_ARTICULOS ADD cuentacontableC varchar(15) NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'Exento') IS NULL ALTER TABLE V_MA_ARTICULOS ADD Exento bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'Impuestos') IS NULL ALTER TABLE V_MA_ARTICULOS ADD Impuestos money NULL DEFAULT 0
GO
-- Preparation of orders (made by the picker's area): the quantity of each
-- article of an order made ready.
IF COL_LENGTH('MV_PREPARACION_DETALLES', 'Cantidadpreparada') IS NULL ALTER TABLE MV_PREPARACION_DETALLES ADD Cantidadpreparada decimal(18,4) NULL
GO
-- Sales motives: the account of the cost of the goods they sell.
IF COL_LENGTH('V_TA_Input_Ventas', 'COSTO_MERCADERIA') IS NULL ALTER TABLE V_TA_Input_Ventas ADD COSTO_MERCADERIA varchar(15) NULL
GO
