-- Payment-method accounts an operator may use, by user name (GrupoUser);
-- an operator without rows may use every payment account.
CREATE TABLE MA_CUENTAS_USUARIOS (
    GrupoUser varchar(50) NOT NULL,
    Cuenta varchar(15) NOT NULL,
    CONSTRAINT PK_MA_CUENTAS_USUARIOS PRIMARY KEY (GrupoUser, Cuenta)
)
GO
-- Import dispatches, one row per lot: who controls it and its origin.
CREATE TABLE stk_despachos (
    NroLote varchar(50) NOT NULL PRIMARY KEY,
    ControladoPor varchar(50) NULL,
    Descripcion varchar(100) NULL,
    IdOrigen varchar(10) NULL
)
GO
