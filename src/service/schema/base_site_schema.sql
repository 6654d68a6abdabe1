-- The tables that the till and back-office programs create on a site (there they come from the
-- clean-database backup), as far as the script lists and the entities rely on them. Tests and the
-- local demo load it into an empty database before the script lists run.

DO $$
BEGIN
	-- the daily support role; on a site the login-role routine creates it with its password
	IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'suporte') THEN
		CREATE ROLE suporte NOLOGIN;
	END IF;
END
$$;

CREATE TABLE IF NOT EXISTS public.abastecimentos (
    controle serial,
    motivo_erro character varying(200),
    controle_origem integer,
    string_full text,
    imprimiu character(1),
    litros numeric(15,4),
    total numeric(15,4),
    pu numeric(15,4),
    codcb character varying(100),
    hora time without time zone,
    data date,
    datafiscal date,
    encerrante numeric(15,4),
    ei numeric(15,4),
    idfrentista character varying(100),
    md5 character varying(35),
    bomba character varying(100),
    codpro character varying(100),
    codpdv character varying(100),
    abt_vl_preco_cadastro numeric(15,4),
    abt_ds_cartao_1 text,
    abt_ds_cartao_2 text,
    abt_ds_cartao_preco text,
    docu character varying(8),
    cupom integer
);

CREATE TABLE IF NOT EXISTS public.administradora (
    idt integer,
    codadm character varying(100),
    percom numeric(15,4),
    dias integer,
    semanal character varying(100),
    permiteparcelar character varying(100),
    tipocartao character varying(100),
    numeroparcelas integer,
    ativo character varying(100),
    bandeira_tef character varying(100),
    codtipo_tef character varying(100),
    imprime_comprovante character varying(100),
    diavencimento integer,
    nomadm character varying(50),
    codigo_fornecedor character varying(100)
);

CREATE TABLE IF NOT EXISTS public.afericao (
    controle serial,
    dtmov date,
    bomba character varying(100),
    litros numeric(15,4),
    afe_cd_id serial PRIMARY KEY,
    afe_vl_encerrante numeric(15,4),
    afe_vl_litros numeric(15,4),
    afe_ds_codbomba character varying(100),
    afe_dt_datafiscal date,
    afe_dt_datamovimento date,
    afe_ds_turno character varying(10),
    afe_ds_pdv character varying(100),
    afe_ds_operador character varying(100),
    afe_fl_enviado character(1)
);

CREATE TABLE IF NOT EXISTS public.agregado (
    idt integer,
    agregado character varying(100),
    codcf character varying(100),
    clv_fl_exige_motorista character(1),
    clv_ds_dias_abastecimento character varying(100),
    clv_fl_limite_litros character(1),
    clv_fl_limite_reais character(1),
    limitecredito numeric(15,4),
    km integer,
    nome character varying(100),
    clv_ds_mensagem character varying(100),
    clv_fl_cartao_coringa character(1)
);

CREATE TABLE IF NOT EXISTS public.alteracao_preco_cartao (
    idt integer,
    apc_cd_alteracao_preco_cartao serial PRIMARY KEY,
    apc_ds_cartao character varying(100),
    apc_ts_evento timestamp without time zone
);

CREATE TABLE IF NOT EXISTS public.banco (
    codban character varying(3) PRIMARY KEY,
    idt integer,
    nomban character varying(50)
);

CREATE TABLE IF NOT EXISTS public.bombas (
    codbom character varying(100),
    idt integer,
    codpro character varying(100),
    codpdv character varying(100),
    codtan character varying(100),
    enc character varying(100),
    codcb character varying(100),
    ilha integer,
    casascbctotal integer,
    preco numeric(15,4),
    multiplicador integer,
    -- the nozzle's meter reading and branch, which a new pump closing starts from
    enclts numeric(18,3),
    filial integer,
    bic_cd_fusion_bico integer,
    bic_cd_fusion_bomba integer,
    precoavista character(1),
    formaspgto smallint
);

