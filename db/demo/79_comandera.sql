-- An order served at table 12 by LOPEZ MARTA, for the order tickets: a
-- kitchen dish (C), a bar drink (B), a dish for both (CB) and cheese sold
-- by weight. Half the beer is already invoiced and one dish prepared.
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo, talledefault, Pesable) VALUES ('MILA', 'MILANESA NAPOLITANA', 'UN', '   1', 'C', 0)
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo, talledefault, Pesable) VALUES ('CERV', 'CERVEZA TIRADA 500 CC', 'UN', '   1', 'B', 0)
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD, idTipo, talledefault, Pesable) VALUES ('FLAN', 'FLAN CASERO CON DULCE DE LECHE', 'UN', '   1', 'CB', 0)
GO
UPDATE V_MA_ARTICULOS SET Pesable = 1, talledefault = 'C' WHERE IdArticulo = '3001'
GO
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, NOMBRE, IDVENDEDOR, IMPORTE, transporte) VALUES ('PE', '000100000001X', 0, '0001', '00000001', 'X', '2025-03-14 21:00:00', 'CONSUMIDOR FINAL', '   1', 24975, '12')
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe, Importe_S_IVA, Total) VALUES ('PE', '000100000001X', 0, 1, 'MILA', 'MILANESA NAPOLITANA', 'UN', 2, 2, 1, 4500, 3719.0083, 9000)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe, Importe_S_IVA, Total) VALUES ('PE', '000100000001X', 0, 2, 'CERV', 'CERVEZA TIRADA 500 CC', 'UN', 4, 2, 0, 1800, 1487.6033, 7200)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe, Importe_S_IVA, Total) VALUES ('PE', '000100000001X', 0, 3, 'FLAN', 'FLAN CASERO CON DULCE DE LECHE', 'UN', 1, 0, 0, 2100, 1735.5372, 2100)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdUnidad, Cantidad, CANTIDADAFACTURAR, Cantidadpreparada, Importe, Importe_S_IVA, Total) VALUES ('PE', '000100000001X', 0, 4, '3001', 'QUESO CREMOSO X KG', 'KG', 0.75, 0.75, 0, 8900, 7355.3719, 6675)
GO
