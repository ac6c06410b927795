-- The demo delivery note RM 0001 00000101 X shows on its detail page every
-- part of a document: its customer's contact, salesman and sale condition,
-- its articles, task and observation, the totals and its currency.
IF NOT EXISTS (SELECT 1 FROM ta_monedas WHERE Codigo = 'PES') INSERT INTO ta_monedas (Codigo, Descripcion) VALUES ('PES', 'PESOS')
GO
IF NOT EXISTS (SELECT 1 FROM ta_monedas WHERE Codigo = 'USD') INSERT INTO ta_monedas (Codigo, Descripcion) VALUES ('USD', 'DOLAR')
GO
UPDATE MA_CUENTASADIC SET contacto = 'MARIA GOMEZ' WHERE Codigo = 'A001'
GO
UPDATE V_MV_CPTE SET IDCOND_CPRA_VTA = '   1', Moneda = 'PES', TELEFONO = '4455-1200', CODIGOPOSTAL = '1663', OBSERVACIONES = 'PORTON LATERAL', IMPORTE_S_IVA = 198000, PORCDESCUENTO1 = 0, IMPDESCUENTO1 = 0, PORCDESCUENTO2 = 0, IMPDESCUENTO2 = 0, PORCDESCUENTO3 = 0, IMPDESCUENTO3 = 0, PORCDESCUENTO4 = 0, IMPDESCUENTO4 = 0, ImporteImpuestosInternos = 0, RETIVA_IMPORTE = 0, RETIBR_IMPORTE = 0, RETGAN_IMPORTE = 0, AlicIva = 21, ImporteIva = 41580, AlicIva2 = 0, ImporteIva2 = 0, AlicIva3 = 0, ImpIVA3 = 0, AlicIva4 = 0, ImpIVA4 = 0, AlicIvaRec = 0, ImporteIvaRec = 0 WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000101X'
GO
