-- The demo mail account: ADMIN writes from an example.com address through
-- a local SMTP server on port 2525.
UPDATE TA_USUARIOS SET email_usuario = 'admin@example.com' WHERE NOMBRE = 'ADMIN'
GO
DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('email_server', 'eMail_OtroServer', 'email_puerto')
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('email_server', 'DATOS', 'OTRO', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('eMail_OtroServer', 'DATOS', 'localhost', '', 0)
GO
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('email_puerto', 'DATOS', '2525', '', 0)
GO
-- Contacts of two customers.
INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Cargo, CELULAR, TELEFONO, email, CuentaRel) VALUES ('JUAN PEREZ', 'DUENO', '11 4444-5555', '4666-1234', 'juan.perez@example.com', 'A001')
GO
INSERT INTO MA_CONTACTOS_CUENTAS (IDCONTACTO, CUENTA) SELECT IdContacto, 'A001' FROM MA_CONTACTOS WHERE email = 'juan.perez@example.com'
GO
INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Cargo, CELULAR, TELEFONO, email, CuentaRel) VALUES ('MARIA LOPEZ', 'COMPRAS', '', '4777-9876', 'maria.lopez@example.com', 'B001')
GO
INSERT INTO MA_CONTACTOS_CUENTAS (IDCONTACTO, CUENTA) SELECT IdContacto, 'B001' FROM MA_CONTACTOS WHERE email = 'maria.lopez@example.com'
GO