CREATE TABLE IF NOT EXISTS public.bombas_substituicao (
    idt integer,
    id_bombas_substituicao integer,
    codbom character varying(100),
    encerrante_antes numeric(18,3),
    encerrante_depois numeric(18,3),
    data date,
    hora time without time zone,
    cnpj_empresa_manutencao character varying(20),
    cpf_tecnico character varying(15),
    motivo character varying(200),
    lacre_removido character varying(100),
    lacre_aplicado character varying(100),
    md5 character varying(35)
);

CREATE TABLE IF NOT EXISTS public.caixa_funcionario (
    cxf_cd_caixa_funcionario integer PRIMARY KEY,
    cxf_cd_funcionario integer
);

CREATE TABLE IF NOT EXISTS public.carta (
    idt integer,
    docu smallint,
    motorista character varying(50),
    codi serial,
    valor numeric(18,3),
    clie character(5),
    dtvc date,
    movto date,
    prazo character(3),
    pdv character(3),
    turno character varying(10),
    matricula character(5),
    cupom character varying(10),
    obs character varying(60),
    conhecimento_frete character varying,
    cod_carta character varying(60),
    placa character varying(10),
    cta_cd_caixa_funcionario integer
);

CREATE TABLE IF NOT EXISTS public.cartes (
    controle integer,
    bompa date,
    codadm character varying(100),
    docu character varying(8),
    movto date,
    matricula character varying(100),
    car_cd_administradora integer,
    codcli character varying(100),
    turno integer,
    pdv character varying(100),
    autoriza character(1),
    cupom character varying(100),
    -- what the card terminal reported of the card and its brand
    car_ds_bin character varying(100),
    car_ds_ultimos_quatro_digitos character varying(100),
    transacao_tef character varying(100),
    car_ds_codigo_bandeira character varying(100)
);

CREATE TABLE IF NOT EXISTS public.centrocusto (
    idt integer,
    codcc character varying(100),
    centcu character varying(50)
);

CREATE TABLE IF NOT EXISTS public.cheques (
    controle serial,
    valor numeric(15,4),
    cheque character varying(100),
    movto timestamp without time zone,
    bompar timestamp without time zone,
    banco character varying(100),
    agencia character varying(100),
    cnpj character varying(100),
    cliente character varying(100),
    chq_ds_cmc7 character varying(100),
    obs text,
    -- the sale (CODI of pedido) the cheque paid, and where it was taken
    docu character varying(100),
    conta character varying(100),
    cupom character varying(100),
    turno character varying(10),
    pdv character varying(100),
    filial integer
);

-- The change cheques, keyed by the cloud's identifier of each cheque.
CREATE TABLE IF NOT EXISTS public.chequesd (
    idt integer,
    controle integer,
    cheque character varying(100),
    -- a change cheque handed out with a sale (CODI of pedido)
    docu character varying(100),
    obs text,
    bompar timestamp without time zone,
    valor numeric(15,4),
    movto date,
    tpcheque character varying(100),
    -- the till of the sale that handed it out, while in use
    dtmov date,
    turno character varying(10),
    pdv character varying(100),
    cqt_cd_caixa_funcionario integer,
    cqt_ds_funcionario character varying(100)
);

CREATE TABLE IF NOT EXISTS public.cliente_motorista (
    idt integer,
    nome character varying(100),
    cpf character varying(100),
    codigo_cliente character varying(100),
    codigo_motorista integer,
    clm_fl_exige_senha character(1)
);

-- customers; cli_cod_a is as wide as the site's customer code (5 or 6 characters)
CREATE TABLE IF NOT EXISTS public.clientes (
    cli_cod_a character varying(6),
    idt integer,
    bairro character varying(100),
    celular character varying(100),
    cep character varying(100),
    cgc character varying(100),
    cpf character varying(100),
    email character varying(100),
    cli_nome_a character varying(100),
    fax character varying(100),
    endereco character varying(100),
    cli_rsocial_a character varying(100),
    telefone character varying(100),
    cidade character varying(100),
    cod_cidade integer,
    estado character varying(100),
    identidade character varying(100),
    codpra character varying(100),
    ativo character varying(100),
    dtsuspen date,
    motsuspen character varying(100),
    ccfcodigo integer,
    vallimc numeric(15,4),
    vallimc_litros numeric(15,4),
    exigeplaca character varying(100),
    exigekm character varying(100),
    exigeordem character varying(100),
    senha_obrigatoria character varying(100),
    requercartao character varying(100),
    permitecarrosforafrota character varying(100),
    contato character varying(100),
    inscest character varying(50),
    cgccpf character varying(50),
    codgrucli smallint,
    dtnasc timestamp without time zone,
    dtinclu timestamp without time zone,
    emitenota character varying(100),
    permite_emprestimo character varying(100),
    participa_premiacao character varying(100),
    acumulado integer,
    usacreditoicms character varying(100),
    rec_inf_email character varying(100),
    codigopais integer,
    diasuspen integer,
    diasbloqautomatico integer,
    cli_pessoa_a character varying(100)
);

