-- The open balance of each sales document that receipts settle, keyed as
-- the applications name origins: what its rows of VE_CPTES_SALDOS_TODOS
-- add up to (one per instalment; the balance the trip lists, the pending
-- pool and the account statement read), so a receipt prints the balance
-- whose payment state the window shows. A document without a balance row
-- owes nothing, as the lists read it.
CREATE VIEW VE_SALDOAPLICACION AS
SELECT C.TC AS TCO_ORIGEN,
       SUBSTRING(C.IDCOMPROBANTE, 1, 4) AS SUCURSAL_ORIGEN,
       SUBSTRING(C.IDCOMPROBANTE, 5, 8) AS NUMERO_ORIGEN,
       SUBSTRING(C.IDCOMPROBANTE, 13, 1) AS LETRA_ORIGEN,
       C.CUENTA,
       ISNULL((SELECT SUM(S.saldo) FROM VE_CPTES_SALDOS_TODOS S
               WHERE S.tc = C.TC AND S.sucursal = SUBSTRING(C.IDCOMPROBANTE, 1, 4)
                 AND S.numero = SUBSTRING(C.IDCOMPROBANTE, 5, 8)
                 AND S.letra = SUBSTRING(C.IDCOMPROBANTE, 13, 1)), 0) AS SALDO
FROM V_MV_CPTE C
WHERE C.IDCOMPLEMENTO = 0
GO
