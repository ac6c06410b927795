-- The automatic mailing of documents: the mailing rules by document type,
-- the files uploaded for an account, the customer's WhatsApp number and the
-- retention amounts of a payment's entry that call for certificates.
IF OBJECT_ID('v_ma_email') IS NULL
CREATE TABLE v_ma_email (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CodigoActivador varchar(100) NULL,
    baja bit NOT NULL DEFAULT 0,
    SinConfirmacion bit NULL,
    De varchar(150) NULL,
    Para varchar(500) NULL,
    Asunto varchar(250) NULL,
    mensaje text NULL
)
GO
IF OBJECT_ID('MA_CUENTAS_ARCHIVOS_RELACIONADOS') IS NULL
CREATE TABLE MA_CUENTAS_ARCHIVOS_RELACIONADOS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CUENTA varchar(15) NOT NULL,
    RUTA_ARCHIVO varchar(255) NULL,
    OBSERVACIONES varchar(255) NULL,
    EsPresupuesto bit NULL DEFAULT 0,
    NroPresupuesto varchar(13) NULL
)
GO
IF COL_LENGTH('VT_CLIENTES', 'fax') IS NULL ALTER TABLE VT_CLIENTES ADD fax varchar(50) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'LIVA_Ret_IBtos') IS NULL ALTER TABLE MV_ASIENTOS ADD LIVA_Ret_IBtos money NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'LIVA_Ret_Ganancias') IS NULL ALTER TABLE MV_ASIENTOS ADD LIVA_Ret_Ganancias money NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'LIVA_Ret_Perc') IS NULL ALTER TABLE MV_ASIENTOS ADD LIVA_Ret_Perc money NULL
GO
