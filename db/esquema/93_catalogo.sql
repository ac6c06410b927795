-- Points of sale: reached over the internet (not replicated to), retired,
-- and the families of master data each one does not take.
IF COL_LENGTH('V_TA_TPV', 'INTERNET') IS NULL ALTER TABLE V_TA_TPV ADD INTERNET bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'BAJA') IS NULL ALTER TABLE V_TA_TPV ADD BAJA bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoArticulos') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoArticulos bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoPrecios') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoPrecios bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoCuentas') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoCuentas bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoTablas') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoTablas bit NULL DEFAULT 0
GO
-- Articles: the picture held in the row, the mark of a change written by a
-- program rather than by a trigger, and a number the database gives each
-- article (the automatic barcode is made from it).
IF COL_LENGTH('V_MA_ARTICULOS', 'Imagen') IS NULL ALTER TABLE V_MA_ARTICULOS ADD Imagen image NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'DESDETRIGGER') IS NULL ALTER TABLE V_MA_ARTICULOS ADD DESDETRIGGER bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'id') IS NULL ALTER TABLE V_MA_ARTICULOS ADD id int IDENTITY(1,1) NOT NULL
GO
-- Price-list rows: the list's name, cost, margin, currency and the
-- article's description, category and unit as the article window saved them.
IF COL_LENGTH('V_MA_PRECIOS', 'NOMBRE') IS NULL ALTER TABLE V_MA_PRECIOS ADD NOMBRE varchar(50) NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'COSTO') IS NULL ALTER TABLE V_MA_PRECIOS ADD COSTO money NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'UTILIDAD') IS NULL ALTER TABLE V_MA_PRECIOS ADD UTILIDAD money NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'IDMONEDA') IS NULL ALTER TABLE V_MA_PRECIOS ADD IDMONEDA varchar(4) NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'DESDETRIGGER') IS NULL ALTER TABLE V_MA_PRECIOS ADD DESDETRIGGER bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_MA_PRECIOS', 'DESCRIPCIONARTICULO') IS NULL ALTER TABLE V_MA_PRECIOS ADD DESCRIPCIONARTICULO varchar(150) NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'RUBRO') IS NULL ALTER TABLE V_MA_PRECIOS ADD RUBRO varchar(4) NULL
GO
-- Unit equivalences that hold for every article, not only the one named.
IF COL_LENGTH('S_TA_EQUIV', 'PARATODOS') IS NULL ALTER TABLE S_TA_EQUIV ADD PARATODOS bit NULL DEFAULT 0
GO
-- Dates of an article's registration and of its last cost; whether a price
-- row's price includes VAT.
IF COL_LENGTH('V_MA_ARTICULOS', 'fhultimocosto') IS NULL ALTER TABLE V_MA_ARTICULOS ADD fhultimocosto datetime NULL
GO
IF COL_LENGTH('V_MA_ARTICULOS', 'fhalta') IS NULL ALTER TABLE V_MA_ARTICULOS ADD fhalta datetime NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'ConIVA') IS NULL ALTER TABLE V_MA_PRECIOS ADD ConIVA bit NULL DEFAULT 0
GO
