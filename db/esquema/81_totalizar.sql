-- Document totals: the perceptions a sale may carry and the purchase VAT
-- book a modified purchase takes its totals from.

-- One row per perception: its rate in percent, the net taxed amount up to
-- which nothing is charged, and "1" in CIVA_Excluir3 to skip the standard
-- computation of the VAT perception. Ids are short digit codes stored
-- right-aligned ("   1").
IF OBJECT_ID('V_Ta_Percepcion') IS NULL
CREATE TABLE V_Ta_Percepcion (
    IdPercepcion varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL,
    Percepcion money NULL,
    MinimoNoImponible money NULL,
    CIVA_Excluir3 varchar(1) NULL
)
GO
-- The purchase VAT book: one row per purchase document, by supplier account,
-- type, branch, number and letter.
IF OBJECT_ID('libroivacompras') IS NULL
CREATE TABLE libroivacompras (
    cuenta varchar(15) NOT NULL,
    tc varchar(4) NOT NULL,
    sucursal varchar(4) NOT NULL,
    numero varchar(8) NOT NULL,
    letra varchar(1) NOT NULL,
    LIVA_TOTAL money NULL,
    liva_impnetograv money NULL,
    LIVA_ImpNetoNGrav money NULL,
    Liva_AlicIva float NULL,
    Liva_AlicIva2 float NULL,
    Liva_AlicIva3 float NULL,
    Liva_ImpIva money NULL,
    Liva_ImpIva2 money NULL,
    Liva_ImpIva3 money NULL,
    Liva_AlicIvaRec float NULL,
    Liva_ImpIvaRec money NULL,
    Liva_Exento money NULL,
    Liva_Ret_IBtos money NULL,
    Liva_Ret_Perc money NULL,
    PRIMARY KEY (cuenta, tc, sucursal, numero, letra)
)
GO
