-- The forecourt, the terminal and the staff changes the site recorded since the last cycle.

-- Fuelings of pump 01: one not yet sent, one checked back into the tank (a calibration), and
-- three whose removal is still to be reported after the cloud had them: one the till split in
-- two, one it merged into another, one it deleted.
INSERT INTO abastecimentos (controle, imprimiu, vintoraweb, bomba, tanque, codpro, litros, pu,
                            total, encerrante, string_full, data, hora) VALUES
  (5001, null, 'N', '01', '01', '00101', 30.5, 5.99, 182.70, 10030.5, 'BICO01;5001',
   '2026-04-06', '08:10:00'),
  (5002, 'A', 'S', '01', '01', '00101', 20, 5.99, 119.80, 10050.5, 'BICO01;5002',
   '2026-04-06', '08:30:00'),
  (5003, 'F', 'F', '01', '01', '00101', 40, 5.99, 239.60, 10090.5, 'BICO01;5003',
   '2026-04-06', '09:00:00'),
  (5004, 'U', 'U', '01', '01', '00101', 10, 5.99, 59.90, 10100.5, 'BICO01;5004',
   '2026-04-06', '09:20:00'),
  (5005, 'E', 'E', '01', '01', '00101', 5, 5.99, 29.95, 10105.5, 'BICO01;5005',
   '2026-04-06', '09:40:00');
INSERT INTO afericao (afe_cd_id, afe_cd_abastecimento, afe_vl_encerrante, afe_vl_litros,
                      afe_vl_quantidade_aferida, afe_ds_operador, afe_ds_codbomba,
                      afe_dt_datafiscal, afe_dt_datamovimento, afe_ds_pdv, afe_ds_turno,
                      afe_fl_enviado)
  VALUES (1, 5002, 10050.5, 20, 20, '00001', '01', '2026-04-06', '2026-04-06', '001', '1', 'N');
-- The pump's meter replaced, a gap in its totaliser, the tank's measure at the till.
INSERT INTO bombas_substituicao (id_bombas_substituicao, codbom, encerrante_antes,
                                 encerrante_depois, data, hora, motivo, nome_interventor, enviado)
  VALUES (1, '01', 10000, 10010, '2026-04-06', '07:00:00', 'troca do medidor', 'Ana', 'N');
INSERT INTO descontinuidade_encerrante (id_descontinuidade, numero_bico, dee_fl_enviado)
  VALUES (1, '01', 'N');
INSERT INTO caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural, ctm_vl_digitada,
                                 ctm_ds_tanque_referencia, ctm_cd_caixa)
  VALUES (1, 7200, 7185, '01', 2);
-- A concentrator and a tank gauge installed and not yet registered, and one of each the cloud
-- knows whose settings changed at the site.
INSERT INTO concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_idt, con_ds_ip,
                          con_cd_tempo_retorno, con_fl_integracaoweb)
  VALUES (1, 0, null, null, 5, 'N'),
         (2, 71, 71, '10.0.0.21', 8, 'N');
INSERT INTO medidor_tanque (med_cd_medidor, med_ds_ip, med_ds_usuario, med_ds_senha, med_cd_idt,
                            med_fl_integracaoweb)
  VALUES (1, '10.0.0.9', 'adm', 'demo-segredo-medidor', null, 'N'),
         (2, '10.0.0.19', 'adm', 'demo-segredo-medidor-loja', 72, 'N');
-- The pump's last communication failure.
INSERT INTO falha_integracao_bomba (fib_cd_bico, fib_ts_ultima_falha)
  VALUES (1, '2026-04-06 05:40:00');

-- A terminal key changed at the till and one operation logged there.
INSERT INTO configpista (controle, codpdv, chave_configuracao, valor_configuracao, valor_padrao,
                         descricao, tipo, grupo, pdc_cd_pdv_configuracao, integracaoweb)
  VALUES (1, '001', 'TEMPO_ESPERA', '30', '10', 'Espera', 'I', 'Geral', 40, 'N'),
         (2, '001', 'IMPRIME_VIA_CLIENTE', 'S', 'N', 'Via do cliente', 'T', 'Impressão', null, 'N');
-- A key the cloud knows that the terminal flagged as no longer valid: its removal goes up.
INSERT INTO configpista (controle, codpdv, chave_configuracao, valor_configuracao, valor_padrao,
                         descricao, tipo, grupo, pdc_cd_pdv_configuracao, pdc_fl_situacao_chave,
                         integracaoweb)
  VALUES (3, '001', 'COR-FUNDO', 'AZUL', 'BRANCO', 'Cor de fundo', 'T', 'Tela', 41, 'E', 'N');
INSERT INTO operacoes (controle, operacao, funcionario, data_hora, valor, movimento, turno, usuario,
                       integracaoweb)
  VALUES (1, 'SANGRIA', '00001', '2026-04-06 10:30', 200, '2026-04-06', '1', '001', 'N');

-- A price change made at the site for tomorrow morning, numbered by the table's sequence as the
-- site's programs number it: the cloud's scheduled changes take the next numbers.
INSERT INTO preco_programado (codpro, preco_previsto, data_prevista, hora_prevista,
                              tipo_previsao, situ, vintoraweb)
  VALUES ('00102', 5.20, '2026-04-07', '06:00:00', 'A', 'S', 'N');
-- A change the cloud scheduled that the till carried out, whose confirmation is still to go up.
INSERT INTO preco_programado (codpro, preco_previsto, data_prevista, hora_prevista,
                              tipo_previsao, situ, vintoraweb, idt)
  VALUES ('00101', 5.99, '2026-04-05', '06:00:00', 'A', 'S', 'N', 77);

-- A driver of the customer registered at the till, with the password he types at the pump.
INSERT INTO cliente_motorista (idt, nome, cpf, codigo_cliente, clm_ds_senha, clm_ds_integracaoweb)
  VALUES (501, 'Bruno Motorista', '12345678909', '000010', 'demo-segredo-motorista', 'N');

-- The SAT device of terminal 001, not yet registered, and a spare one the cloud knows whose
-- address changed at the site.
INSERT INTO sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento, sae_cd_idt,
                             sae_ds_tcp_ip, sae_fl_integracaoweb)
  VALUES (1, 'SAT 1', 0, null, 'N'),
         (3, 'SAT reserva', 73, '192.168.0.73', 'N');
