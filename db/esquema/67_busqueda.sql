-- The code-search box: its settings procedure, the salesman of each user,
-- and the simple code tables its quick add numbers itself.
CREATE PROCEDURE sp1_getCfg @Campo char(50)
AS
BEGIN
    SET NOCOUNT ON
    SELECT VALOR AS Valor, VALORAUX AS ValorAux FROM TA_CONFIGURACION WITH (NOLOCK)
    WHERE CLAVE = @Campo AND GRUPO = 'DATOS'
END
GO
-- The salesman whose customers and suppliers a user sees.
ALTER TABLE TA_USUARIOS ADD IdVendedor char(4) NULL
GO
-- Article categories (rubros).
CREATE TABLE V_TA_Rubros (
    IDRubro char(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
-- States of vehicles and equipment.
CREATE TABLE TA_ESTADOS (
    CODIGO char(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
-- Sales and purchase motives.
CREATE TABLE V_TA_MotivoVta (
    IDMotivoVta char(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
CREATE TABLE V_TA_MotivoCpra (
    IDMotivoCpra char(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
-- Posting accounts of each sales motive per VAT condition.
CREATE TABLE V_TA_Input_Ventas (
    IdMotivoVta char(4) NOT NULL,
    CondIva char(4) NOT NULL,
    Repuestos varchar(20) NULL,
    Servicios varchar(20) NULL,
    Otros varchar(20) NULL,
    V_DFI_CTAVTA varchar(20) NULL,
    V_DFI_IMPINT varchar(20) NULL,
    V_DFI_PERCIB varchar(20) NULL,
    V_DFI_PERCIVA varchar(20) NULL,
    V_DFI_PERCGAN varchar(20) NULL,
    V_DFI_DESCUENTO varchar(20) NULL,
    C_CFI_CTACPRA varchar(20) NULL,
    C_CFI_IMPINT varchar(20) NULL,
    C_CFI_PERCIB varchar(20) NULL,
    C_CFI_PERCIVA varchar(20) NULL,
    C_CFI_PERCGAN varchar(20) NULL,
    C_CFI_DESCUENTO varchar(20) NULL,
    PG_DESCUENTO varchar(20) NULL,
    PG_RETGAN varchar(20) NULL,
    PG_RETIB varchar(20) NULL,
    PG_RETIVA varchar(20) NULL,
    PG_ANTICIPOS varchar(20) NULL,
    CB_DESCUENTO varchar(20) NULL,
    CB_RETGAN varchar(20) NULL,
    CB_RETIB varchar(20) NULL,
    CB_RETIVA varchar(20) NULL,
    CB_ANTICIPOS varchar(20) NULL,
    DFI_IVARI varchar(20) NULL,
    DFI_IVARNI varchar(20) NULL,
    COSTO_MERCADERIA varchar(20) NULL,
    V_DFI_IMPITC varchar(20) NULL,
    CONSTRAINT PK_V_TA_Input_Ventas PRIMARY KEY (IdMotivoVta, CondIva)
)
GO
-- Posting accounts of each purchase motive per VAT condition.
CREATE TABLE V_TA_Input_Compras (
    IdMotivoCpra char(4) NOT NULL,
    CondIva char(4) NOT NULL,
    Repuestos varchar(20) NULL,
    Servicios varchar(20) NULL,
    Otros varchar(20) NULL,
    V_DFI_CTAVTA varchar(20) NULL,
    V_DFI_IMPINT varchar(20) NULL,
    V_DFI_PERCIB varchar(20) NULL,
    V_DFI_PERCIVA varchar(20) NULL,
    V_DFI_PERCGAN varchar(20) NULL,
    V_DFI_DESCUENTO varchar(20) NULL,
    C_CFI_CTACPRA varchar(20) NULL,
    C_CFI_IMPINT varchar(20) NULL,
    C_CFI_PERCIB varchar(20) NULL,
    C_CFI_PERCIVA varchar(20) NULL,
    C_CFI_PERCGAN varchar(20) NULL,
    C_CFI_DESCUENTO varchar(20) NULL,
    PG_DESCUENTO varchar(20) NULL,
    PG_RETGAN varchar(20) NULL,
    PG_RETIB varchar(20) NULL,
    PG_RETIVA varchar(20) NULL,
    PG_ANTICIPOS varchar(20) NULL,
    CB_DESCUENTO varchar(20) NULL,
    CB_RETGAN varchar(20) NULL,
    CB_RETIB varchar(20) NULL,
    CB_RETIVA varchar(20) NULL,
    CB_ANTICIPOS varchar(20) NULL,
    CFI_IVARI varchar(20) NULL,
    CFI_IVARNI varchar(20) NULL,
    C_CFI_IMPITC varchar(20) NULL,
    CFI_IVARI1 varchar(20) NULL,
    CFI_IVARI2 varchar(20) NULL,
    CONSTRAINT PK_V_TA_Input_Compras PRIMARY KEY (IdMotivoCpra, CondIva)
)
GO