CREATE TABLE IF NOT EXISTS public.clientes_prazo (
    idt integer,
    cliente character varying(100),
    codpra character varying(100)
);

-- products agreed for a customer, by local codes
CREATE TABLE IF NOT EXISTS public.clientes_produtos (
    codpro character varying(100),
    cliente character varying(100)
);

-- cities for addresses, filled once from the cloud
CREATE TABLE IF NOT EXISTS public.cidades (
    codigo integer NOT NULL,
    nome character varying(100),
    uf character varying(2),
    estado character varying(100),
    CONSTRAINT cidades_pkey PRIMARY KEY (codigo)
);

-- pump concentrator settings; the script lists add the local code, the cloud identifier, the sent
-- flag and the later settings
CREATE TABLE IF NOT EXISTS public.concentrador (
    idt integer,
    con_cd_concentrador integer,
    con_ds_stringstatus text,
    con_ds_ip character varying(100),
    con_cd_porta_tcp integer,
    con_cd_porta_serial integer,
    con_fl_usa_rede character(1),
    con_ds_modelo character varying(100),
    con_ds_protocolo character varying(100),
    con_ts_ultimaleitura timestamp without time zone,
    con_fl_dupla_identificacao character(1),
    con_cd_tempo_retorno integer,
    con_bl_usa_cartao_preco boolean,
    con_bl_encerrante_fiscal boolean,
    con_ds_mac character varying(100),
    con_cd_ultimo_reg integer,
    con_bl_verificar_data_caixa boolean
);

-- terminal settings; the script lists add the cloud identifier, value, default, description
-- and the upload flags
CREATE TABLE IF NOT EXISTS public.configpista (
    controle serial,
    idt integer,
    codpdv character varying(3),
    chave_configuracao character varying(100),
    tipo character varying(1),
    grupo character varying(100)
);

CREATE TABLE IF NOT EXISTS public.creditoscliente (
    controle serial,
    codcli character varying(100),
    valor numeric(15,4),
    pedidousado smallint,
    -- the credit's own number, and the code of the sale that produced it (CODI of pedido)
    idcreditoscliente serial,
    pedido character varying(8),
    val_fl_tipo character(1),
    -- the till that generated the credit (business date, shift, terminal) and its employee
    movtogerado date,
    turnogerado character varying(10),
    pdvgerado character varying(100),
    funcgerado character varying(100)
);

-- The integrity digests of the fuelings, written by the till and back-office programs.
CREATE TABLE IF NOT EXISTS public.cripto (
    cri_id_registro integer,
    cri_ds_md5 character varying(35)
);

-- breaks in the nozzles' totaliser readings; the script lists add the sent flag
CREATE TABLE IF NOT EXISTS public.descontinuidade_encerrante (
    idt integer,
    id_descontinuidade integer,
    numero_bomba character varying(100),
    numero_bico character varying(100),
    data date,
    hora time without time zone,
    motivo text,
    justificativa text,
    medidas_adotadas text,
    encerrante_inicial numeric(15,3),
    encerrante_final numeric(15,3),
    encerrante_inicio_dia numeric(15,3),
    situ character(1)
);

CREATE TABLE IF NOT EXISTS public.descontos (
    idt integer,
    codpra character varying(100),
    codcli character varying(100),
    codgru character varying(100),
    tipo character(1),
    codpro character varying(50),
    percentual numeric(12,2)
);

