-- A stored trip's documents in the order variant also list its purchase
-- documents, with their load, deposit, condition and open balance.
IF COL_LENGTH('C_MV_CPTE', 'KG') IS NULL ALTER TABLE C_MV_CPTE ADD KG decimal(18, 3) NULL DEFAULT 0
GO
IF COL_LENGTH('C_MV_CPTE', 'BL') IS NULL ALTER TABLE C_MV_CPTE ADD BL decimal(18, 3) NULL DEFAULT 0
GO
IF COL_LENGTH('C_MV_CPTE', 'M3') IS NULL ALTER TABLE C_MV_CPTE ADD M3 decimal(18, 3) NULL DEFAULT 0
GO
IF COL_LENGTH('C_MV_CPTE', 'IDDEPOSITO') IS NULL ALTER TABLE C_MV_CPTE ADD IDDEPOSITO varchar(4) NULL
GO
IF COL_LENGTH('C_MV_CPTE', 'IDCOND_CPRA_VTA') IS NULL ALTER TABLE C_MV_CPTE ADD IDCOND_CPRA_VTA varchar(4) NULL
GO
-- Open balances of the purchase documents, per supplier and instalment.
IF OBJECT_ID('CO_CPTES_SALDOS_TODOS') IS NULL
CREATE TABLE CO_CPTES_SALDOS_TODOS (
    tc varchar(4) NOT NULL,
    sucursal char(4) NOT NULL,
    numero char(8) NOT NULL,
    letra char(1) NOT NULL,
    cuenta varchar(15) NOT NULL,
    cuota int NOT NULL DEFAULT 1,
    importe money NULL DEFAULT 0,
    saldo money NULL DEFAULT 0,
    CONSTRAINT PK_CO_CPTES_SALDOS_TODOS PRIMARY KEY (tc, sucursal, numero, letra, cuenta, cuota)
)
GO
