-- The running site's tills and sales of 6 April 2026 on terminal 001 (the master rows, the
-- terminal, the attendant 00001 and the products, are in 50-master.sql).
--   shift 1: opened this morning, not yet known to the cloud: the cycle registers it, then
--            sends its sales (NFC-e and SAT receipts, items, payments) and its cash documents;
--   shift 2: closed yesterday evening, registered, every sale and NFC-e already in the cloud:
--            the cycle sends its closing;
--   shift 3: closed, registered, but one NFC-e is still waiting for the tax authority
--            (status O): its sale and its closing stay back until the note is authorised;
--            another sale of it is in the cloud, but its authorised NFC-e is not yet (the
--            connection dropped between the two): the NFC-e upload sends it on its own.
INSERT INTO fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, matricula, idt, fechado, integracaoweb,
                        cai_ts_abertura, cai_ts_fechamento) VALUES
  (1, '2026-04-06', '1', '001', '00001', null, 'N', 'N', '2026-04-06 06:00:00', null),
  (2, '2026-04-05', '2', '001', '00001', 602, 'S', 'N', '2026-04-05 14:00:00', '2026-04-05 22:00:00'),
  (3, '2026-04-05', '3', '001', '00001', 603, 'S', 'N', '2026-04-05 22:00:00', '2026-04-06 06:00:00');

-- The NFC-e and NF-e issuers are registered; the SAT issuer installed this week is not yet. Its
-- series is the serial its device writes on the receipts.
INSERT INTO ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) VALUES
  (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765),
  (12, 'NFE', 'NFE', 'NFE', 'NFE', 767),
  (11, 'SAT', '900123', 'SAT', 'SAT', null);

INSERT INTO pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv, vendedor, integracaoweb,
                    ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda, clie) VALUES
  -- shift 1, pending
  ('00000101', '65', 10, '101', '2026-04-06', '1', '001', '00001', 'N', 'S', 29.95, '08:15:00',
   '2026-04-06 08:15:00', null),
  ('00000102', '65', 10, '102', '2026-04-06', '1', '001', '00001', 'N', 'S', 9.80, '08:42:00',
   '2026-04-06 08:42:00', '000010'),
  ('00000103', '59', 11, '103', '2026-04-06', '1', '001', '00001', 'N', 'S', 4.90, '09:05:00',
   '2026-04-06 09:05:00', null),
  -- shift 2, in the cloud
  ('00000091', '65', 10, '91', '2026-04-05', '2', '001', '00001', 'S', 'S', 59.90, '15:10:00',
   '2026-04-05 15:10:00', null),
  -- shift 3, its NFC-e not yet authorised
  ('00000095', '65', 10, '95', '2026-04-05', '3', '001', '00001', 'N', 'S', 23.96, '23:30:00',
   '2026-04-05 23:30:00', null),
  ('00000096', '65', 10, '96', '2026-04-05', '3', '001', '00001', 'S', 'S', 11.98, '23:50:00',
   '2026-04-05 23:50:00', null);
UPDATE pedido SET ven_cd_venda = 9091 WHERE codi = '00000091';
UPDATE pedido SET ven_cd_venda = 9096 WHERE codi = '00000096';
-- The first sale of shift 1 filled a fueling order the cloud issued to a fleet customer.
UPDATE pedido SET voa_cd_ordem_abastecimento = '7001' WHERE codi = '00000101';

INSERT INTO itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem) VALUES
  (1011, '00000101', '00101', 5, 5.99, 29.95),
  (1021, '00000102', '00102', 2, 4.90, 9.80),
  (1031, '00000103', '00102', 1, 4.90, 4.90),
  (911, '00000091', '00101', 10, 5.99, 59.90),
  (951, '00000095', '00101', 4, 5.99, 23.96),
  (961, '00000096', '00101', 2, 5.99, 11.98);

INSERT INTO formaspagrecebida (id, nomeforma, valor, pedido, codpra) VALUES
  (1011, 'DINHEIRO', 29.95, '00000101', '001'),
  (1021, 'CARTAO', 9.80, '00000102', '001'),
  (1031, 'DINHEIRO', 4.90, '00000103', '001'),
  (911, 'DINHEIRO', 59.90, '00000091', '001'),
  (951, 'DINHEIRO', 23.96, '00000095', '001'),
  (961, 'DINHEIRO', 11.98, '00000096', '001');

INSERT INTO nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb, nfc_ds_chave, nfc_ds_xml,
                  nfc_dt_recibo) VALUES
  ('00000101', 101, 'A', 'N', '35260412345678000190650010000001011000001019',
   '<nfeProc><NFe><infNFe Id="NFe35260412345678000190650010000001011000001019"/></NFe></nfeProc>',
   '2026-04-06'),
  ('00000102', 102, 'A', 'N', '35260412345678000190650010000001021000001024',
   '<nfeProc><NFe><infNFe Id="NFe35260412345678000190650010000001021000001024"/></NFe></nfeProc>',
   '2026-04-06'),
  ('00000091', 91, 'A', 'S', NULL, NULL, NULL),
  ('00000095', 95, 'O', 'N', NULL, NULL, NULL),
  ('00000096', 96, 'A', 'N', NULL, NULL, NULL);
INSERT INTO sat (sat_ds_pedido, sat_cd_numero, sat_cd_numero_serie, sat_fl_status, sat_fl_vintoraweb)
  VALUES ('00000103', 103, 900123, 'A', 'N');

-- The card payment of sale 102 and its signed note.
INSERT INTO cartes (controle, docu, codadm, valor, movto, pdv, turno, matricula, car_fl_enviado)
  VALUES (1021, '00000102', '007', 9.80, '2026-04-06', '001', '1', '00001', 'N');
INSERT INTO financeiro (codi, docu, valor, movto, turno, pdv, matricula, clie, prazo, dtvc,
                        nota_base64, not_bl_assinatura_enviada)
  VALUES (1022, '00000102', 9.80, '2026-04-06', '1', '001', '00001', '000010', '001', '2026-05-06',
          'bm90YQ==', false);
UPDATE financeiro SET not_fl_enviado = null WHERE codi = 1022;
-- A pre-paid credit and the customer's rating of sale 101.
INSERT INTO pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,
                      pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb)
  VALUES (7, '2026-04-06 10:00', 50, 10, '2026-04-06', '1', '001', 'N');
INSERT INTO venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) VALUES ('00000101', 5);
-- A sale invoiced on an NF-e (model 55) whose note the back office issued: the cycle asks
-- the note's status and finishes the sale once the note is authorised.
INSERT INTO pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, vendedor, integracaoweb,
                    ven_fl_pedido_finalizado, ven_cd_nota_saida, valortotal, hsmov, ven_ts_venda,
                    clie)
  VALUES ('00000104', '55', '104', '2026-04-06', '1', '001', '00001', 'N', 'N', 900, 599.00,
          '09:40:00', '2026-04-06 09:40:00', '000010');
INSERT INTO itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem)
  VALUES (1041, '00000104', '00101', 100, 5.99, 599.00);
INSERT INTO formaspagrecebida (id, nomeforma, valor, pedido, codpra)
  VALUES (1041, 'DINHEIRO', 599.00, '00000104', '001');
