-- The new site: a second business unit whose other programs have just been installed. Its
-- customer codes are 5 characters wide, and the service has never run here, so the connect
-- runs every list.
INSERT INTO empresa (idt, cnpj, razao_social, nome, cidade, estado)
VALUES (2, '98.765.432/0001-10', 'Auto Posto Novo Horizonte Ltda', 'Posto Novo', 'Londrina', 'PR');
ALTER TABLE clientes ALTER COLUMN cli_cod_a TYPE varchar(5);
