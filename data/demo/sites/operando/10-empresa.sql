-- The running site: a business unit the service has synchronised before, its schema counters
-- at the end of the lists, so the connect has nothing to run.
INSERT INTO empresa (idt, cnpj, razao_social, nome, cidade, estado, idscriptvintora,
                     idscriptcorrecaovintora, unn_fl_erro)
VALUES (1, '12.345.678/0001-95', 'Posto Demonstração Ltda', 'Posto Demo', 'Curitiba', 'PR',
        1487, 3, 'N');
