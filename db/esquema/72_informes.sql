-- Trip reports: the customers of each trip and the open balances of the
-- sales documents, as the account statement of a trip reads them.
IF COL_LENGTH('V_MV_CPTE', 'Moneda') IS NULL ALTER TABLE V_MV_CPTE ADD Moneda varchar(4) NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'FechaVencimiento') IS NULL ALTER TABLE V_MV_CPTE ADD FechaVencimiento datetime NULL
GO
-- The family of an article groups the consolidated article list.
IF COL_LENGTH('V_MA_ARTICULOS', 'IdFamilia') IS NULL ALTER TABLE V_MA_ARTICULOS ADD IdFamilia varchar(4) NULL
GO
-- The customers of each trip: one row per trip ("VJ" link rows) and account,
-- with the name its documents carry.
CREATE VIEW VT_VIAJESCTA AS
SELECT A.IDCOMPROBANTE AS NRO_VIAJE, A.CUENTA, MAX(C.NOMBRE) AS NOMBRE
FROM MV_APLICACION A
LEFT JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN AND C.IDCOMPLEMENTO = 0
WHERE A.TC = 'VJ'
GROUP BY A.IDCOMPROBANTE, A.CUENTA
GO
-- Open sales documents with their balance: the amount less what receipts
-- ("RC" link rows) applied to them; credit notes count against the customer.
-- The due date is the document's date when none is stored.
CREATE VIEW VE_CPTES_SALDOS_TODOS_MONEDA AS
SELECT C.CUENTA, C.TC, C.IDCOMPROBANTE, C.FECHA,
       ISNULL(C.FechaVencimiento, C.FECHA) AS VENCIMIENTO,
       CASE WHEN C.TC = 'NC' THEN -C.IMPORTE ELSE C.IMPORTE END AS TOTAL,
       CASE WHEN C.TC = 'NC' THEN -(C.IMPORTE - ISNULL(P.APLICADO, 0)) ELSE C.IMPORTE - ISNULL(P.APLICADO, 0) END AS SALDO,
       C.Moneda AS MONEDA
FROM V_MV_CPTE C
LEFT JOIN (SELECT TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS APLICADO
           FROM MV_APLICACION WHERE TC = 'RC'
           GROUP BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) P
       ON P.TCO_ORIGEN = C.TC AND P.IDCOMPROBANTE_ORIGEN = C.IDCOMPROBANTE
WHERE C.ANULADA = 0 AND C.IDCOMPLEMENTO = 0 AND C.TC IN ('FC', 'ND', 'NC', 'TK')
  AND C.IMPORTE - ISNULL(P.APLICADO, 0) <> 0
GO
