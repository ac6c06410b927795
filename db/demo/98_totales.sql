-- Totals and payment window: the payment accounts of the quick buttons (by
-- their optional code) and the settings the window opens with.
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.91', 'EFECTIVO', 'EF', 'EF')
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.92', 'TARJETA VISA', 'TV', 'TJ')
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.93', 'CHEQUES DE TERCEROS', 'CH', 'CH')
GO
INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('1.1.94', 'DOLARES', 'US', 'EF')
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MedioDePagoContado', 'DATOS', 'EF', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MpMasUtilizados0', 'DATOS', 'EF', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MpMasUtilizados1', 'DATOS', 'TV', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MpMasUtilizados2', 'DATOS', 'CH', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MpMasUtilizados3', 'DATOS', 'US', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('SolapaServicios', 'DATOS', 'SERVICIOS', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('SolapaArticulos', 'DATOS', 'ARTICULOS', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('SolapaOConceptos', 'DATOS', 'OTROS CONCEPTOS', '', 0)
GO
-- The administrator may change discounts and VAT rates in the totals window; the operator may not.
UPDATE TA_USUARIOS SET V_Descuentos = 1 WHERE NOMBRE = 'ADMIN'
GO
UPDATE TA_USUARIOS SET V_Descuentos = 0 WHERE NOMBRE = 'OPERADOR'
GO
-- The largest general discount a sale may carry.
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MaxDto', 'DATOS', '15', '', 0)
GO
-- The sale task is taxed; the freight is exempt.
UPDATE V_TA_TAREAS SET Exento = 0 WHERE IDTAREA = 'VTA'
GO
UPDATE V_TA_TAREAS SET Exento = 1 WHERE IDTAREA = 'FLE'
GO
