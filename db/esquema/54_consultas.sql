-- Customers as the lookups and the sales documents read them.
CREATE TABLE VT_CLIENTES (
    CODIGO varchar(15) NOT NULL PRIMARY KEY,
    RAZON_SOCIAL varchar(100) NULL,
    CONTACTO varchar(100) NULL,
    NUMERO_DOCUMENTO varchar(20) NULL,
    Dada_De_Baja bit NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_VT_CLIENTES_RAZON_SOCIAL ON VT_CLIENTES (RAZON_SOCIAL)
GO
-- What the article lookups read of an article: suspension and reorder point.
ALTER TABLE V_MA_ARTICULOS ADD SUSPENDIDO bit NOT NULL DEFAULT 0, PUNTOPEDIDO money NULL DEFAULT 0
GO
-- The deposit lookup lists a unit column.
ALTER TABLE V_TA_DEPOSITO ADD Unidad varchar(4) NULL
GO
-- Stock shortages that operators report from an article lookup.
CREATE TABLE V_MV_FALTANTES (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    FechaHora datetime NULL,
    IdArticulo varchar(25) NULL,
    Descripcion varchar(100) NULL,
    Usuario varchar(50) NULL
)
GO
