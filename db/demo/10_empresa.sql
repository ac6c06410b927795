-- Demo company: Distribuidora del Sur S.A.
INSERT INTO V_TA_UnidadNegocio (codigo, razon_social, Cuit, PDV) VALUES ('   1', 'DISTRIBUIDORA DEL SUR S.A.', '30-71234567-9', '0001')
GO
INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('1', 'CAJA PRINCIPAL')
GO
INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   1', 'DEPOSITO CENTRAL')
GO
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('1', 'ALMACEN')
GO
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('2', 'BEBIDAS')
GO
INSERT INTO V_TA_TAREAS (IDTAREA, Descripcion, modificavalor) VALUES ('VTA', 'VENTA', 0)
GO
INSERT INTO V_TA_TAREAS (IDTAREA, Descripcion, modificavalor) VALUES ('FLE', 'FLETE', 1)
GO
INSERT INTO TA_COTIZACION (fecha_hora, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) VALUES ('2026-01-02 00:00:00', 1, 1050.5, 1210.25, 0, 0)
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.01', 'CAJA', '11101', 'EF')
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.02', 'BANCO NACION CTA CTE', '11102', 'CH')
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('4.1.01', 'VENTAS', '41101', NULL)
GO
