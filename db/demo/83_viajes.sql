-- Stored trips on screen: the open trip 000100000001X delivers the invoice
-- FC 000100000090A, whose stock rows its save posted, the delivery note
-- RM 000100000190R, whose stock was moved before the trip and went with it,
-- and the invoice FC 000100000091A of the trip reports' demo file; the trip
-- marks the stock rows of all three, as a save does. The first two carry
-- their sale condition and balance. A delivery note committed long
-- ago and still waiting without a zone (RM 000100000045A, made with its lines
-- by the detail pages' demo file), an annulled one
-- (RM 000100000046A) and one on the finalised trip 000100000002X
-- (RM 000100000047A) are for the search by type and number. None of them is
-- waiting in a zone, so the zone counts stay as they were. The trip's stock
-- rows move articles of their own, so that the balances of the articles the
-- stock examples rely on stay as they were.
UPDATE V_MV_CPTE SET IDCOND_CPRA_VTA = '   2' WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000090A'
GO
UPDATE V_MV_CPTE SET IDCOND_CPRA_VTA = '   1' WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000190R'
GO
INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) VALUES ('FC', '0001', '00000090', 'A', 1, 22000, 0)
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, ControladoPor, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE, UNEGOCIO, IDVIAJE) VALUES ('FC', '000100000090A', 0, 1, GETDATE(), '   1', '', '7002', 'CODO GALVANIZADO 1/2', 'VJ 000100000001X', 'UN', -6, -6, 'UN', 1, '   1', '000100000001X')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, ControladoPor, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE, UNEGOCIO, IDVIAJE) VALUES ('FC', '000100000090A', 0, 2, GETDATE(), '   1', '', '7101', 'LATEX INTERIOR 20 L', 'VJ 000100000001X', 'UN', -10, -10, 'UN', 1, '   1', '000100000001X')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, ControladoPor, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE, UNEGOCIO) VALUES ('RM', '000100000190R', 0, 1, DATEADD(day, -1, GETDATE()), '   1', '', '7002', 'CODO GALVANIZADO 1/2', 'VJ 000100000001X', 'UN', -12, -12, 'UN', 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, ControladoPor, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE, UNEGOCIO) VALUES ('RM', '000100000190R', 0, 2, DATEADD(day, -1, GETDATE()), '   1', '', '7101', 'LATEX INTERIOR 20 L', 'VJ 000100000001X', 'UN', -24, -24, 'UN', 1, '   1')
GO
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, IdPosicion, IdArticulo, Descripcion, ControladoPor, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE, UNEGOCIO) VALUES ('FC', '000100000091A', 0, 1, GETDATE(), '   1', '', '7102', 'ENDUIDO PLASTICO', 'VJ 000100000001X', 'KG', -5.5, -5.5, 'KG', 1, '   1')
GO
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, IDDEPOSITO, UNEGOCIO, Unegocio_Destino, IDVENDEDOR, IDPALM, IDCOND_CPRA_VTA, FechaEstInicio, IDREPARTO, ANULADA, IMPORTE, KG, BL, M3) VALUES ('RM', '000100000046A', '0001', '00000046', 'A', DATEADD(month, -6, GETDATE()), 'A001', 'ALMACEN LA ESQUINA', 'BELGRANO 120', 'SAN MIGUEL', '   1', '   1', '   1', '   1', '', '   1', DATEADD(month, -6, GETDATE()), -1, 1, 0, 30, 2, 0.1)
GO
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, IDDEPOSITO, UNEGOCIO, Unegocio_Destino, IDVENDEDOR, IDPALM, IDCOND_CPRA_VTA, FechaEstInicio, fechaEntrega, IDREPARTO, ANULADA, IMPORTE, KG, BL, M3) VALUES ('RM', '000100000047A', '0001', '00000047', 'A', DATEADD(day, -8, GETDATE()), 'M001', 'MINIMERCADO SAN JOSE', 'RIVADAVIA 2300', 'QUILMES', '   1', '   1', '   1', '   3', 'SUR', '   1', DATEADD(day, -8, GETDATE()), DATEADD(day, -7, GETDATE()), -2, 0, 0, 80, 4, 0.3)
GO
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('M001', 'VJ', '0001', '00000002', 'X', 'RM', '0001', '00000047', 'A', 0, '000100000002X', '000100000047A', '0')
GO
-- The finalised trip's stored load: this delivery note and the invoice
-- FC 000100000410A of the pool's demo file.
UPDATE MV_VIAJES SET Total_kilos = 200, Total_bultos = 20, Total_m3 = 1 WHERE TC = 'VJ' AND IDCOMPROBANTE = '000100000002X'
GO
-- The order NP 000100000502X already has a delivery note made from it
-- (RM 000100000048A, not yet committed to a day nor a zone); the order
-- NP 000100000501X has none. The order variant stays off (no
-- "TransporteCombustibles" setting).
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, IDDEPOSITO, UNEGOCIO, Unegocio_Destino, IDVENDEDOR, IDPALM, IDCOND_CPRA_VTA, FechaEstInicio, IDREPARTO, ANULADA, IMPORTE, KG, BL, M3) VALUES ('RM', '000100000048A', '0001', '00000048', 'A', DATEADD(month, -6, GETDATE()), 'O002', 'PROVEEDURIA CASTELAR', 'ARTIGAS 330', 'CASTELAR', '   1', '   1', '   1', '   3', '', '   1', DATEADD(month, -6, GETDATE()), -1, 0, 0, 150, 10, 0.6)
GO
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('O002', 'RM', '0001', '00000048', 'A', 'NP', '0001', '00000502', 'X', 0, '000100000048A', '000100000502X', '0')
GO
