-- The new site: a second database of the same business unit (a terminal that keeps its own
-- database), whose other programs have just been installed. Its customer codes are 5
-- characters wide, and the service has never run here, so the connect runs every list.
INSERT INTO empresa (idt, cnpj, razao_social, nome, cidade, estado)
VALUES (1, '12.345.678/0001-95', 'Posto Demonstração Ltda', 'Posto Demo - Loja', 'Curitiba', 'PR');
ALTER TABLE clientes ALTER COLUMN cli_cod_a TYPE varchar(5);
