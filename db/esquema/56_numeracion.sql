-- Numbering books: one row per document type and book (TALONARIO). Per
-- letter: its branch, the next number to use, the range and its expiry.
CREATE TABLE V_TA_CPTE (
    CODIGO varchar(4) NOT NULL,
    TALONARIO int NOT NULL,
    Descripcion varchar(50) NULL,
    Sistema varchar(20) NULL,
    ES char(1) NULL,
    Signo smallint NULL,
    DebeHaber char(1) NULL,
    UNEGOCIO char(4) NULL,
    LETRAS varchar(20) NULL,
    EXTERNO bit NULL,
    Modificanumeracion bit NULL,
    A_SUC_DEFAULT int NULL,
    A_ULTIMO_NRO int NULL,
    A_NRO_DESDE int NULL,
    A_NRO_HASTA int NULL,
    AVence datetime NULL,
    B_SUC_DEFAULT int NULL,
    B_ULTIMO_NRO int NULL,
    B_NRO_DESDE int NULL,
    B_NRO_HASTA int NULL,
    BVence datetime NULL,
    C_SUC_DEFAULT int NULL,
    C_ULTIMO_NRO int NULL,
    C_NRO_DESDE int NULL,
    C_NRO_HASTA int NULL,
    CVence datetime NULL,
    E_SUC_DEFAULT int NULL,
    E_ULTIMO_NRO int NULL,
    E_NRO_DESDE int NULL,
    E_NRO_HASTA int NULL,
    EVence datetime NULL,
    R_SUC_DEFAULT int NULL,
    R_ULTIMO_NRO int NULL,
    R_NRO_DESDE int NULL,
    R_NRO_HASTA int NULL,
    RVence datetime NULL,
    X_SUC_DEFAULT int NULL,
    X_ULTIMO_NRO int NULL,
    X_NRO_DESDE int NULL,
    X_NRO_HASTA int NULL,
    XVence datetime NULL,
    M_SUC_DEFAULT int NULL,
    M_ULTIMO_NRO int NULL,
    M_NRO_DESDE int NULL,
    M_NRO_HASTA int NULL,
    MVence datetime NULL,
    FechaHora_Modificacion datetime NULL,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY (CODIGO, TALONARIO)
)
GO
-- Document types of the suite per system, with the accounting books.
CREATE TABLE TA_Comprobantes (
    CODIGO varchar(4) NOT NULL,
    SISTEMA varchar(20) NOT NULL,
    TALONARIO int NOT NULL,
    Descripcion varchar(50) NULL,
    A_SUC_DEFAULT int NULL,
    A_ULTIMO_NRO int NULL,
    A_NRO_DESDE int NULL,
    A_NRO_HASTA int NULL,
    AVence datetime NULL,
    B_SUC_DEFAULT int NULL,
    B_ULTIMO_NRO int NULL,
    B_NRO_DESDE int NULL,
    B_NRO_HASTA int NULL,
    BVence datetime NULL,
    C_SUC_DEFAULT int NULL,
    C_ULTIMO_NRO int NULL,
    C_NRO_DESDE int NULL,
    C_NRO_HASTA int NULL,
    CVence datetime NULL,
    E_SUC_DEFAULT int NULL,
    E_ULTIMO_NRO int NULL,
    E_NRO_DESDE int NULL,
    E_NRO_HASTA int NULL,
    EVence datetime NULL,
    R_SUC_DEFAULT int NULL,
    R_ULTIMO_NRO int NULL,
    R_NRO_DESDE int NULL,
    R_NRO_HASTA int NULL,
    RVence datetime NULL,
    X_SUC_DEFAULT int NULL,
    X_ULTIMO_NRO int NULL,
    X_NRO_DESDE int NULL,
    X_NRO_HASTA int NULL,
    XVence datetime NULL,
    M_SUC_DEFAULT int NULL,
    M_ULTIMO_NRO int NULL,
    M_NRO_DESDE int NULL,
    M_NRO_HASTA int NULL,
    MVence datetime NULL,
    FechaHora_Modificacion datetime NULL,
    CONSTRAINT PK_TA_Comprobantes PRIMARY KEY (CODIGO, SISTEMA, TALONARIO)
)
GO
-- Numbers already used, one row each: a number is never recorded twice.
CREATE TABLE V_MV_CTROL_CPTE (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    SUCURSAL varchar(4) NOT NULL,
    NUMERO varchar(8) NOT NULL,
    LETRA char(1) NOT NULL,
    CONSTRAINT UQ_V_MV_CTROL_CPTE UNIQUE (TC, SUCURSAL, NUMERO, LETRA)
)
GO
-- Trips of the load guide. IDCOMPROBANTE is branch (4), number (8) and letter.
CREATE TABLE MV_VIAJES (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    fecha datetime NULL,
    vehiculo varchar(10) NULL,
    chofer varchar(4) NULL,
    Nombre_chofer varchar(50) NULL,
    Precinto varchar(30) NULL,
    Observaciones varchar(255) NULL,
    Total_kilos float NULL,
    Total_bultos float NULL,
    Total_m3 float NULL,
    ANULADO smallint NOT NULL DEFAULT 0,
    FECHA_FINALIZACION datetime NULL,
    -- Two workstations saving the same proposed number: the second one fails here.
    CONSTRAINT UQ_MV_VIAJES UNIQUE (TC, IDCOMPROBANTE)
)
GO
-- Sub-journals, and the sub-journal of each document type.
CREATE TABLE MA_SUBDIARIOS (
    CODIGO varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
CREATE TABLE MA_SUBDIARIOSCOMPROBANTES (
    TC varchar(4) NOT NULL PRIMARY KEY,
    Subdiario varchar(4) NULL
)
GO
-- Cost-centre lines of the accounting entries.
CREATE TABLE MV_ASIENTOSCCOSTO (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    MES_OPERATIVO smallint NULL,
    PERIODO smallint NULL,
    TIPO_REG varchar(4) NULL,
    [NUMERO ASIENTO] int NULL,
    Cuenta varchar(15) NULL,
    CentroCosto varchar(4) NULL,
    Importe money NULL
)
GO
-- Per-user defaults of branch and letter for work orders and invoices.
ALTER TABLE TA_USUARIOS ADD sucot varchar(4) NULL, letot varchar(1) NULL
GO
-- Purchase documents, one row per document of a supplier.
CREATE TABLE C_MV_CPTE (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    SUCURSAL varchar(4) NULL,
    NUMERO varchar(8) NULL,
    LETRA char(1) NULL,
    FECHA datetime NULL,
    CONSTRAINT UQ_C_MV_CPTE UNIQUE (TC, IDCOMPROBANTE, CUENTA)
)
GO
