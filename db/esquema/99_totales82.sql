-- Card instalment plans: per card account, the instalment count of each plan
-- (DENOMINACION) and its surcharge percentage (RECARGO).
CREATE TABLE TA_MONEDAS_BILLETE (
    CUENTA varchar(15) NOT NULL,
    DENOMINACION int NOT NULL,
    RECARGO money NULL,
    CONSTRAINT PK_TA_MONEDAS_BILLETE PRIMARY KEY (CUENTA, DENOMINACION)
)
GO