-- the expenses paid at the forecourt; those with a null integracaoweb go up in their till's
-- closing
CREATE TABLE IF NOT EXISTS public.despesa_pista (
    controle serial,
    matricula character varying(5),
    dtmov date,
    valor numeric(15,4),
    turno character varying(10),
    pdv character varying(100),
    historico character varying(100),
    cupom character varying(100),
    integracaoweb character(1)
);

-- The fiscal issuers a sale points to by IDECF: printers, SAT devices by serial number, and one
-- pseudo-series row per electronic document model; IDT is the cloud's identifier once registered.
-- The printer columns after IDT are read by the fiscal register file.
CREATE SEQUENCE IF NOT EXISTS public.ecf_idecf_seq;

CREATE TABLE IF NOT EXISTS public.ecf (
    idecf integer NOT NULL DEFAULT nextval('public.ecf_idecf_seq'),
    ecfordem character varying(3),
    ecfserie character varying(20),
    ecfmarca character varying(20),
    ecfmodelo character varying(20),
    idt integer,
    cni integer,
    mfd_adicional character(1),
    tipo_ecf character varying(7),
    versao_sb character varying(10),
    data_instalacao_sb date,
    horario_instalacao_ecf character varying(6),
    md5 character varying(32),
    md5e3 character varying(32),
    CONSTRAINT ecf_pkey PRIMARY KEY (idecf)
);

ALTER SEQUENCE public.ecf_idecf_seq OWNED BY public.ecf.idecf;

CREATE TABLE IF NOT EXISTS public.empresa (
    idt integer,
    idempresa integer,
    cnpj character varying(18),
    inscricao_estadual character varying(100),
    inscricao_municipal character varying(100),
    usa_conexao_talvery_web character varying(100),
    versao_talverypdv character varying(100),
    estado character varying(100),
    cep character varying(100),
    proprietario character varying(100),
    cod_cidade integer,
    numero character varying(100),
    supersimples character varying(100),
    fone character varying(100),
    cidade character varying(50),
    bairro character varying(50),
    endereco character varying(50),
    razao_social character varying(50),
    nome character varying(50),
    unn_fl_preco_pro_frotas character(1),
    -- the printer (ECF.IDECF) on which the register's stock was last taken, and when
    paf_ecf_ult_estoque integer,
    paf_data_ult_estoque date,
    paf_hora_ult_estoque time without time zone
);

CREATE TABLE IF NOT EXISTS public.fechabomba (
    idt integer,
    controle integer,
    dtmov date,
    codpdv character(3),
    codbom character(3),
    codtan character(3),
    codpro character(5),
    enclts numeric(18,3),
    encltsa numeric(18,3),
    codlmc character(5),
    ilha integer,
    fec_cd_id_descontinuidade integer,
    altera_preco character(1),
    preco numeric(18,3),
    pcusto numeric(18,3),
    qtdeaf numeric(18,3),
    encdinh numeric(18,3),
    multiplicador integer,
    filial integer,
    pdv character(3),
    situ character(1),
    id_bombas_substituicao integer
);

CREATE TABLE IF NOT EXISTS public.fechacaixa (
    dtmov date,
    fechado character varying(100),
    matricula character varying(100),
    idt integer,
    integracaoweb character(1),
    -- the till's terminal, written as the sale's pdv
    codpdv character varying(100)
);

-- the financial notes; `docu` is the code of the note's sale, `codi` the note's own code
CREATE TABLE IF NOT EXISTS public.financeiro (
    controle serial,
    codcli character varying(100),
    dtmov date,
    valor numeric(15,4),
    codi integer NOT NULL,
    docu character varying(100),
    movto date,
    turno character varying(10),
    pdv character varying(100),
    matricula character varying(100),
    clie character varying(100),
    prazo character varying(100),
    dtvc date,
    -- the note's coupon, document number, kind, fleet control and branch, which a sale's notes
    -- are grouped by
    cupom character varying(100),
    numdocto character varying(100),
    tipo character varying(100),
    idcfrota integer,
    filial integer,
    CONSTRAINT financeiro_pkey PRIMARY KEY (codi)
);

CREATE INDEX IF NOT EXISTS idx_financeiro_docu ON public.financeiro USING btree (docu);

