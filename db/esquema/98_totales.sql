-- Totals and payment window: the supplier's discounts by purchase condition
-- and the user's right to change discounts and VAT rates.
CREATE TABLE C_PROVEEDORES_CCOMPRA (
    IDPROVEEDOR varchar(15) NOT NULL,
    IDCOND_CPRA_VTA varchar(4) NOT NULL,
    PorDto1 float NULL,
    PorDto2 float NULL,
    PorDto3 float NULL,
    PorDto4 float NULL,
    PorDto5 float NULL,
    CONSTRAINT PK_C_PROVEEDORES_CCOMPRA PRIMARY KEY (IDPROVEEDOR, IDCOND_CPRA_VTA)
)
GO
IF COL_LENGTH('TA_USUARIOS', 'V_Descuentos') IS NULL ALTER TABLE TA_USUARIOS ADD V_Descuentos bit NULL
GO
-- Whether a task is charged without VAT.
IF COL_LENGTH('V_TA_TAREAS', 'Exento') IS NULL ALTER TABLE V_TA_TAREAS ADD Exento bit NULL
GO
