-- Correction list: run once per database before the script lists, counted apart.
-- Each entry follows its "--@ <position>" marker line; the final newline is not part of it.
--@ 1
ALTER TABLE EMPRESA ADD IDSCRIPTCORRECAOVINTORA INTEGER 
--@ 2
UPDATE EMPRESA SET idscriptvintora = 0
--@ 3
UPDATE EMPRESA SET idscriptvintora = 0
