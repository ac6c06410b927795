-- Order tickets: the table an order is served at, and the article marks that
-- send a line to the kitchen ("C") or the bar ("B") and tell a weighed
-- article. Each column is made only where another area has not made it.
IF COL_LENGTH('V_MV_CPTE', 'transporte') IS NULL ALTER TABLE V_MV_CPTE ADD transporte varchar(50) NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'Pesable') IS NULL ALTER TABLE V_MA_ARTICULOS ADD Pesable bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'talledefault') IS NULL ALTER TABLE V_MA_ARTICULOS ADD talledefault varchar(10) NULL
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'Cantidadpreparada') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD Cantidadpreparada decimal(18,4) NULL
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'CANTIDADAFACTURAR') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD CANTIDADAFACTURAR decimal(18,4) NULL DEFAULT 0
GO
IF COL_LENGTH('V_MV_CPTEINSUMOS', 'IMPORTE_S_IVA') IS NULL ALTER TABLE V_MV_CPTEINSUMOS ADD IMPORTE_S_IVA money NULL DEFAULT 0
GO
