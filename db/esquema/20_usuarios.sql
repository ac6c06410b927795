-- Application users of the suite's programs.
CREATE TABLE TA_USUARIOS (
    NOMBRE varchar(50) NOT NULL,
    SISTEMA varchar(20) NOT NULL,
    Password varchar(100) NULL,
    Administrador smallint NULL,
    UNegocio char(4) NULL,
    verproforma bit NULL,
    CLASEPUSA varchar(100) NULL,
    email_usuario varchar(100) NULL,
    CONSTRAINT PK_TA_USUARIOS PRIMARY KEY (NOMBRE, SISTEMA)
)
GO
-- Menu entries of the suite: the tasks a user may be granted.
CREATE TABLE TA_MENU (
    Clave varchar(20) NOT NULL PRIMARY KEY,
    Proceso varchar(100) NULL,
    Nombre varchar(100) NULL
)
GO
-- Rights: which tasks each user has.
CREATE TABLE TA_TAREAS (
    USUARIO varchar(50) NOT NULL,
    TAREA varchar(20) NOT NULL,
    CONSTRAINT PK_TA_TAREAS PRIMARY KEY (USUARIO, TAREA)
)
GO
-- One row per start of a program of the suite.
CREATE TABLE CONTROL_ACCESO (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Maquina varchar(50) NULL,
    Usuario varchar(50) NULL,
    Formulario varchar(100) NULL,
    Tarea varchar(100) NULL,
    Ingreso datetime NULL,
    NombreUsuario varchar(50) NULL,
    EGRESO datetime NULL
)
GO
