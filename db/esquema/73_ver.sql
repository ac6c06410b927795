-- Delivery pages: the per-station print rows, the classifications the page
-- style sheet colours, and what the delivery order reads of an account.

-- Print rows of a workstation (USUARIO: computer name "|" user name).
IF OBJECT_ID('AUX_MV_CPTE') IS NULL
CREATE TABLE AUX_MV_CPTE (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY
)
GO
IF COL_LENGTH('AUX_MV_CPTE', 'TC') IS NULL ALTER TABLE AUX_MV_CPTE ADD TC varchar(4) NULL
GO
IF COL_LENGTH('AUX_MV_CPTE', 'IDCOMPROBANTE') IS NULL ALTER TABLE AUX_MV_CPTE ADD IDCOMPROBANTE varchar(13) NULL
GO
IF COL_LENGTH('AUX_MV_CPTE', 'COLUMNA1') IS NULL ALTER TABLE AUX_MV_CPTE ADD COLUMNA1 varchar(255) NULL
GO
IF COL_LENGTH('AUX_MV_CPTE', 'COLUMNA2') IS NULL ALTER TABLE AUX_MV_CPTE ADD COLUMNA2 varchar(255) NULL
GO
IF COL_LENGTH('AUX_MV_CPTE', 'COLUMNA3') IS NULL ALTER TABLE AUX_MV_CPTE ADD COLUMNA3 varchar(255) NULL
GO
IF COL_LENGTH('AUX_MV_CPTE', 'USUARIO') IS NULL ALTER TABLE AUX_MV_CPTE ADD USUARIO varchar(255) NULL
GO
IF COL_LENGTH('AUX_MV_CPTE', 'IDCOMPLEMENTO') IS NULL ALTER TABLE AUX_MV_CPTE ADD IDCOMPLEMENTO varchar(10) NULL
GO
-- Document classifications; Color is a colour number (red in the low byte).
IF OBJECT_ID('ta_clasificaciones') IS NULL
CREATE TABLE ta_clasificaciones (
    codigo varchar(4) NOT NULL PRIMARY KEY
)
GO
IF COL_LENGTH('ta_clasificaciones', 'Descripcion') IS NULL ALTER TABLE ta_clasificaciones ADD Descripcion varchar(50) NULL
GO
IF COL_LENGTH('ta_clasificaciones', 'Color') IS NULL ALTER TABLE ta_clasificaciones ADD Color varchar(15) NULL
GO
-- The address of an account.
IF COL_LENGTH('MA_CUENTASADIC', 'CALLE') IS NULL ALTER TABLE MA_CUENTASADIC ADD CALLE varchar(100) NULL
GO
IF COL_LENGTH('MA_CUENTASADIC', 'Numero') IS NULL ALTER TABLE MA_CUENTASADIC ADD Numero varchar(10) NULL
GO
IF COL_LENGTH('MA_CUENTASADIC', 'Localidad') IS NULL ALTER TABLE MA_CUENTASADIC ADD Localidad varchar(50) NULL
GO
