-- The mineral water line of the demo delivery note RM 0001 00000101 X leaves
-- whole from the imported lot L002: the quantity beside the lot is the
-- line's 36, as the posting requires of a line's lot quantities.
UPDATE V_MV_CPTEINSUMOS SET Nro_Serie = '|36|' WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000101X' AND IdArticulo = '2001'
GO
