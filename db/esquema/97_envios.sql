-- The sending window: the mail address of an account, each user's mail
-- account, the contacts (people at the customers) and the send log.
IF COL_LENGTH('MA_CUENTASADIC', 'Mail') IS NULL ALTER TABLE MA_CUENTASADIC ADD Mail varchar(150) NULL
GO
IF COL_LENGTH('TA_USUARIOS', 'eMail_Server') IS NULL ALTER TABLE TA_USUARIOS ADD eMail_Server varchar(50) NULL
GO
IF COL_LENGTH('TA_USUARIOS', 'email_Password') IS NULL ALTER TABLE TA_USUARIOS ADD email_Password varchar(100) NULL
GO
IF COL_LENGTH('TA_USUARIOS', 'email_ServerOtro') IS NULL ALTER TABLE TA_USUARIOS ADD email_ServerOtro varchar(100) NULL
GO
IF COL_LENGTH('TA_USUARIOS', 'email_de') IS NULL ALTER TABLE TA_USUARIOS ADD email_de varchar(150) NULL
GO
-- People to write to; the contact addresses per document kind are the MAIL columns.
IF OBJECT_ID('MA_CONTACTOS') IS NULL
CREATE TABLE MA_CONTACTOS (
    IdContacto int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    Nombre_y_Apellido varchar(100) NULL,
    Cargo varchar(50) NULL,
    CELULAR varchar(50) NULL,
    TELEFONO varchar(50) NULL,
    email varchar(150) NULL,
    CuentaRel varchar(15) NULL,
    MAILPGCB bit NULL DEFAULT 0,
    MAILOT bit NULL DEFAULT 0,
    MAILOC bit NULL DEFAULT 0
)
GO
IF COL_LENGTH('MA_CONTACTOS', 'TELEFONO') IS NULL ALTER TABLE MA_CONTACTOS ADD TELEFONO varchar(50) NULL
GO
-- Which accounts a contact belongs to.
IF OBJECT_ID('MA_CONTACTOS_CUENTAS') IS NULL
CREATE TABLE MA_CONTACTOS_CUENTAS (
    IDCONTACTO int NOT NULL,
    CUENTA varchar(15) NOT NULL,
    CONSTRAINT PK_MA_CONTACTOS_CUENTAS PRIMARY KEY (IDCONTACTO, CUENTA)
)
GO
-- The e-mail lookup: every contact with its customer's name when it has one.
CREATE VIEW vt_e_mail AS
SELECT c.IdContacto AS IdContacto, c.Nombre_y_Apellido AS Contacto, c.Cargo AS Cargo, c.CELULAR AS Telefono,
       c.email AS email, cc.CUENTA AS Cuenta, cl.RAZON_SOCIAL AS razonsocial
FROM MA_CONTACTOS c
LEFT JOIN MA_CONTACTOS_CUENTAS cc ON cc.IDCONTACTO = c.IdContacto
LEFT JOIN VT_CLIENTES cl ON cl.CODIGO = cc.CUENTA
GO
-- The contacts of each account, for the WhatsApp lookup.
CREATE VIEW vt_ma_cuentas_contactos AS
SELECT c.IdContacto AS IdContacto, c.Nombre_y_Apellido AS nombre_y_apellido, c.CELULAR AS celular,
       c.TELEFONO AS telefono, cc.CUENTA AS cuenta
FROM MA_CONTACTOS c
JOIN MA_CONTACTOS_CUENTAS cc ON cc.IDCONTACTO = c.IdContacto
GO
-- One row per send attempt of the sending window.
CREATE TABLE v_ma_emailmov (
    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    De varchar(150) NULL,
    Para varchar(500) NULL,
    Asunto varchar(250) NULL,
    mensaje text NULL,
    Adjunto varchar(1000) NULL,
    CodigoActivador varchar(100) NULL,
    FechaHora datetime NULL,
    Usuario varchar(50) NULL,
    TC varchar(4) NULL,
    IdComprobante varchar(13) NULL,
    status varchar(100) NULL,
    Cuenta varchar(15) NULL,
    CuentaEmail varchar(150) NULL,
    Tipo char(1) NULL,
    uidl varchar(200) NULL,
    contestadopor varchar(50) NULL
)
GO
