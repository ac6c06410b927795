-- Goods held for a document until it leaves on a trip; the trip save
-- removes the document's rows.
CREATE TABLE V_MV_RESERVAS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NULL,
    IdComprobante varchar(13) NULL,
    IdArticulo varchar(25) NULL,
    Cantidad float NULL,
    IdDeposito varchar(4) NULL,
    Fecha datetime NULL
)
GO
CREATE INDEX IX_V_MV_RESERVAS ON V_MV_RESERVAS (TC, IdComprobante)
GO
