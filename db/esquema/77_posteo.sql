-- Stock posting: the reception date of a purchase order, and the counter
-- that reserves automatic lot numbers.

-- Stamped by the first purchase invoice or delivery note that receives the
-- order; a later one leaves it.
IF COL_LENGTH('C_MV_CPTE', 'FechaRecepcion') IS NULL ALTER TABLE C_MV_CPTE ADD FechaRecepcion datetime NULL
GO
-- The highest automatic lot number given so far. It only rises, and a
-- number is taken by raising it, so two postings never share a lot.
IF OBJECT_ID('STK_LOTE_AUTOMATICO') IS NULL
CREATE TABLE STK_LOTE_AUTOMATICO (
    Id int NOT NULL PRIMARY KEY,
    UltimoLote bigint NULL
)
GO
IF NOT EXISTS (SELECT * FROM STK_LOTE_AUTOMATICO WHERE Id = 1) INSERT INTO STK_LOTE_AUTOMATICO (Id, UltimoLote) VALUES (1, 0)
GO