-- the site's own suppliers (not the cloud's `fornecedor`): card administrators name theirs,
-- whose tax number the register file's change lines carry
CREATE TABLE IF NOT EXISTS public.fornecedores (
    for_cod_a character varying(100),
    cgc character varying(100)
);

-- the payment forms of each sale; `id` is the row's own number
CREATE TABLE IF NOT EXISTS public.formaspagrecebida (
    id serial,
    idt integer,
    nomeforma character varying(100),
    valor numeric(15,4),
    pedido character varying(100),
    codpra character varying(100),
    codadm character varying(100),
    md5 character varying(17),
    data date
);

-- employees; the script lists add the columns of digests, limits, password expiry and shifts
CREATE TABLE IF NOT EXISTS public.funcionarios (
    idt integer,
    nome character varying(100),
    senha character varying(100),
    inativo character varying(1),
    matr character varying(100),
    func character varying(100),
    cpf character varying(100),
    cartaoidentfid character varying(100),
    rotinaspdv character varying(200),
    fup_ds_registro_cartao_identifid character varying(100)
);

CREATE TABLE IF NOT EXISTS public.grupos (
    idt integer,
    codi integer,
    imagemtouch integer,
    grupo character varying(50)
);

-- the approximate tax rates per NCM code the tills print; the service replaces the rows whole
CREATE TABLE IF NOT EXISTS public.ibpt (
    ncm character varying(10) NOT NULL,
    aliqmunicipal numeric(15,4),
    aliqestadual numeric(15,4),
    aliqnac numeric(15,4),
    CONSTRAINT ibpt_pkey PRIMARY KEY (ncm)
);

CREATE TABLE IF NOT EXISTS public.itemped (
    idabast integer,
    pedido character varying(100),
    codpec character varying(100),
    quant numeric(15,4),
    preco numeric(15,4),
    valitem numeric(15,4),
    cstsai character varying(100),
    icm numeric(15,4),
    controle integer,
    pespecial character varying(100),
    desconto numeric(15,4),
    valitembruto numeric(15,4),
    vei_vl_subtotal_fiscal numeric(15,4),
    vei_vl_subtotal_preco_final numeric(15,4),
    valunit numeric(12,2),
    pcusto numeric(12,2),
    acrescimo numeric(12,2)
);

-- the NFC-e codes the tills draw
CREATE SEQUENCE IF NOT EXISTS public.nfce_nfc_cd_nfce_seq;

CREATE TABLE IF NOT EXISTS public.nfce (
    idt integer,
    nfc_cd_pedido character varying(8),
    nfc_ds_chave character varying(100),
    nfc_cd_nota integer,
    nfc_ds_xml text,
    nfc_fl_status character(1),
    nfc_dt_recibo date,
    nfc_tx_motivo_cancelamento text
);

-- the back office's NF-e notes; `ntfiscal` the note's number, `integracaoweb` "S" once the
-- cloud has it (the lists add that column only in the Firebird dialect)
CREATE TABLE IF NOT EXISTS public.nfsai (
    idt integer,
    ntfiscal integer,
    integracaoweb character(1)
);

-- the terminals' log of supervised operations; `movimento`, `turno` and `usuario` name the till
-- (dtmov, turno and codpdv of fechacaixa), `funcionario` an employee's matr, `documento` (from
-- the lists) a sale's codi or a fueling's code
CREATE TABLE IF NOT EXISTS public.operacoes (
    idt integer,
    controle serial,
    operacao character varying(100),
    funcionario character varying(100),
    data_hora timestamp without time zone,
    valor numeric,
    qtde numeric,
    movimento date,
    turno character varying(10),
    usuario character varying(100)
);

CREATE TABLE IF NOT EXISTS public.pdv (
    pdv_ds_client_id character varying(200),
    pdv_ds_client_secret character varying(200),
    pdv_ds_token_ipp text,
    pdv_ts_token_ipp timestamp without time zone,
    pdv_ds_session_code character varying(200),
    pdv_dt_validade_session_code date,
    idt integer,
    pdv character varying(100),
    codpdv character varying(3),
    tipo character varying(1),
    pista character varying(1),
    operando character varying(100),
    pdv_cd_sat_equipamento integer,
    CONSTRAINT pdv_pkey PRIMARY KEY (idt),
    -- the configuration entries and the mirror-screen lists refer to a terminal by its code
    CONSTRAINT pdv_codpdv_key UNIQUE (codpdv)
);

