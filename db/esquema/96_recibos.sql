-- The open balance of each sales document that receipts settle: its amount
-- less every amount applied to it, keyed as the applications name origins.
CREATE VIEW VE_SALDOAPLICACION AS
SELECT C.TC AS TCO_ORIGEN,
       SUBSTRING(C.IDCOMPROBANTE, 1, 4) AS SUCURSAL_ORIGEN,
       SUBSTRING(C.IDCOMPROBANTE, 5, 8) AS NUMERO_ORIGEN,
       SUBSTRING(C.IDCOMPROBANTE, 13, 1) AS LETRA_ORIGEN,
       C.CUENTA,
       C.IMPORTE - ISNULL((SELECT SUM(A.IMPORTE) FROM MV_APLICACION A
                           WHERE A.TCO_ORIGEN = C.TC AND A.IDCOMPROBANTE_ORIGEN = C.IDCOMPROBANTE), 0) AS SALDO
FROM V_MV_CPTE C
GO
