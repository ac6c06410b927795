-- A waiting delivery note whose save posts stock with a lot and a serial:
-- RM 0001 00000102 X of ALMACEN LA ESQUINA (zone NORTE), from the central
-- deposit. Its lines carry their lot and serial lists as the document window
-- stores them: entries closed by "|", a serial after a character 255, and
-- the quantity of each entry in the parallel list.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, IDDEPOSITO, UNEGOCIO, Unegocio_Destino, IDVENDEDOR, IDPALM, FechaEstInicio, IDREPARTO, IMPORTE, KG, BL, M3) VALUES ('RM', '000100000102X', '0001', '00000102', 'X', GETDATE(), 'A001', 'ALMACEN LA ESQUINA', 'BELGRANO 120', 'SAN MIGUEL', '   1', '   1', '   1', '   1', 'NORTE', GETDATE(), -1, 0, 76, 3, 1)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA, Costo, Cant_BL, CANT_KG) VALUES ('RM', '000100000102X', 0, 1, '1001', 'ACEITE GIRASOL 1.5 L', '   1', '   1', 'UN', 'UN', 1, 6, 6, 6, 2420, 2000, 12000, 14520, 21, 1500, 1, 9)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA, Costo, Cant_BL, CANT_KG, Nro_Lote, Nro_Serie) VALUES ('RM', '000100000102X', 0, 2, '3001', 'QUESO CREMOSO X KG', '   1', '   1', 'KG', 'KG', 1, 2, 2, 2, 8900, 7355.37, 14710.74, 17800, 21, 6100, 1, 2, '|L001|', '|2|')
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA, Costo, Cant_BL, CANT_KG, CANT_M3, Nro_Lote, Nro_Serie) VALUES ('RM', '000100000102X', 0, 3, '4001', 'HELADERA NO FROST 300 L', '   1', '   1', 'UN', 'UN', 1, 1, 1, 1, 589000, 486776.86, 486776.86, 589000, 21, 410000, 1, 65, 1, '|' + CHAR(255) + 'HN-0002|', '|1|')
GO