CREATE TABLE IF NOT EXISTS public.pdv_bico (
    pdb_cd_pdv_bico serial PRIMARY KEY,
    pdb_cd_bico integer,
    pdb_cd_pdv integer
);

-- sales as the till records them; a sale's code is text of up to eight characters, numbered
-- from the sequence, and every table that points to a sale holds it as text too
CREATE SEQUENCE IF NOT EXISTS public.pedido_codi_seq;

CREATE TABLE IF NOT EXISTS public.pedido (
    idt integer,
    codi character varying(8) NOT NULL DEFAULT nextval('public.pedido_codi_seq'),
    valortotal numeric(15,4),
    km numeric(15,4),
    hsmov time without time zone,
    dtfiscal date,
    ordemabastecimento character varying(100),
    situ character(1),
    placa character varying(100),
    cupom character varying(100),
    vendedor character varying(100),
    idecf integer,
    clie character varying(100),
    turno character varying(10),
    pdv character varying(100),
    dtem date,
    integracaoweb character(1),
    situfiscal character varying(100),
    formapg character varying(100),
    codigo_motorista integer,
    ven_ds_cartao character varying(100),
    ven_cd_registro integer,
    ven_ds_identificacao_fidelidade character varying(100),
    ven_ds_voucher_novenovepop character varying(100),
    ven_ds_transacao_premmia character varying(100),
    desconto numeric(12,2),
    acrescimo numeric(12,2),
    CONSTRAINT pedido_codi_key UNIQUE (codi)
);

ALTER SEQUENCE public.pedido_codi_seq OWNED BY public.pedido.codi;

CREATE TABLE IF NOT EXISTS public.pedido_endereco (
    idt integer,
    -- the sale's code (codi of pedido)
    pee_ds_pedido text NOT NULL,
    pee_ds_cep text,
    pee_ds_bairro text,
    pee_cd_cidade integer,
    pee_ds_cidade text,
    pee_ds_uf text,
    pee_ds_endereco text,
    pee_ds_numero text,
    pee_ds_complemento text,
    pee_ds_cnpj_cpf text,
    pee_ds_cliente_nome text,
    pee_ds_inscricao_estadual text,
    pee_ds_tipo_logradouro text,
    pee_fl_cadastrar_cliente text,
    pee_ds_celular text,
    pee_ds_email text,
    pee_ds_contato text,
    CONSTRAINT pedido_endereco_pkey PRIMARY KEY (pee_ds_pedido)
);

CREATE TABLE IF NOT EXISTS public.prazos (
    idt integer,
    codpra character varying(100),
    praven character varying(100),
    tpprazo character varying(100),
    ativo character varying(100),
    dia_vence_semanal integer,
    pradias integer,
    pra_ds_produto_tef character varying(100),
    nompra character varying(50)
);

CREATE TABLE IF NOT EXISTS public.preco_especial (
    idt integer,
    codcli character varying(100),
    codpro character varying(100),
    preco numeric(15,4),
    tipo character(1) DEFAULT 'V'
);

-- scheduled price changes, one row per product, numbered from the sequence; the site's other
-- programs carry them out (situ) and the service exchanges them with the cloud
CREATE SEQUENCE IF NOT EXISTS public.preco_programado_controle_seq;

CREATE TABLE IF NOT EXISTS public.preco_programado (
    codcb character varying(100),
    codpro character(5),
    preco_previsto numeric(18,3),
    controle integer NOT NULL DEFAULT nextval('public.preco_programado_controle_seq'),
    situ character(1),
    autorizada character(1),
    data_prevista date,
    hora_prevista time without time zone,
    tipo_produto character(1),
    tipo_previsao character(1),
    turno character varying(10),
    idt integer,
    vintoraweb character(1),
    CONSTRAINT preco_programado_pkey PRIMARY KEY (controle)
);

ALTER SEQUENCE public.preco_programado_controle_seq OWNED BY public.preco_programado.controle;

