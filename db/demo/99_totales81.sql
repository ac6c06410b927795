-- The demo oil's sale price in list 1 includes VAT: 2843.50 (2350 net at 21%).
UPDATE V_MA_PRECIOS SET PRECIO1 = 2843.50, CONIVA = 1 WHERE IDARTICULO = '1001' AND IDLISTA = '   1' AND TIPOLISTA = 'V'
GO
