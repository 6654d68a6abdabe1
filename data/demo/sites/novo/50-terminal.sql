-- The new site's one terminal, as its till program registered it on installation: no digest
-- yet, so the first walk brings the cloud's record over it. The open till the cloud holds for
-- it is then taken in by the first cycle's bootstrap of the till table.
INSERT INTO pdv (idt, pdv, codpdv, tipo, pista) VALUES (1, 'Caixa 1', '001', 'P', 'S');
