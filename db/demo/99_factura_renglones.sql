-- The item lines of the demo invoice FC 0001 00000055 A, so that its print
-- shows a whole invoice: three lines without VAT (letter A) whose net amount,
-- 1240.08, and VAT at 21%, 260.42, make its total of 1500.50.
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA) VALUES ('FC', '000100000055A', 0, 1, '1001', 'ACEITE GIRASOL 1.5 L', '   1', '   1', 'UN', 'UN', 1, 12, 12, 0, 45, 45, 540, 653.4, 21)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA) VALUES ('FC', '000100000055A', 0, 2, '1002', 'YERBA MATE 1 KG', '   1', '   1', 'UN', 'UN', 1, 10, 10, 0, 52.5, 52.5, 525, 635.25, 21)
GO
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IdArticulo, Descripcion, IdDeposito, idLista, IdUnidad, IdUnidadBase, Equiv_UDBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, Importe, Importe_S_IVA, Total, TotalFinal, AlicIVA) VALUES ('FC', '000100000055A', 0, 3, '2001', 'AGUA MINERAL 2 L', '   1', '   1', 'UN', 'UN', 1, 6, 6, 0, 29.18, 29.18, 175.08, 211.85, 21)
GO
UPDATE V_MV_CPTE SET IMPORTE_S_IVA = 1240.08, AlicIva = 21, ImporteIva = 260.42, CONDICIONIVA = '1' WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000055A' AND IDCOMPLEMENTO = 0
GO
