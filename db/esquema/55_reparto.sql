-- Vehicles that make the deliveries, with their load capacity.
CREATE TABLE MA_VEHICULOS (
    Codigo varchar(10) NOT NULL PRIMARY KEY,
    PATENTE varchar(10) NOT NULL,
    TIPO_VEHICULO varchar(30) NULL,
    MARCA_VEHICULO varchar(30) NULL,
    MODELO varchar(30) NULL,
    cap_kilos decimal(18, 2) NULL DEFAULT 0,
    cap_m3 decimal(18, 2) NULL DEFAULT 0
)
GO
-- Drivers; codes are short digit codes stored right-aligned ("   1").
CREATE TABLE MA_CHOFERES (
    CODIGO varchar(10) NOT NULL PRIMARY KEY,
    APELLIDO varchar(50) NULL,
    NOMBRES varchar(50) NULL,
    VEHICULO varchar(10) NULL
)
GO
-- Additional data of a customer account: its delivery zone.
CREATE TABLE MA_CUENTASADIC (
    Codigo varchar(15) NOT NULL PRIMARY KEY,
    zona varchar(25) NULL
)
GO
-- Salesmen.
CREATE TABLE V_TA_VENDEDORES (
    IDVENDEDOR varchar(4) NOT NULL PRIMARY KEY,
    nombre varchar(50) NULL
)
GO
-- Sales document types offered by the document lookups.
CREATE TABLE VT_TA_CPTE (
    CODIGO varchar(4) NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
-- Links between documents: a trip ("VJ") and the documents it delivers, an
-- order and the documents made from it.
CREATE TABLE MV_APLICACION (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CUENTA varchar(15) NULL,
    TC varchar(4) NOT NULL,
    SUCURSAL char(4) NULL,
    NUMERO char(8) NULL,
    LETRA char(1) NULL,
    TCO_ORIGEN varchar(4) NULL,
    SUCURSAL_ORIGEN char(4) NULL,
    NUMERO_ORIGEN char(8) NULL,
    LETRA_ORIGEN char(1) NULL,
    IMPORTE money NULL DEFAULT 0,
    IDCOMPROBANTE varchar(13) NULL,
    IDCOMPROBANTE_ORIGEN varchar(13) NULL,
    IDCOMPLEMENTO_ORIGEN varchar(10) NULL
)
GO
CREATE INDEX IX_MV_APLICACION_VIAJE ON MV_APLICACION (TC, IDCOMPROBANTE)
GO
CREATE INDEX IX_MV_APLICACION_ORIGEN ON MV_APLICACION (TCO_ORIGEN, IDCOMPROBANTE_ORIGEN)
GO
-- Sales documents. IDREPARTO is the delivery state: -1 waiting for delivery,
-- -2 on a trip, 0 an order taken out of a trip.
CREATE TABLE V_MV_CPTE (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    SUCURSAL char(4) NULL,
    NUMERO char(8) NULL,
    LETRA char(1) NULL,
    FECHA datetime NULL,
    CUENTA varchar(15) NULL,
    SucursalCuenta varchar(4) NULL,
    NOMBRE varchar(100) NULL,
    DOMICILIO varchar(100) NULL,
    LOCALIDAD varchar(50) NULL,
    TELEFONO varchar(50) NULL,
    CODIGOPOSTAL varchar(15) NULL,
    IDPROVINCIA varchar(8) NULL,
    CONDICIONIVA varchar(15) NULL,
    DOCUMENTOTIPO varchar(15) NULL,
    DOCUMENTONUMERO varchar(15) NULL,
    IDDEPOSITO varchar(4) NULL,
    UNEGOCIO varchar(4) NULL,
    Unegocio_Destino varchar(4) NULL,
    IDVENDEDOR varchar(4) NULL,
    CHOFER varchar(10) NULL,
    IDPALM varchar(25) NULL,
    IDCOND_CPRA_VTA varchar(4) NULL,
    FechaEstInicio datetime NULL,
    fechaEntrega datetime NULL,
    fechaentcpte datetime NULL,
    IDREPARTO int NOT NULL DEFAULT -1,
    ANULADA bit NOT NULL DEFAULT 0,
    IMPORTE money NULL DEFAULT 0,
    KG decimal(18, 3) NULL DEFAULT 0,
    BL decimal(18, 3) NULL DEFAULT 0,
    M3 decimal(18, 3) NULL DEFAULT 0,
    Transporte_Nombre varchar(100) NULL,
    Transporte_Domicilio varchar(100) NULL,
    OBSERVACIONES varchar(250) NULL
)
GO
CREATE UNIQUE INDEX UX_V_MV_CPTE ON V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
CREATE INDEX IX_V_MV_CPTE_REPARTO ON V_MV_CPTE (IDREPARTO, IDPALM)
GO
