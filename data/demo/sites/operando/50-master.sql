-- The running site's master rows as an earlier download left them: most digests are stale (the
-- cloud changed those records since), product 00190 is one the cloud has since removed, and
-- the payment term 004 is current. The sales and tills of the site point at these rows.

INSERT INTO grupos (idt, codi, grupo, pgr_ds_md5) VALUES
  (12, 1, 'Combustiveis', 'b2c1d1e0c7a94a3f9d2a4d1e5b6c7d80');
INSERT INTO produto_sub_grupo (psg_cd_produto_sub_grupo, psg_cd_produto_grupo, psg_ds_produto_sub_grupo)
  VALUES (1, 12, 'Gasolina');

INSERT INTO estoque (est_cd_estoque, est_ds_estoque, est_fl_principal, idt, est_ds_md5)
  VALUES (1, 'Loja', 'S', 1, '5f0c2a7e3b1d4c6a8e9f0a1b2c3d4e5f');

INSERT INTO produtos (idt, codpro, pro_ds_referencia, nompro, descricao_resumida, codgru, uni,
                      valvenda, qtdeat, ncm, ativo, tpprod, possui_lmc, pro_ds_md5) VALUES
  (101, '00101', '000101', 'GASOLINA COMUM', 'GASOLINA COMUM', 1, 'LT', 5.99, 7200, '27101259', 'S',
   'COMBUSTIVEL', 'S', '0a6d2c3f4e5b6a7980c1d2e3f4a5b6c7'),
  (102, '00102', '000102', 'REFRIGERANTE LATA', 'REFRIGERANTE LATA', 2, 'UN', 4.90, 48, '22021000', 'S',
   'PRODUTO', 'N', '1b7e3d4a5f6c7b8091d2e3f4a5b6c7d8'),
  (190, '00190', '000190', 'OLEO 2T 500ML', 'OLEO 2T 500ML', 2, 'UN', 18.00, 3, '27101932', 'S',
   'PRODUTO', 'N', '2c8f4e5b6a7d8c90a2e3f4a5b6c7d8e9');
INSERT INTO saldo_estoque (sle_cd_produto, sle_vl_padrao, sle_vl_estoque, sle_cd_estoque) VALUES
  (101, 1, 7200, 1), (102, 1, 48, 1), (190, 1, 3, 1);
INSERT INTO produto_cbarra (codproduto, codbarra) VALUES ('00102', '7894900011500');

INSERT INTO pdv (idt, pdv, codpdv, tipo, pista, pdv_ds_md5)
  VALUES (1, 'Caixa 1', '001', 'P', 'S', '3d9a5f6c7b8e9da1b3f4a5b6c7d8e9f0');

INSERT INTO funcionarios (idt, nome, matr, inativo, fun_ds_md5)
  VALUES (1, 'Ana', '00001', 'N', '4e0b6a7d8c9f0eb2c4a5b6c7d8e9f0a1');

INSERT INTO prazos (idt, codpra, nompra, pra_ds_md5) VALUES
  (1, '001', 'DINHEIRO', '5f1c7b8e9d0a1fc3d5b6c7d8e9f0a1b2'),
  (4, '004', 'VALE', 'cff4961aa67d8a1f2d46ba89f406e54a');

-- As the download stores an administrator: its TEF brand is the cloud's ('N', nothing to send).
INSERT INTO administradora (idt, codadm, nomadm, bandeira_tef, bandeira_tef_configurada, adm_ds_md5)
  VALUES (7, '007', 'VISA', 'VISA', 'N', '6a2d8c9f0e1b2ad4e6c7d8e9f0a1b2c3');
-- The TEF brand the site's card terminal was configured with, still to be sent; the record itself
-- is as the cloud has it.
INSERT INTO administradora (idt, codadm, nomadm, bandeira_tef, bandeira_tef_configurada, adm_ds_md5)
  VALUES (8, '008', 'MASTERCARD', 'MASTERCARD', 'S', '3c9e1a7b5d2f4e6a8b0c1d3e5f7a9b2c');

INSERT INTO tanques (idt, codtan, codpro, qtdeat, capacidade, codlmc, tan_ds_md5)
  VALUES (1, '01', '00101', 7200, 15000, '1', '7b3e9d0a1f2c3be5f7d8e9f0a1b2c3d4');
INSERT INTO bombas (codbom, idt, codpro, codpdv, codtan, enc, ilha, preco, bom_ds_referencia, bic_ds_md5)
  VALUES ('01', 1, '00101', '001', '01', 'N', 1, 5.99, 'B01', '8c4f0e1b2a3d4cf6a8e9f0a1b2c3d4e5');
INSERT INTO pdv_bico (pdb_cd_pdv_bico, pdb_cd_bico, pdb_cd_pdv) VALUES (1, 1, 1);

INSERT INTO clientes (cli_cod_a, idt, cli_nome_a, cli_rsocial_a, cgccpf, cidade, estado, ativo, cli_ds_md5)
  VALUES ('000010', 10, 'Amigo Transportes', 'Amigo Transportes Ltda', '12345678000195', 'Curitiba',
          'PR', 'S', '9d5a1f2c3b4e5da7b9f0a1b2c3d4e5f6');

-- The fuel's TicketLog code as the site had it before the cloud's mapping changed.
INSERT INTO produto_integracao (pin_cd_produto, pin_vl_preco_postoaki, pin_vl_preco_gasfourus, pin_cd_codigo_ticketlog)
  VALUES (101, 0, 0, 1);
