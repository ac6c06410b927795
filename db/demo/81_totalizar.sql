-- The demo company's perceptions: VAT 3 % above a net of 100, gross income
-- 2.5 % above a net of 500.
INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible, CIVA_Excluir3) VALUES ('   1', 'PERCEPCION IVA', 3, 100, '0')
GO
INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible, CIVA_Excluir3) VALUES ('   2', 'PERCEPCION INGRESOS BRUTOS', 2.5, 500, '0')
GO
