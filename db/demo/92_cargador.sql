-- What the document loader reads of the demo articles: presentation,
-- abbreviated description, account, VAT rate and flags. The cheese is kept
-- in kilograms and also sold by the box (CJ, 3.5 kg); the eggs are exempt.
UPDATE V_MA_ARTICULOS SET Presentacion = 'BOTELLA PET', Descripabrev = 'ACEITE 1.5', CuentaContable = '110501001', TasaIVA = 21, UsaTalle = 0, PIDEEQUIVALENCIA = 0, PIDEMEDIDAS = 'NO' WHERE IdArticulo = '1001'
GO
UPDATE V_MA_ARTICULOS SET Presentacion = 'PAQUETE', Descripabrev = 'YERBA 1 KG', CuentaContable = '110501001', TasaIVA = 21, UsaTalle = 0, PIDEEQUIVALENCIA = 0, PIDEMEDIDAS = 'NO' WHERE IdArticulo = '1002'
GO
UPDATE V_MA_ARTICULOS SET Presentacion = 'BOTELLA PET', Descripabrev = 'AGUA 2 L', CuentaContable = '110501001', TasaIVA = 21, UsaTalle = 0, PIDEEQUIVALENCIA = 0, PIDEMEDIDAS = 'NO' WHERE IdArticulo = '2001'
GO
UPDATE V_MA_ARTICULOS SET Presentacion = 'HORMA', Descripabrev = 'QUESO CREMOSO', CuentaContable = '110501001', TasaIVA = 21, UsaTalle = 0, PIDEEQUIVALENCIA = 0, PIDEMEDIDAS = 'NO' WHERE IdArticulo = '3001'
GO
UPDATE V_MA_ARTICULOS SET Presentacion = 'CAJA', Descripabrev = 'HELADERA 300', CuentaContable = '110501001', TasaIVA = 21, UsaTalle = 0, PIDEEQUIVALENCIA = 0, PIDEMEDIDAS = 'NO' WHERE IdArticulo = '4001'
GO
UPDATE V_MA_ARTICULOS SET Presentacion = 'COMBO', Descripabrev = 'COMBO MATE', CuentaContable = '110501001', TasaIVA = 21, UsaTalle = 0, PIDEEQUIVALENCIA = 0, PIDEMEDIDAS = 'NO' WHERE IdArticulo = '5001'
GO
IF NOT EXISTS (SELECT 1 FROM S_TA_EQUIV WHERE IdArticulo = '3001' AND IDUNIDAD = 'CJ') INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('3001', 'CJ', 'KG', 3.5)
GO
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CODIGOBARRA, IDUNIDAD, idTipo, USASERIE, USALOTE, Perecedero, Exento, Pesable, PROCEDENCIA, Costo, Presentacion, Descripabrev, CuentaContable, TasaIVA, UsaTalle, PIDEEQUIVALENCIA, PIDEMEDIDAS) VALUES ('6001', 'HUEVOS BLANCOS X 30', '7790006000012', 'UN', '   1', 0, 0, 1, 1, 0, 'EXENTO LEY', 2900, 'MAPLE', 'HUEVOS X 30', '110501001', 0, 0, 0, 'NO')
GO
INSERT INTO V_MA_PRECIOS (IDARTICULO, IDLISTA, TIPOLISTA, IDARTICULOPROVEEDOR, idunidad, PRECIO) VALUES ('6001', '   1', 'V', '', 'UN', 4200)
GO
-- The sale prices of list 1 include VAT.
UPDATE V_MA_PRECIOS SET CONIVA = 1 WHERE TIPOLISTA = 'V' AND IDLISTA = '   1'
GO
-- The waiting delivery note RM 0001 00000101 X also takes 3 kg of cheese
-- from lot L001, with the lot list and its quantities as the document
-- window stores them.
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, Presentacion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA, Costo, Cant_BL, CANT_KG, Nro_Lote, Nro_Serie) VALUES ('RM', '000100000101X', 0, 4, '3001', 'QUESO CREMOSO X KG', 'HORMA', '   1', '   1', 'KG', 'KG', 1, 3, 3, 3, 10769, 8900, 26700, 32307, 21, 6100, 1, 3, '|L001|', '|3|')
GO
