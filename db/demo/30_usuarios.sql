-- Application users: an administrator and a plain operator.
INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, UNegocio, verproforma, CLASEPUSA) VALUES ('ADMIN', 'tb417mw', 'admin', 1, '   1', 1, '')
GO
INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, UNegocio, verproforma, CLASEPUSA) VALUES ('OPERADOR', 'tb417mw', 'operador', 0, '   1', 0, '')
GO
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('REPARTO', 'REPARTO', 'GUIA DE CARGA')
GO
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'REPARTO')
GO
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('OPERADOR', 'REPARTO')
GO
INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, Password, CONECTADO) VALUES ('0002', 'SUCURSAL CENTRO', 'SQLITE', 'DEMO_PDV', 'DEMO_PDV', '', 0)
GO
