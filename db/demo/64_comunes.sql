-- The country's provinces.
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('02', 'Buenos Aires')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('01', 'Ciudad Autónoma de Buenos Aires')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('03', 'Catamarca')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('04', 'Córdoba')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('05', 'Corrientes')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('06', 'Chaco')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('07', 'Chubut')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('08', 'Entre Ríos')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('09', 'Formosa')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('10', 'Jujuy')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('11', 'La Pampa')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('12', 'La Rioja')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('13', 'Mendoza')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('14', 'Misiones')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('15', 'Neuquén')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('16', 'Río Negro')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('17', 'Salta')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('18', 'San Juan')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('19', 'San Luis')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('20', 'Santa Cruz')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('21', 'Santa Fe')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('22', 'Santiago del Estero')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('23', 'Tierra del Fuego')
INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('24', 'Tucumán')
GO
-- The operator may take payments only in cash; the administrator has no list.
INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('OPERADOR', '1.1.01')
GO
-- One imported lot.
INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES ('L-2026-001', 'DESPACHO 26001IC04000123A', 'IMPORTACION CHINA', 'CN')
GO
