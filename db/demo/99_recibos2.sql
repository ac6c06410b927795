-- The demo collection receipt CB 0001 00000030 X is paid 1000 in cash, 300
-- with a customer's cheque and 200 with a card; receipts print the drawer's
-- tax id, two copies on a page and ten lines of documents.
UPDATE MV_ASIENTOS SET Importe = 1000 WHERE TC = 'CB' AND SUCURSAL = '0001' AND NUMERO = '00000030' AND LETRA = 'X' AND Cuenta = '1.1.01'
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Fecha, Cuenta, [DEBE-HABER], Importe, Moneda, Cotizacion, Detalle, NroComprobanteBancario, IdBanco, VENCIMIENTO, ChPropio, tj_observaciones) VALUES ('CB', '0001', '00000030', 'X', 3, GETDATE(), '1.1.93', 'D', 300, '   1', 1, 'COBRANZA', '00045678', '  11', '2027-01-15', 0, '30-71111111-5')
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Fecha, Cuenta, [DEBE-HABER], Importe, Moneda, Cotizacion, Detalle, TJ_NroCupon, TJ_NroSocio, TJ_Cuotas) VALUES ('CB', '0001', '00000030', 'X', 4, GETDATE(), '1.1.92', 'D', 200, '   1', 1, 'COBRANZA', 'a0123', '4509', 3)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('IncluirCuitLibrador', 'DATOS', 'SI', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('CobranzasCopiasPorPagina', 'DATOS', '2', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('CobranzasItems', 'DATOS', '10', '', 0)
GO
