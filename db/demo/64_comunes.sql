-- The operator may take payments only in cash; the administrator has no list.
INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES ('OPERADOR', '1.1.01')
GO
-- One imported lot.
INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES ('L-2026-001', 'DESPACHO 26001IC04000123A', 'IMPORTACION CHINA', 'CN')
GO
