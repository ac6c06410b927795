-- Articles.
CREATE TABLE V_MA_ARTICULOS (
    IdArticulo varchar(25) NOT NULL PRIMARY KEY,
    Descripcion varchar(150) NULL,
    CODIGOBARRA varchar(25) NULL,
    CODIGOBARRADUN varchar(25) NULL,
    CODIGOBARRA1 varchar(25) NULL,
    CODIGOBARRA2 varchar(25) NULL,
    CODIGOBARRA3 varchar(25) NULL,
    CODIGOBARRA4 varchar(25) NULL,
    IDUNIDAD varchar(4) NULL,
    UD_TTE varchar(4) NULL,
    UMCB1 varchar(4) NULL,
    UMCB2 varchar(4) NULL,
    UMCB3 varchar(4) NULL,
    UMCB4 varchar(4) NULL,
    idTipo varchar(4) NULL,
    CodigoArtProveedor varchar(25) NULL,
    CuentaProveedor varchar(15) NULL
)
GO
CREATE INDEX IX_V_MA_ARTICULOS_CODIGOBARRA ON V_MA_ARTICULOS (CODIGOBARRA)
GO
-- Price lists: sale ('V') and purchase ('C') prices per article.
CREATE TABLE V_MA_PRECIOS (
    IDARTICULO varchar(25) NOT NULL,
    IDLISTA varchar(4) NOT NULL,
    TIPOLISTA char(1) NOT NULL,
    IDARTICULOPROVEEDOR varchar(25) NULL,
    idunidad varchar(4) NULL,
    PRECIO money NULL,
    CONSTRAINT PK_V_MA_PRECIOS PRIMARY KEY (IDARTICULO, IDLISTA, TIPOLISTA)
)
GO
