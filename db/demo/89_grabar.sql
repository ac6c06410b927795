-- Goods held for one waiting invoice.
INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdArticulo, Cantidad, IdDeposito) VALUES ('FC', '000100000303A', '1', 2, '   1')
GO
INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdArticulo, Cantidad, IdDeposito) VALUES ('FC', '000100000303A', '2', 1, '   1')
GO
