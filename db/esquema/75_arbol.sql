-- Cost centres: a short right-aligned code and its name. The tree lookup
-- returns a cost centre before an account of the same code.
IF OBJECT_ID('TA_CCOSTO') IS NULL
CREATE TABLE TA_CCOSTO (
    CODIGO varchar(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
