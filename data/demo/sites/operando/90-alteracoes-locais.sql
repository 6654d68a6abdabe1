-- Changes the site's programs made to master rows after the last download: the attendant
-- changed her password at the till.
UPDATE funcionarios SET senha = 'demo-segredo-senha-ana', fun_ds_integracaoweb = 'N',
                        fun_dt_expira_senha = '2026-07-06'
 WHERE matr = '00001';
-- Terminal 001 now issues its receipts on the SAT device the site installed this week.
UPDATE pdv SET pdv_cd_sat_equipamento = 1, pdv_bl_alterado = true WHERE codpdv = '001';
-- The nozzle's multiplier changed at the pump's console.
UPDATE bombas SET multiplicador = 2, bic_fl_multiplicador_atualizado = 'S'
 WHERE codbom = '01';