-- the products whose orders a print trigger prints; no script list creates it
CREATE TABLE IF NOT EXISTS public.produto_impressora (
    pmd_cd_produto_impressora integer NOT NULL,
    pmd_ds_produto character varying(5),
    pmd_cd_impressora integer,
    CONSTRAINT produto_impressora_pkey PRIMARY KEY (pmd_cd_produto_impressora)
);

CREATE TABLE IF NOT EXISTS public.produto_cbarra (
    idt integer,
    codpro character varying(20),
    codbarra character varying(20),
    codproduto character(5),
    cbarra text
);

CREATE TABLE IF NOT EXISTS public.produtos (
    idt integer,
    codpro character varying(100),
    descricao_resumida character varying(100),
    codgru character varying(100),
    uni character varying(100),
    valvenda numeric(15,4),
    custo numeric(15,4),
    ncm character varying(100),
    ativo character varying(100),
    cstsai character varying(100),
    qtdeat numeric(15,4),
    pericmse numeric(15,4),
    percof numeric(15,4),
    perpis numeric(15,4),
    per_cof_ent numeric(15,4),
    per_pis_ent numeric(15,4),
    codlmc character varying(100),
    preco_compra numeric(15,4),
    unicompra character varying(100),
    vendeestoquenegativo character varying(100),
    possui_estoque character varying(100),
    pro_participapremiacao character varying(100),
    cst_pis_sai character varying(100),
    cst_cofins_sai character varying(100),
    cst_pis_ent character varying(100),
    cst_cofins_ent character varying(100),
    codigo_natureza_receita character varying(100),
    balanca character varying(100),
    vendefracionado character varying(100),
    possui_lmc character(1),
    tpprod character varying(100),
    desconto character(1),  -- "S" when a discount is allowed
    perdesconto numeric(15,4),
    tpcombustivel character varying(100),
    percom numeric(15,4),
    codigo_anp character varying(100),
    imagemtouch integer,
    posicaotouch integer,
    csosn character varying(100),
    nompro character varying(50),
    periss numeric(15,4),
    tid_vl_aliquota numeric(15,4),
    -- the register file's product and stock digests, rounding/truncation and production flags
    md5 character varying(35),
    pro_iat character(1),
    pro_ippt character(1),
    estoque_iniciodia numeric(15,4),
    data_ultima_movimentacao date,
    -- the barcode the restaurant item lines of the register file prefer to the code
    codbar character varying(20),
    -- the products' cloud identifier, which mirror lists and parking controls refer to
    CONSTRAINT produtos_idt_key UNIQUE (idt)
);

CREATE TABLE IF NOT EXISTS public.restaurante_pedido_impressora (
    idt integer
);

-- the withdrawals; the amounts by kind are typed as in their list-made sibling sangria_exclusao
CREATE TABLE IF NOT EXISTS public.sangria_caixa (
    controle serial,
    dtmov date,
    turno character varying(10),
    codpdv character varying(100),
    operador character varying(100),
    dinheiro numeric(15,4),
    cheque_vista numeric(15,4),
    cartao_credito numeric(15,4),
    notas numeric(15,4),
    carta_frete numeric(15,4),
    emprestimo numeric(15,4),
    despesa numeric(15,4),
    cheque_pre numeric(15,4),
    san_tx_obs text,
    integracaoweb character(1)
);

-- the till program's withdrawals to the safe; saq_ds_ref_saque holds the document number as
-- text, and saq_ds_integracaoweb is null or "N" until the cloud took the transfer
CREATE TABLE IF NOT EXISTS public.saque_cofre (
    saq_cd_saque_cofre serial,
    saq_ts_saque timestamp without time zone,
    saq_ds_ref_saque character varying(100),
    saq_vl_saque numeric(15,4),
    saq_ds_integracaoweb character(1),
    CONSTRAINT saque_cofre_pkey PRIMARY KEY (saq_cd_saque_cofre)
);

