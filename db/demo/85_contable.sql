-- A collection receipt with its accounting entry: CB 0001 00000010 A settles
-- the invoice FC 0001 00000055 A of FERRETERIA EL TORNILLO, paid in cash and
-- with a cheque of the BANCO DE LA NACION ARGENTINA (entry 03-00000057).
IF NOT EXISTS (SELECT 1 FROM V_TA_BANCOS WHERE IdBanco = '  11') INSERT INTO V_TA_BANCOS (IdBanco, DESCRIPCION) VALUES ('  11', 'BANCO DE LA NACION ARGENTINA')
GO
IF NOT EXISTS (SELECT 1 FROM TA_COMPROBANTES WHERE CODIGO = 'CB') INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, Descripcion) VALUES ('CB', 'VEXA', 1, 'RECIBO DE COBRANZA')
GO
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, DOMICILIO, LOCALIDAD, UNEGOCIO, IDVENDEDOR, IDREPARTO, IMPORTE, Moneda, COMENTARIOS, USUARIO) VALUES ('CB', '000100000010A', '0001', '00000010', 'A', '2024-03-05 00:00:00', 'F001', 'FERRETERIA EL TORNILLO', 'SARMIENTO 88', 'SAN MIGUEL', '   1', '   1', 0, 1500.5, '1', 'Cobro de la factura 55', 'ADMIN')
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Secuencia, Fecha, Cuenta, Debe, Haber, Importe, [DEBE-HABER], TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], Detalle, UNegocio, IdBanco, NroComprobanteBancario, VENCIMIENTO, TJ_Cuotas, conciliado) VALUES ('CB', '0001', '00000010', 'A', 1, 1, '2024-03-05 00:00:00', 'F001', 0, 1500.5, 1500.5, 'H', 'CB', 3, 57, 'Cobro de la factura 55', '   1', NULL, NULL, NULL, NULL, 1)
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Secuencia, Fecha, Cuenta, Debe, Haber, Importe, [DEBE-HABER], TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], Detalle, UNegocio, IdBanco, NroComprobanteBancario, VENCIMIENTO, TJ_Cuotas, conciliado) VALUES ('CB', '0001', '00000010', 'A', 2, 2, '2024-03-05 00:00:00', '1.1.01', 1000.5, 0, 1000.5, 'D', 'CB', 3, 57, 'Cobro de la factura 55', '   1', NULL, NULL, NULL, NULL, 1)
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Secuencia, Fecha, Cuenta, Debe, Haber, Importe, [DEBE-HABER], TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], Detalle, UNegocio, IdBanco, NroComprobanteBancario, VENCIMIENTO, TJ_Cuotas, conciliado) VALUES ('CB', '0001', '00000010', 'A', 3, 3, '2024-03-05 00:00:00', '1.1.02', 500, 0, 500, 'D', 'CB', 3, 57, 'Cobro de la factura 55', '   1', '  11', '00012345', '2024-04-05 00:00:00', NULL, 1)
GO
INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('F001', 'CB', '0001', '00000010', 'A', 'FC', '0001', '00000055', 'A', 1500.5, '000100000010A', '000100000055A', '0')
GO
INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER, Tipo_Reg, Mes_Operativo, NUMEROASIENTO) VALUES ('CB', '000100000010A', 0, 'A', '2024-03-05 09:15:00', 'ADMIN', 'CAJA1', 'Alta del recibo', 'CB', 3, 57)
GO
INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER, Tipo_Reg, Mes_Operativo, NUMEROASIENTO) VALUES ('CB', '000100000010A', 0, 'm', '2024-03-05 09:40:00', 'ADMIN', 'CAJA1', 'Cambio del concepto', 'CB', 3, 57)
GO
INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER, Tipo_Reg, Mes_Operativo, NUMEROASIENTO) VALUES ('CB', '000100000010A', 0, 'ER', '2024-03-05 10:05:00', 'OPERADOR', 'CAJA2', 'Reimpresion', 'CB', 3, 57)
GO
-- Two entries of type NCPE not yet reconciled (state 2, and one without a
-- state), each with its header account and origin document on its first line.
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Secuencia, Fecha, Cuenta, Debe, Haber, Importe, [DEBE-HABER], TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], Detalle, UNegocio, CABImporte, CABCuenta, CABNombre, TC_ORIGEN, CPTE_ORIGEN, conciliado, Estado) VALUES ('NCPE', '0001', '00000001', 'A', 1, 1, '2024-03-04 00:00:00', '1.1.02', 1500.5, 0, 1500.5, 'D', 'NCPE', 3, 58, 'Deposito de la factura 55', '   1', 1500.5, 'F001', 'FERRETERIA EL TORNILLO', 'FC', '000100000055A', 0, 2)
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Secuencia, Fecha, Cuenta, Debe, Haber, Importe, [DEBE-HABER], TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], Detalle, UNegocio, CABImporte, CABCuenta, CABNombre, TC_ORIGEN, CPTE_ORIGEN, conciliado, Estado) VALUES ('NCPE', '0001', '00000001', 'A', 2, 2, '2024-03-04 00:00:00', 'F001', 0, 1500.5, 1500.5, 'H', 'NCPE', 3, 58, 'Deposito de la factura 55', '   1', 1500.5, 'F001', 'FERRETERIA EL TORNILLO', 'FC', '000100000055A', 0, 2)
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Secuencia, Fecha, Cuenta, Debe, Haber, Importe, [DEBE-HABER], TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], Detalle, UNegocio, CABImporte, CABCuenta, CABNombre, TC_ORIGEN, CPTE_ORIGEN, conciliado, Estado) VALUES ('NCPE', '0001', '00000002', 'A', 1, 1, '2024-03-06 00:00:00', '1.1.01', 250, 0, 250, 'D', 'NCPE', 3, 59, 'Cobro de la factura 56', '   1', 250, 'F001', 'FERRETERIA EL TORNILLO', 'FC', '000100000056A', 0, NULL)
GO
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Renglon, Secuencia, Fecha, Cuenta, Debe, Haber, Importe, [DEBE-HABER], TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], Detalle, UNegocio, CABImporte, CABCuenta, CABNombre, TC_ORIGEN, CPTE_ORIGEN, conciliado, Estado) VALUES ('NCPE', '0001', '00000002', 'A', 2, 2, '2024-03-06 00:00:00', 'F001', 0, 250, 250, 'H', 'NCPE', 3, 59, 'Cobro de la factura 56', '   1', 250, 'F001', 'FERRETERIA EL TORNILLO', 'FC', '000100000056A', 0, NULL)
GO
