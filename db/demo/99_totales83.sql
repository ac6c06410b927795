-- Payment accounts of the totals window: the Visa card spares the card data,
-- the dollars account is kept in currency 2, a Master card asks for them and
-- has no instalment plans, and the company's own cheques of bank 1 go
-- through the account of its cheque book. A card account is one whose view
-- kind is blank (not Null).
UPDATE MA_CUENTAS SET NoPideDatosTarjeta = 1, TipoVista = '' WHERE Codigo = '1.1.92'
GO
UPDATE MA_CUENTAS SET Moneda = '2' WHERE Codigo = '1.1.94'
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, NoPideDatosTarjeta, TipoVista) VALUES ('1.1.95', 'TARJETA MASTER', 'TM', 'TJ', 0, '')
GO
IF NOT EXISTS (SELECT 1 FROM MA_CUENTAS WHERE Codigo = '110201') INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, TipoVista) VALUES ('110201', 'BANCO PROVINCIA CHEQUES PROPIOS', 'CHP', 'CH', 'BC')
GO
IF NOT EXISTS (SELECT 1 FROM V_TA_BANCOS WHERE IdBanco = '   1') INSERT INTO V_TA_BANCOS (IdBanco, DESCRIPCION) VALUES ('   1', 'BANCO DE LA PROVINCIA')
GO
-- A customer's cheque held in the portfolio, and an own cheque already signed.
INSERT INTO V_ChequesEnCartera (IdBanco, NroComprobanteBancario, Importe, vencimiento, Clearing, Cuenta, CuentaOrigen, ChPropio) VALUES ('  11', '0001-4567', 500, '2026-02-10 00:00:00', 48, '1.1.93', 'A001', 0)
GO
INSERT INTO V_ChequesFirmados (CUENTA, NroComprobanteBancario) VALUES ('110251', 'A-1200')
GO
