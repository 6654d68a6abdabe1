-- The cash documents, vouchers, loans, exchanges and cards of this morning's till (terminal
-- 001, shift 1, 6 April 2026): each goes up once the cycle has registered the till.
INSERT INTO sangria_caixa (dtmov, turno, codpdv, operador, dinheiro, hsmov, dataemissao,
                           integracaoweb)
  VALUES ('2026-04-06', '1', '001', '00001', 200, '10:30:00', '2026-04-06', 'N');
INSERT INTO suprimento (dtmov, turno, codpdv, operador, dinheiro, cmo_ds_historico, integracaoweb)
  VALUES ('2026-04-06', '1', '001', '00001', 100, 'Troco inicial', 'N');
INSERT INTO despesa_pista (dtmov, turno, pdv, matricula, valor, historico, cupom, integracaoweb)
  VALUES ('2026-04-06', '1', '001', '00001', 35.50, 'Material de limpeza', '000104', 'N');
INSERT INTO caixa_movimento (cmo_cd_controle, cmo_dt_movimento, cmo_ds_turno, cmo_ds_pdv,
                             cmo_ds_operador, cmo_vl_valor, cmo_fl_tipo, cmo_ds_historico,
                             cmo_cd_plano_conta, cmo_ds_integracaoweb)
  VALUES (1, '2026-04-06', '1', '001', '00001', 50, 'C', 'Fundo de caixa', 0, 'N');

-- A customer voucher handed out at the till, and an advance to the attendant.
INSERT INTO creditoscliente (idcreditoscliente, numero_vale, valor, val_fl_tipo, integracaoweb,
                             val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado,
                             pdvgerado, funcgerado, val_cd_cliente)
  VALUES (1, 5000000101, 25.50, 'P', 'N', 101, 1, '2026-04-06', '1', '001', '00001', 10);
INSERT INTO vale_funcionario (vlf_codigo, vlf_numero, vlf_funcionario, vlf_funcionario_gerador,
                              vlf_data, vlf_valor, vlf_descricao, vlf_pdv, vlf_turno,
                              vlf_integracaoweb)
  VALUES (1, 11, '00001', '00001', '2026-04-06', 30.50, 'Adiantamento', '001', '1', 'N');
-- A loan to the customer on term 001, due in a month.
INSERT INTO financeiro (codi, valor, movto, turno, pdv, matricula, clie, prazo, dtvc, not_fl_tipo,
                        not_fl_enviado)
  VALUES (1101, 150, '2026-04-06', '1', '001', '00001', '000010', '001', '2026-05-06', 'E', 'N');

-- A card payment taken at the till on its own, without a sale.
INSERT INTO cartes (controle, valor, movto, codadm, pdv, turno, codcli, matricula,
                    car_bl_lancamento_avulso, car_fl_enviado)
  VALUES (1102, 80, '2026-04-06', '007', '001', '1', '000010', '00001', true, 'N');

-- A value exchange at the till: the customer's cheque for cash.
INSERT INTO troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,
                           trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada,
                           trv_vl_saida, trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete,
                           trv_vl_e_vale, trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale,
                           trv_vl_s_dinheiro, trv_fl_status, trv_ts_inclusao, trv_fl_integracaoweb)
  VALUES (1, 'TV1', 10, 1, 1, 100, 100, 100, 0, 0, 0, 0, 0, 0, 100, 'F', '2026-04-06 11:00:00', 'N');
-- The change cheque 61 of the cloud handed out at this till.
INSERT INTO cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_cheque, ctv_cd_caixa,
                                ctv_fl_integracao_web, ctv_ts_evento)
  VALUES (1, 61, 601, 'N', '2026-04-06 11:30:00');
-- The till's takings moved into the safe.
INSERT INTO conta (con_cd_conta, con_ds_conta, con_ds_referencia, con_bl_transf_saque,
                   con_cd_conta_dest_saque)
  VALUES (21, 'Cofre da loja', 'C21', true, 22), (22, 'Banco do Brasil c/c', 'C22', false, null);
INSERT INTO saque_cofre (saq_cd_saque_cofre, saq_ts_saque, saq_ds_ref_saque, saq_vl_saque)
  VALUES (1, '2026-04-06 12:00:00', '100', 500);
