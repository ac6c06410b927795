-- What a receipt prints of its cheque and card entry lines: whether a cheque
-- is the company's own, the drawer's observations, the card coupon and member.
IF COL_LENGTH('MV_ASIENTOS', 'ChPropio') IS NULL ALTER TABLE MV_ASIENTOS ADD ChPropio bit NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'tj_observaciones') IS NULL ALTER TABLE MV_ASIENTOS ADD tj_observaciones varchar(100) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'TJ_NroCupon') IS NULL ALTER TABLE MV_ASIENTOS ADD TJ_NroCupon varchar(20) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'TJ_NroSocio') IS NULL ALTER TABLE MV_ASIENTOS ADD TJ_NroSocio varchar(30) NULL
GO
-- The social-security retention of a document's header, beside the other
-- retentions.
IF COL_LENGTH('V_MV_CPTE', 'RETSUSS_IMPORTE') IS NULL ALTER TABLE V_MV_CPTE ADD RETSUSS_IMPORTE money NULL
GO
-- The banks that cheque lines name by their code.
IF OBJECT_ID('V_TA_BANCOS') IS NULL
CREATE TABLE V_TA_BANCOS (
    IdBanco varchar(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