-- registration records of the terminal programs, which sales refer to; this service only
-- reads them
CREATE TABLE IF NOT EXISTS public.sistema_registro (
    sre_cd_registro integer NOT NULL,
    sre_ts_servidor character varying(30),
    sre_ts_inicio character varying(30),
    sre_ts_fim character varying(30),
    sre_ds_ip character varying(50),
    sre_ds_nomeip character varying(100),
    sre_ds_app character varying(100),
    sre_ds_versao character varying(30),
    CONSTRAINT sistema_registro_pkey PRIMARY KEY (sre_cd_registro)
);

-- The analytic lines of a printer's fiscal day: the total of each tax situation.
CREATE TABLE IF NOT EXISTS public.sintegrareg60a (
    idt integer,
    data date,
    idecf integer,
    crz character varying(100),
    situtributaria character varying(100),
    valortotalparcial numeric(15,4)
);

CREATE TABLE IF NOT EXISTS public.sintegrareg60m (
    idt integer,
    data date,
    idecf integer,
    cooinicio character varying(100),
    coofinal character varying(100),
    crz character varying(100),
    cro character varying(100),
    vendabruta numeric(15,4),
    gt numeric(15,4),
    coo_reducao character varying(100)
);

-- the maker of the register-file program, whose first row the printers' digests include
CREATE TABLE IF NOT EXISTS public.softwarehouse (
    id integer,
    cnpj character varying(14),
    ie character varying(14),
    im character varying(14),
    denominacao_empresa character varying(40),
    nome_paf_ecf character varying(40),
    versao_paf_ecf character varying(10),
    codigo_md5_paf_ecf character varying(32),
    versao_er_paf_ecf character varying(5),
    nr_laudo character varying(10),
    razao_social character varying(40),
    endereco character varying(80),
    telefone character varying(15),
    contato character varying(40),
    codigo_md5_retaguarda character varying(32)
);

-- the fiscal printers' stored R-records the register file copies
CREATE TABLE IF NOT EXISTS public.tipor (
    id integer,
    idecf integer,
    data date,
    tipo character varying(10),
    linha character varying(1000),
    md5 character varying(35)
);

-- row counts of the fiscal tables, recorded outside this system, that the register file checks
CREATE TABLE IF NOT EXISTS public.registros_paf (
    tabela character varying(10) NOT NULL,
    registros integer,
    data date NOT NULL,
    ecf integer,
    PRIMARY KEY (tabela, data)
);

CREATE TABLE IF NOT EXISTS public.subprazo (
    idt integer,
    codpra character varying(100),
    vendasde character varying(100),
    vendasate character varying(100),
    vence character varying(100),
    fator character(1),
    sequen integer
);

CREATE TABLE IF NOT EXISTS public.subprazoadm (
    idt integer,
    codadm character varying(100),
    vendasde character varying(100),
    vendasate character varying(100),
    vence character varying(100),
    fator character varying(100),
    sequen integer
);

CREATE TABLE IF NOT EXISTS public.suprimento (
    controle serial,
    turno character varying(10),
    dtmov date,
    codpdv character varying(100),
    operador character varying(100),
    dinheiro numeric(15,4),
    idt integer,
    integracaoweb character(1)
);

-- codtan is unique: the till tank measures refer to a tank by it
CREATE TABLE IF NOT EXISTS public.tanques (
    idt integer,
    codtan character varying(100) UNIQUE,
    codpro character varying(100),
    qtdeat numeric(15,4),
    capacidade numeric(15,4),
    codlmc character varying(100),
    vendasturno numeric(15,4)
);

CREATE TABLE IF NOT EXISTS public.pafecf_e2 (
    id integer,
    codpro character varying(100),
    md5 character varying(35)
);

-- the network's business units by their cloud identifier, mirrored from the cloud's list
CREATE TABLE IF NOT EXISTS public.unidade_negocio (
    unn_cd_unidade_negocio integer PRIMARY KEY,
    unn_ds_fantasia character varying(60)
);

CREATE TABLE IF NOT EXISTS public.venda_mobile_transacao (
    idt integer,
    vmt_cd_venda_mobile_transacao serial,
    vmt_ds_pedido character varying(100),
    vmt_ds_id_transacao character varying(100)
);

CREATE TABLE IF NOT EXISTS public.webmd5 (
    id integer,
    md5 character varying(35)
);

