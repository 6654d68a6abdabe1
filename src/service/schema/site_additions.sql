-- Columns the site's other programs add to tables the script lists create. Applied after the
-- lists by the tests and the demo; the service itself never runs it.
ALTER TABLE public.venda_abasteceai ADD COLUMN IF NOT EXISTS vab_nsu text NULL;
ALTER TABLE public.produto_integracao ADD COLUMN IF NOT EXISTS pin_cd_codigo_ticketlog int4 NULL;
ALTER TABLE public.pre_pago ADD COLUMN IF NOT EXISTS pre_ds_operador text NULL;
ALTER TABLE public.pre_pago ADD COLUMN IF NOT EXISTS pre_cd_caixa int4 NULL;
ALTER TABLE public.caixa_movimento ADD COLUMN IF NOT EXISTS cmo_cd_caixa_funcionario int4 NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_fl_tipo text NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_ds_funcionario text NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_ds_turno text NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_ds_pdv text NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_caixa_funcionario int4 NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_trocopay_id int4 NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_cliente int4 NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_caixa int4 NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_unidade_negocio int4 NULL;
ALTER TABLE public.transferencia_bancaria ADD COLUMN IF NOT EXISTS trb_cd_funcionario int4 NULL;
