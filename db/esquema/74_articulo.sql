-- Master records of the article registration window. Brands (article
-- types) and units of measure are made only where another area has not made
-- them; categories gain the flag of articles sold by weight. Each code
-- column is the table's key, so that two workstations can never store the
-- same code twice.
IF OBJECT_ID('V_TA_TIPOARTICULO') IS NULL
CREATE TABLE V_TA_TIPOARTICULO (
    IdTipo varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
IF OBJECT_ID('V_TA_UNIDAD') IS NULL
CREATE TABLE V_TA_UNIDAD (
    IdUnidad varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
IF COL_LENGTH('V_TA_Rubros', 'pesable') IS NULL ALTER TABLE V_TA_Rubros ADD pesable bit NULL DEFAULT 0
GO
