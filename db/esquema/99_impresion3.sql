-- VAT conditions: the description a document's report prints after "IVA:".
CREATE TABLE TA_CONDIVA (
    Codigo varchar(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
