-- Points of sale: reached over the internet (not replicated to), retired,
-- and the families of master data each one does not take.
IF COL_LENGTH('V_TA_TPV', 'INTERNET') IS NULL ALTER TABLE V_TA_TPV ADD INTERNET bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'BAJA') IS NULL ALTER TABLE V_TA_TPV ADD BAJA bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoArticulos') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoArticulos bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoPrecios') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoPrecios bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoCuentas') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoCuentas bit NULL DEFAULT 0
GO
IF COL_LENGTH('V_TA_TPV', 'OL_ExceptoTablas') IS NULL ALTER TABLE V_TA_TPV ADD OL_ExceptoTablas bit NULL DEFAULT 0
GO
