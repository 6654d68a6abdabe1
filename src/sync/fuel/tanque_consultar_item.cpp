// The tank download: one tank of the change-detection walk, its book stock as the fuel
// movement book keeps it.
#include <string>
#include <string_view>

#include "model/fuel/tanque_dao.hpp"
#include "platform/http/request.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/referencias.hpp"
#include "sync/fuel/baixas_pista.hpp"

namespace talvery::sync {

namespace {

using model::TTanque;
using model::TTanqueDao;

constexpr std::string_view kRecurso = "TANQUE/{id}/PDV";
constexpr std::string_view kSegmentoId = "id";
constexpr std::string_view kTabela = "TANQUES";
constexpr std::string_view kGeraLmc = "S";
constexpr int kStatusOkMinimo = 200;
constexpr int kStatusOkMaximo = 299;

// A till's measures are the site's own record of the tank: a tank they name stays.
constexpr Referencia kMedidas[] = {{"caixa_tanque_medida", "ctm_ds_tanque_referencia"}};
constexpr Referencias kReferencias{.tabela = "tanques", .coluna = "codtan", .proprias = kMedidas};
// A new code takes the measures along, and the tank's current state: the nozzles drawing from
// it and the fuelings still open. A closed fueling keeps the code it was recorded with.
constexpr Referencia kEstado[] = {{"caixa_tanque_medida", "ctm_ds_tanque_referencia"},
                                  {"bombas", "codtan"},
                                  {"abastecimentos", "tanque", kAbastecimentoAberto}};
constexpr Referencias kCodigo{.tabela = "tanques",
                              .coluna = "codtan",
                              .proprias = kEstado,
                              .chave = "idt",
                              .md5 = "tan_ds_md5",
                              .codigoUnico = true};

// The body of a 2xx reply; the empty text otherwise (the client has already reported an error
// reply), which holds no tank.
std::string buscarTanque(service::Tdmp& dmp, int id) {
    std::string corpo;
    service::TwsTalvery::EnviarPacote(
        dmp,
        [id](http::Request& req) {
            req.method = http::Method::Get;
            req.resource = std::string(kRecurso);
            req.addParam(http::ParamKind::UrlSegment, std::string(kSegmentoId), std::to_string(id));
        },
        [&corpo](const http::Response& resp) {
            if (resp.status >= kStatusOkMinimo && resp.status <= kStatusOkMaximo) {
                corpo = resp.content;
            }
        });
    return corpo;
}

void prepararTanque(TTanque& tanque) {
    if (tanque.prl_fl_gera_lmc != kGeraLmc) {
        tanque.tan_cd_produto_lmc.clear();
        tanque.tan_vl_estoque_escritural = 0;
        return;
    }
    tanque.tan_vl_estoque_escritural -=
        TTanqueDao::getAbastecimentosAbertos(tanque.tan_ds_referencia);
}

}  // namespace

const Referencias& ReferenciasDoCodigoDoTanque() { return kCodigo; }

DownloadStep tanque_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int ptan_cd_tanque, Tmd5 Tipo) {
        Baixa<TTanque> baixa;
        baixa.tabela = kTabela;
        baixa.chave = &TTanque::tan_cd_tanque;
        baixa.buscar = [&dmp](int id) { return buscarTanque(dmp, id); };
        baixa.preparar = [&dmp](TTanque& tanque, const RetornoNuvem&, Tmd5) {
            // What names the tank by its code goes with a new code.
            TrocaCodigo(dmp, kCodigo, tanque.tan_cd_tanque,
                        TTanqueDao::Read(tanque.tan_cd_tanque)->tan_ds_referencia,
                        tanque.tan_ds_referencia);
            prepararTanque(tanque);
        };
        baixa.assumir = [&dmp](const TTanque& tanque) {
            return AssumeMantida(dmp, kCodigo, tanque.tan_cd_tanque, tanque.tan_ds_referencia);
        };
        baixa.liberar = [&dmp](const TTanque& tanque) {
            return LiberaExclusao(dmp, kReferencias, tanque.tan_ds_referencia);
        };
        return BaixaRegistro<TTanque, TTanqueDao>(dmp, ptan_cd_tanque, Tipo, baixa);
    };
}

}  // namespace talvery::sync
