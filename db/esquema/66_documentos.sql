-- Documents as the grid loader reads them: the header columns it needs, the
-- item, task and observation lines of sales documents ("V_") and purchase
-- documents ("C_", keyed also by the supplier's account), and the print
-- configuration that limits the lines per page of a document type.

-- Header of a sales document: exchange rate of its currency, goods lent.
IF COL_LENGTH('V_MV_CPTE', 'COTIZACION') IS NULL ALTER TABLE V_MV_CPTE ADD COTIZACION decimal(18,4) NULL DEFAULT 1
GO
IF COL_LENGTH('V_MV_CPTE', 'ENCOMODATO') IS NULL ALTER TABLE V_MV_CPTE ADD ENCOMODATO bit NULL DEFAULT 0
GO
-- Header of a purchase document: the same columns the loader reads.
IF COL_LENGTH('C_MV_CPTE', 'IDCOMPLEMENTO') IS NULL ALTER TABLE C_MV_CPTE ADD IDCOMPLEMENTO int NOT NULL DEFAULT 0
GO
IF COL_LENGTH('C_MV_CPTE', 'NOMBRE') IS NULL ALTER TABLE C_MV_CPTE ADD NOMBRE varchar(100) NULL
GO
IF COL_LENGTH('C_MV_CPTE', 'CONDICIONIVA') IS NULL ALTER TABLE C_MV_CPTE ADD CONDICIONIVA varchar(15) NULL
GO
IF COL_LENGTH('C_MV_CPTE', 'COTIZACION') IS NULL ALTER TABLE C_MV_CPTE ADD COTIZACION decimal(18,4) NULL DEFAULT 1
GO
IF COL_LENGTH('C_MV_CPTE', 'IDREPARTO') IS NULL ALTER TABLE C_MV_CPTE ADD IDREPARTO int NOT NULL DEFAULT -1
GO
IF COL_LENGTH('C_MV_CPTE', 'ENCOMODATO') IS NULL ALTER TABLE C_MV_CPTE ADD ENCOMODATO bit NULL DEFAULT 0
GO
IF COL_LENGTH('C_MV_CPTE', 'ANULADA') IS NULL ALTER TABLE C_MV_CPTE ADD ANULADA bit NOT NULL DEFAULT 0
GO
-- Item lines of a sales document, in ID order. Quantities: Cantidad as
-- sold, CANTIDADAFACTURAR still to invoice, Cantidadpreparada prepared
-- (Null: not prepared), CantidadUd in the base unit; Recepcion -999 marks a
-- line left out of a split order. Nro_Lote and Nro_Serie hold "|" lists.
CREATE TABLE V_MV_CPTEINSUMOS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    Secuencia int NULL,
    IdArticulo varchar(25) NULL,
    Descripcion varchar(100) NULL,
    Presentacion varchar(50) NULL,
    IdDeposito varchar(4) NULL,
    idLista varchar(4) NULL,
    IdUnidad varchar(4) NULL,
    IdUnidadBase varchar(4) NULL,
    Equiv_UDBase decimal(18,6) NULL,
    Cantidad decimal(18,4) NULL DEFAULT 0,
    CantidadUd decimal(18,4) NULL,
    CANTIDADAFACTURAR decimal(18,4) NULL DEFAULT 0,
    Cantidadpreparada decimal(18,4) NULL,
    EntregadoMOstrador decimal(18,4) NULL DEFAULT 0,
    Recepcion int NULL DEFAULT 0,
    Importe money NULL DEFAULT 0,
    Importe_S_IVA money NULL DEFAULT 0,
    Total money NULL DEFAULT 0,
    TotalFinal money NULL DEFAULT 0,
    Precio_Lista money NULL,
    PorcDto decimal(9,4) NULL DEFAULT 0,
    AlicIVA decimal(9,4) NULL DEFAULT 0,
    Exento bit NULL DEFAULT 0,
    Impuestos money NULL DEFAULT 0,
    iTc money NULL DEFAULT 0,
    Costo money NULL DEFAULT 0,
    Espesor decimal(18,4) NULL,
    Ancho decimal(18,4) NULL,
    Ud_Pr varchar(4) NULL,
    Importe_Ud money NULL,
    Cant_BL decimal(18,4) NULL DEFAULT 0,
    CANT_KG decimal(18,4) NULL DEFAULT 0,
    CANT_M3 decimal(18,4) NULL DEFAULT 0,
    Nro_Lote varchar(255) NULL,
    Nro_Serie varchar(255) NULL,
    ControladoPor varchar(50) NULL,
    IdOrigen varchar(4) NULL,
    CodigoArtProveedor varchar(25) NULL
)
GO
CREATE INDEX IX_V_MV_CPTEINSUMOS ON V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
-- Item lines of a purchase document.
CREATE TABLE C_MV_CPTEINSUMOS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    Secuencia int NULL,
    IdArticulo varchar(25) NULL,
    Descripcion varchar(100) NULL,
    Presentacion varchar(50) NULL,
    IdDeposito varchar(4) NULL,
    idLista varchar(4) NULL,
    IdUnidad varchar(4) NULL,
    IdUnidadBase varchar(4) NULL,
    Equiv_UDBase decimal(18,6) NULL,
    Cantidad decimal(18,4) NULL DEFAULT 0,
    CantidadUd decimal(18,4) NULL,
    CANTIDADAFACTURAR decimal(18,4) NULL DEFAULT 0,
    Cantidadpreparada decimal(18,4) NULL,
    EntregadoMOstrador decimal(18,4) NULL DEFAULT 0,
    Recepcion int NULL DEFAULT 0,
    Importe money NULL DEFAULT 0,
    Importe_S_IVA money NULL DEFAULT 0,
    Total money NULL DEFAULT 0,
    TotalFinal money NULL DEFAULT 0,
    Precio_Lista money NULL,
    PorcDto decimal(9,4) NULL DEFAULT 0,
    AlicIVA decimal(9,4) NULL DEFAULT 0,
    Exento bit NULL DEFAULT 0,
    Impuestos money NULL DEFAULT 0,
    iTc money NULL DEFAULT 0,
    Costo money NULL DEFAULT 0,
    Espesor decimal(18,4) NULL,
    Ancho decimal(18,4) NULL,
    Ud_Pr varchar(4) NULL,
    Importe_Ud money NULL,
    Cant_BL decimal(18,4) NULL DEFAULT 0,
    CANT_KG decimal(18,4) NULL DEFAULT 0,
    CANT_M3 decimal(18,4) NULL DEFAULT 0,
    Nro_Lote varchar(255) NULL,
    Nro_Serie varchar(255) NULL,
    ControladoPor varchar(50) NULL,
    IdOrigen varchar(4) NULL,
    CodigoArtProveedor varchar(25) NULL
)
GO
CREATE INDEX IX_C_MV_CPTEINSUMOS ON C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA)
GO
-- Task (service) lines of a sales document. Horas holds minutes.
CREATE TABLE V_MV_CPTETAREAS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    IDTAREA varchar(4) NULL,
    Descripcion varchar(100) NULL,
    Horas int NULL DEFAULT 0,
    ValorHora money NULL DEFAULT 0,
    valorHora_S_Iva money NULL DEFAULT 0,
    Total money NULL DEFAULT 0,
    descripcionadicional varchar(255) NULL,
    FechaEstInicio datetime NULL,
    FechaEstFin datetime NULL,
    IdTecnico varchar(4) NULL,
    FechaREALInicio datetime NULL,
    FechaREALFin datetime NULL,
    Prioridad varchar(10) NULL,
    Usuario varchar(25) NULL,
    FHPRESENTACION datetime NULL,
    FhEmision datetime NULL,
    NroExp varchar(25) NULL,
    FhEntrega datetime NULL
)
GO
CREATE INDEX IX_V_MV_CPTETAREAS ON V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
-- Task lines of a purchase document.
CREATE TABLE C_MV_CPTETAREAS (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    IDTAREA varchar(4) NULL,
    Descripcion varchar(100) NULL,
    Horas int NULL DEFAULT 0,
    ValorHora money NULL DEFAULT 0,
    valorHora_S_Iva money NULL DEFAULT 0,
    Total money NULL DEFAULT 0
)
GO
CREATE INDEX IX_C_MV_CPTETAREAS ON C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA)
GO
-- Observation lines of a sales document; type 'OC' lines are the other
-- concepts (a description, possibly led by an account, and its amounts).
CREATE TABLE V_MV_CPTE_Observ (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    TIPO_OBS varchar(4) NULL,
    Observacion varchar(255) NULL,
    Importe money NULL DEFAULT 0,
    Importe_S_IVA money NULL DEFAULT 0,
    NroViaje varchar(20) NULL
)
GO
CREATE INDEX IX_V_MV_CPTE_Observ ON V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
GO
-- Observation lines of a purchase document.
CREATE TABLE C_MV_CPTE_OBSERV (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(13) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    TIPO_OBS varchar(4) NULL,
    Observacion varchar(255) NULL,
    Importe money NULL DEFAULT 0,
    Importe_S_IVA money NULL DEFAULT 0,
    NroViaje varchar(20) NULL
)
GO
CREATE INDEX IX_C_MV_CPTE_OBSERV ON C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, CUENTA)
GO
-- Print configuration of a document type and letter; CANTLINEAS is the
-- number of lines a page of it holds. The first row by ID counts.
CREATE TABLE TA_CONFIG_IMP_CPTE (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    TC varchar(4) NOT NULL,
    LETRA varchar(1) NOT NULL DEFAULT '',
    USUARIO varchar(25) NULL,
    CANTLINEAS int NULL DEFAULT 0
)
GO
-- One row per document and article: the quantity of its item lines.
CREATE VIEW VT_V_MV_CPTEINSUMOS_CONS2 AS
SELECT TC, IDCOMPROBANTE, IdArticulo AS IDARTICULO, SUM(Cantidad) AS Cantidad
FROM V_MV_CPTEINSUMOS
GROUP BY TC, IDCOMPROBANTE, IdArticulo
GO
