-- Business units of the company.
CREATE TABLE V_TA_UnidadNegocio (
    codigo char(4) NOT NULL PRIMARY KEY,
    razon_social varchar(100) NULL,
    Cuit varchar(20) NULL,
    PDV varchar(5) NULL
)
GO
-- Cash registers.
CREATE TABLE V_TA_CAJAS (
    IdCajas varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
-- Points of sale with their own database and what they still have to receive.
CREATE TABLE V_TA_TPV (
    CODIGO varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL,
    Server varchar(100) NULL,
    Dbname varchar(50) NULL,
    Usuario varchar(50) NULL,
    Password varchar(100) NULL,
    CONECTADO smallint NULL DEFAULT 0,
    ULTIMA_DETECCION datetime NULL,
    PEND_CLIENTES smallint NULL DEFAULT 0,
    PEND_PROVEEDORES smallint NULL DEFAULT 0,
    PEND_TABLAS smallint NULL DEFAULT 0,
    PEND_ARTICULOS smallint NULL DEFAULT 0,
    PEND_PRECIOS smallint NULL DEFAULT 0
)
GO
-- Task codes of document lines.
CREATE TABLE V_TA_TAREAS (
    IDTAREA varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL,
    modificavalor bit NULL DEFAULT 0
)
GO
-- Stores.
CREATE TABLE V_TA_DEPOSITO (
    IdDeposito varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
-- Article families.
CREATE TABLE V_TA_FAMILIAS (
    IdFamilia varchar(4) NOT NULL PRIMARY KEY,
    Descripcion varchar(50) NULL
)
GO
