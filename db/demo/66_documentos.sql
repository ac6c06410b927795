-- The waiting delivery note of zone NORTE is RM 0001 00000101 X (the
-- delivery notes' book gives letter X), with its lines: three articles, one
-- task and one other concept.
UPDATE V_MV_CPTE SET IDCOMPROBANTE = '000100000101X', NUMERO = '00000101', LETRA = 'X', CONDICIONIVA = 'RI' WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000201R'
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA, Costo, Cant_BL, CANT_KG) VALUES ('RM', '000100000101X', 0, 1, '1001', 'ACEITE GIRASOL 1.5 L', '   1', '   1', 'UN', 'UN', 1, 24, 24, 24, 2420, 2000, 48000, 58080, 21, 1500, 2, 36)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA, Costo, Cant_BL, CANT_KG) VALUES ('RM', '000100000101X', 0, 2, '1002', 'YERBA MATE 1 KG', '   1', '   1', 'UN', 'UN', 1, 60, 60, 60, 3025, 2500, 150000, 181500, 21, 1800, 5, 60)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA, Costo, Cant_BL, CANT_KG) VALUES ('RM', '000100000101X', 0, 3, '2001', 'AGUA MINERAL 2 L', '   1', '   1', 'UN', 'UN', 1, 36, 36, 36, 1210, 1000, 36000, 43560, 21, 700, 1, 54)
GO
INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Horas, ValorHora, valorHora_S_Iva, Total) VALUES ('RM', '000100000101X', 0, 'FLE', 'FLETE', 60, 6050, 5000, 6050)
GO
INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, Observacion, Importe, Importe_S_IVA) VALUES ('RM', '000100000101X', 0, 'OC', 'ENVASES RETORNABLES', 1210, 1000)
GO
