-- A document is on one trip at a time: the trip links of a document (and of
-- each partial-delivery complement) are unique. Annulling a trip or taking a
-- document off it deletes its link, so the document may join another.
CREATE UNIQUE INDEX UX_MV_APLICACION_VIAJE_ORIGEN ON MV_APLICACION
    (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPLEMENTO_ORIGEN) WHERE TC = 'VJ'
GO
-- The numbers of the stock accounting entries, one row per entry, written in
-- the transaction of the entry's lines: two workstations that read the same
-- next number cannot both write it (the second fails with a duplicate key
-- and takes the next one).
CREATE TABLE MV_ASIENTOS_NUMEROS (
    PERIODO smallint NOT NULL,
    MES_OPERATIVO smallint NOT NULL,
    TIPO_REG varchar(4) NOT NULL,
    [NUMERO ASIENTO] int NOT NULL,
    TC varchar(4) NULL,
    SUCURSAL varchar(4) NULL,
    NUMERO varchar(8) NULL,
    LETRA char(1) NULL,
    CONSTRAINT PK_MV_ASIENTOS_NUMEROS PRIMARY KEY (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO])
)
GO
