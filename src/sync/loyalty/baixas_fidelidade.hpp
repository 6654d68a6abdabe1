// The loyalty and promotion downloads of the change-detection walk: awards with their term links
// and redeemable products, award items, customer award settings, discount coupons with their
// allowed products, the loyalty-partner settings and promotions with their items and benefits.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Each step below writes one record of the walk in its own read-committed transaction over
// `dmp`, which must outlive it; any error rolls the record back and goes to the error log, and
// a reply without the record writes nothing.

// Table premiacao_acumulada: "PREMIACAO_ACUMULADA" / "CONSULTAR_ITEM" with
// {"PAC_CD_PREMIACAO_ACUMULADA": id}. The members "PRAZO" and "PRODUTO_RESGATE" replace the
// award's term links and redeemable products (rows with identifier 0 left out). _DELETE removes
// the award's items, customer settings, term links and redeemable products, then the award.
DownloadStep premiacao_acumulada_consultar_item(service::Tdmp& dmp);

// Table premiacao_acumulada_item: "PREMIACAO_ACUMULADA" / "CONSULTA_PREMIACAO_ACUMULADA_ITEM"
// with {"PAI_CD_PREMIACAO_ACUMULADA_ITEM": id}.
DownloadStep premiacao_acumulada_item_consultar_item(service::Tdmp& dmp);

// Table cliente_premiacao_acumulada: "CLIENTE_PREMIACAO_ACUMULADA" / "CONSULTAR_ITEM" with
// {"CPA_CD_CLIENTE_PREMIACAO_ACUM": id}.
DownloadStep cliente_premiacao_acumulada_consultar_item(service::Tdmp& dmp);

// Table cupom_desconto: "CUPOM_DESCONTO" / "CONSULTAR_ITEM_CODIGO" with
// {"CUD_CD_CUPOM_DESCONTO": id}, logged. The member "PRODUTO_PERMITIDO" replaces the coupon's
// allowed products, each stored under its local product code. _DELETE removes them too.
DownloadStep consultar_cupom_desconto(service::Tdmp& dmp);

// Table fidelidade: "TALVERY_PDV" / "CONSULTAR_FIDELIDADE" with
// {"fdf_cd_descricao_fidelidade": id}, logged with the programme's password and fixed token
// masked.
DownloadStep consultar_fidelidade(service::Tdmp& dmp);

// Table promocao: GET "PROMOCAO/{id}", its reply logged ("promocao - retorno: "); a reply outside
// 2xx leaves no text, which no promotion is built from. "ITENS_VINCULADOS" then "BENEFICIOS"
// replace the promotion's items and benefits. _DELETE removes both with the promotion.
DownloadStep Promocao(service::Tdmp& dmp);

}  // namespace talvery::sync
