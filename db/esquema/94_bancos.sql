-- Cheque books enabled per bank and series, with the bank's accounts.
CREATE TABLE V_TA_CTRL_CHEQUERAS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IdBanco varchar(4) NULL,
    CuentaBanco varchar(15) NULL,
    CuentaBancoDiferido varchar(15) NULL,
    Serie varchar(4) NULL,
    Numero_Desde int NULL,
    Numero_Hasta int NULL
)
GO
-- Third-party cheques held in the portfolio.
CREATE TABLE V_ChequesEnCartera (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    IdBanco varchar(4) NULL,
    NroComprobanteBancario varchar(20) NULL,
    Importe money NULL
)
GO
-- Cheques issued from the company's accounts.
CREATE TABLE V_ChequesFirmados (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CUENTA varchar(15) NULL,
    NroComprobanteBancario varchar(20) NULL
)
GO
-- The accounts of the retentions and discounts of receipts (one row):
-- collections, payments and the shared fallbacks.
CREATE TABLE TA_CUENTASIVA (
    CB_RETIVA varchar(15) NULL,
    CB_RETGAN varchar(15) NULL,
    CB_RETIB varchar(15) NULL,
    CB_DESCUENTO varchar(15) NULL,
    PG_RETIVA varchar(15) NULL,
    PG_RETGAN varchar(15) NULL,
    PG_RETIB varchar(15) NULL,
    PG_DESCUENTO varchar(15) NULL,
    CFI_RETPERC varchar(15) NULL,
    CFI_RETIGAN varchar(15) NULL,
    CFI_RETIBTOS varchar(15) NULL
)
GO
-- Chart of accounts: the view type of an account ("BC": a bank account of
-- the company).
IF COL_LENGTH('MA_CUENTAS', 'TipoVista') IS NULL ALTER TABLE MA_CUENTAS ADD TipoVista varchar(4) NULL
GO
-- Documents: the document a sales document was made from.
IF COL_LENGTH('V_MV_CPTE', 'TCORIGEN') IS NULL ALTER TABLE V_MV_CPTE ADD TCORIGEN varchar(4) NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'COMPROBANTEORIGEN') IS NULL ALTER TABLE V_MV_CPTE ADD COMPROBANTEORIGEN varchar(13) NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'COMPLEMENTOORIGEN') IS NULL ALTER TABLE V_MV_CPTE ADD COMPLEMENTOORIGEN varchar(10) NULL
GO
-- Charges applied to customers, with the balance still owed.
CREATE TABLE V_MV_CargosAplicados (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CUENTA varchar(15) NULL,
    SALDO money NULL
)
GO
