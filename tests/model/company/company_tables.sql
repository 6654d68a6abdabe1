-- The company tables that the script lists create, in the form the entity classes are mapped
-- to (keys, types, constraints). The data-access tests load it after the base site schema and
-- the lists, replacing the lists' forms of these tables, which differ from the mapping.
DROP TABLE IF EXISTS public.funcionario_prazo, public.funcionario_cargo_grupo,
    public.funcionario_vinculo_pdv, public.tela_espelho_produto, public.tela_espelho_imagem,
    public.tela_espelho_descanso, public.impressora_disparo, public.controle_estacionamento_tempo,
    public.controle_estacionamento CASCADE;

-- the mirror lists and the parking control refer to products by their cloud identifier
ALTER TABLE public.produtos ADD CONSTRAINT produtos_idt_key UNIQUE (idt);

CREATE TABLE public.funcionario_prazo (
    fpa_cd_funcionario integer NOT NULL,
    fpa_cd_prazo integer NOT NULL
);

CREATE TABLE public.funcionario_cargo_grupo (
    fcg_cd_funcionario_cargo_grupo serial NOT NULL,
    fcg_cd_funcionario_cargo character varying(10) NOT NULL,
    fcg_cd_produto_grupo integer NOT NULL,
    CONSTRAINT funcionario_cargo_grupo_pkey PRIMARY KEY (fcg_cd_funcionario_cargo_grupo)
);

CREATE TABLE public.funcionario_vinculo_pdv (
    fpv_cd_funcionario_pdv integer NOT NULL,
    fpv_cd_funcionario integer NOT NULL,
    fpv_cd_pdv integer NOT NULL
);

CREATE TABLE public.tela_espelho_produto (
    tep_cd_tela_espelho_produto integer NOT NULL,
    tep_cd_ordem integer NOT NULL,
    tep_cd_produto integer NOT NULL REFERENCES public.produtos (idt),
    pdv_ds_referencia character varying(3) NOT NULL REFERENCES public.pdv (codpdv),
    CONSTRAINT tela_espelho_produto_pkey PRIMARY KEY (tep_cd_tela_espelho_produto),
    CONSTRAINT tela_espelho_produto_produto_pdv_key UNIQUE (tep_cd_produto, pdv_ds_referencia)
);

CREATE TABLE public.tela_espelho_imagem (
    tei_cd_tela_espelho_imagem integer NOT NULL,
    tei_cd_ordem integer NOT NULL,
    arq_ds_chave character varying(36) NOT NULL,
    pdv_ds_referencia character varying(3) NOT NULL REFERENCES public.pdv (codpdv),
    CONSTRAINT tela_espelho_imagem_pkey PRIMARY KEY (tei_cd_tela_espelho_imagem),
    CONSTRAINT tela_espelho_imagem_arquivo_pdv_key UNIQUE (arq_ds_chave, pdv_ds_referencia)
);

CREATE TABLE public.tela_espelho_descanso (
    ted_cd_tela_espelho_descanso integer NOT NULL,
    ted_cd_ordem integer NOT NULL,
    arq_ds_chave character varying(36) NOT NULL,
    pdv_ds_referencia character varying(3) NOT NULL REFERENCES public.pdv (codpdv),
    CONSTRAINT tela_espelho_descanso_pkey PRIMARY KEY (ted_cd_tela_espelho_descanso),
    CONSTRAINT tela_espelho_descanso_arquivo_pdv_key UNIQUE (arq_ds_chave, pdv_ds_referencia)
);

CREATE TABLE public.impressora_disparo (
    imd_cd_impressora serial NOT NULL,
    imd_ds_porta character varying(100) NOT NULL,
    imd_ds_modelo character varying(100) NOT NULL,
    imd_bl_corta_papel boolean NOT NULL,
    imd_cd_espaco_linhas integer,
    imd_cd_linha_entre_cupons integer,
    imd_cd_velocidade_porta integer NOT NULL DEFAULT 9600,
    imd_ds_md5 character varying(35),
    imd_bl_pedido_cozinha boolean NOT NULL DEFAULT false,
    CONSTRAINT impressora_disparo_pkey PRIMARY KEY (imd_cd_impressora)
);

CREATE TABLE public.controle_estacionamento (
    cre_cd_controle_estacionamento serial NOT NULL,
    cre_cd_produto integer NULL,
    cre_ds_md5 character varying NULL,
    CONSTRAINT controle_estacionamento_pk PRIMARY KEY (cre_cd_controle_estacionamento),
    CONSTRAINT controle_estacionamento_produtos_fk FOREIGN KEY (cre_cd_produto)
        REFERENCES public.produtos (idt)
);

CREATE TABLE public.controle_estacionamento_tempo (
    crt_cd_de integer NULL,
    crt_cd_ate integer NULL,
    crt_vl_valor numeric(18, 2) NULL,
    crt_cd_controle_est_tempo integer NOT NULL,
    crt_cd_controle_estacionamento integer NULL,
    CONSTRAINT controle_estacionamento_tempo_pk PRIMARY KEY (crt_cd_controle_est_tempo),
    CONSTRAINT controle_estacionamento_tempo_controle_estacionamento_fk
        FOREIGN KEY (crt_cd_controle_estacionamento)
        REFERENCES public.controle_estacionamento (cre_cd_controle_estacionamento)
);
