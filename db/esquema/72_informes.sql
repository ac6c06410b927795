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
-- Open sales documents with their balance, as the account statement of a
-- trip prints them. The balance is the one the trip lists and the pending
-- pool show, VE_CPTES_SALDOS_TODOS (its instalments added up), so that a
-- document shown paid is never printed owing; a document without a balance
-- row owes nothing, as the lists read it. Credit notes count against the
-- customer. A document whose balance is 0 is left out. The due date is the
-- document's date when none is stored.
CREATE VIEW VE_CPTES_SALDOS_TODOS_MONEDA AS
SELECT C.CUENTA, C.TC, C.IDCOMPROBANTE, C.FECHA,
       ISNULL(C.FechaVencimiento, C.FECHA) AS VENCIMIENTO,
       CASE WHEN C.TC IN ('NC', 'NCFP') THEN -C.IMPORTE ELSE C.IMPORTE END AS TOTAL,
       CASE WHEN C.TC IN ('NC', 'NCFP') THEN -S.SALDO ELSE S.SALDO END AS SALDO,
       C.Moneda AS MONEDA
FROM V_MV_CPTE C
INNER JOIN (SELECT tc, sucursal, numero, letra, SUM(saldo) AS SALDO
            FROM VE_CPTES_SALDOS_TODOS
            GROUP BY tc, sucursal, numero, letra) S
        ON S.tc = C.TC AND S.sucursal = C.SUCURSAL AND S.numero = C.NUMERO AND S.letra = C.LETRA
WHERE C.ANULADA = 0 AND C.IDCOMPLEMENTO = 0 AND S.SALDO <> 0
GO
