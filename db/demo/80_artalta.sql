-- The sale list of the demo and the article window's settings: sale price
-- class 1 of list "   1", VAT-inclusive sale prices, a retail shop, pictures
-- in the program folder's IMAGENES. Article 1001 is taxed at 21 %; every
-- price row carries its price as class 1 too.
IF NOT EXISTS (SELECT 1 FROM V_MA_PRECIOSCAB WHERE IdLista = '   1') INSERT INTO V_MA_PRECIOSCAB (IdLista, Nombre) VALUES ('   1', 'LISTA GENERAL')
GO
UPDATE V_MA_PRECIOS SET PRECIO1 = PRECIO WHERE PRECIO1 IS NULL
GO
UPDATE V_MA_ARTICULOS SET TasaIVA = 21, PRECIO1 = 2350 WHERE IdArticulo = '1001'
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('ClasePrecioVenta', 'DATOS', '1', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('Velm_ListaPR', 'DATOS', '   1', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('MaestroArticuloConIva', 'DATOS', 'SI', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('RETAIL', 'DATOS', 'SI', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('RutaImagenes', 'DATOS', 'IMAGENES\', '', 0)
GO
