-- Accounting-entry lines: entry number, sub-journal and the columns of the
-- stock entry.
ALTER TABLE MV_ASIENTOS ADD
    [NUMERO ASIENTO] int NULL,
    TIPO_REG varchar(4) NULL,
    Secuencia int NULL,
    FechaSubDiario datetime NULL,
    Detalle varchar(100) NULL,
    [DEBE-HABER] char(1) NULL,
    FechaHora_Grabacion datetime NULL,
    USUARIO_LOGEADO varchar(50) NULL,
    Importe money NULL,
    Moneda char(4) NULL,
    Cotizacion float NULL,
    CABImporte money NULL,
    CABCuenta varchar(15) NULL,
    CABNombre varchar(100) NULL,
    IdCajas varchar(4) NULL,
    TC_ORIGEN varchar(4) NULL,
    CPTE_ORIGEN varchar(13) NULL
GO
