-- Banks: their accounts hang from the title 1102 (the level below has two
-- digits); bank 1 has one cheque book of series A.
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES ('TituloBancos', 'DATOS', '1102', '', 0)
GO
INSERT INTO V_TA_CTRL_CHEQUERAS (IdBanco, CuentaBanco, CuentaBancoDiferido, Serie, Numero_Desde, Numero_Hasta) VALUES ('   1', '110201', '110251', 'A', 1000, 1499)
GO
-- Accounts of the retentions and discounts of receipts.
INSERT INTO TA_CUENTASIVA (CB_RETIVA, CB_RETGAN, CB_RETIB, CB_DESCUENTO, PG_RETIVA, PG_RETGAN, PG_RETIB, PG_DESCUENTO, CFI_RETPERC, CFI_RETIGAN, CFI_RETIBTOS) VALUES ('', '', '', '', '', '', '', '', '2150', '2151', '2152')
GO
