-- A mailing rule for invoices and debit notes, left inactive (baja 1) so
-- that nothing mails by itself, and a contact of the demo invoice's customer
-- (FC 0001 00000055 A, account F001) who takes payment and collection mail.
INSERT INTO v_ma_email (CodigoActivador, baja, SinConfirmacion, De, Para, Asunto, mensaje) VALUES ('FC,ND', 1, 0, 'ventas@example.com', 'administracion@example.com', 'Factura', 'Le enviamos su comprobante.')
GO
INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Cargo, CELULAR, TELEFONO, email, CuentaRel, MAILPGCB, MAILOT, MAILOC) VALUES ('ROBERTO TORRES', 'ADMINISTRACION', '11 5555-6666', '4888-2020', 'roberto.torres@example.com', 'F001', 1, 0, 0)
GO
INSERT INTO MA_CONTACTOS_CUENTAS (IDCONTACTO, CUENTA) SELECT IdContacto, 'F001' FROM MA_CONTACTOS WHERE email = 'roberto.torres@example.com'
GO
