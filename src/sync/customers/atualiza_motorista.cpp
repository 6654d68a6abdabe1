// The driver upload and the storing of what the cloud returns for it.
#include "sync/customers/atualiza_motorista.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query_json.hpp"
#include "json/json.hpp"
#include "model/customers/biometria_dao.hpp"
#include "model/customers/cliente_veiculo.hpp"
#include "model/customers/cliente_veiculo_dao.hpp"
#include "model/customers/cliente_veiculo_motorista.hpp"
#include "model/customers/cliente_veiculo_motorista_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/confirma_enviado.hpp"
#include "sync/customers/do_site.hpp"

namespace talvery::sync {

namespace {

using model::TClienteVeiculo;
using model::TClienteVeiculoDao;
using model::TClienteVeiculoMotorista;
using model::TClienteVeiculoMotoristaDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "ATUALIZA_CPF_MOTORISTA";
constexpr std::string_view kVeiculo = "VEICULO";
constexpr std::string_view kVinculo = "VEICULO_MOTORISTA";

constexpr std::string_view kSelecaoPendentes =
    "select clm.idt as clm_cd_cliente_motorista, clm.cpf as clm_ds_cpf, "
    "cli.idt as clm_cd_cliente, clm.nome as clm_ds_cliente_motorista, clm.clm_ds_senha, "
    "clm.codigo_cliente as cliente, clm.clm_fl_exige_senha, clm.clm_fl_exige_biometria "
    "from cliente_motorista clm left join clientes cli on cli.cli_cod_a = clm.codigo_cliente "
    "where ";
// The drivers the site owns: the customer download leaves them alone by the same rule.
constexpr std::string_view kPendentes = Junta<kSelecaoPendentes, kMotoristaDoSite>::texto;

constexpr std::string_view kConfirma =
    "update cliente_motorista set clm_ds_integracaoweb = 'S' where idt = $1";

template <class Lista>
json::Value comoArray(const Lista& lista) {
    json::Value a = json::Value::array();
    for (const auto& e : lista) a.push(e->AsJsonObject());
    return a;
}

json::Value pacoteDe(const persistence::Query& q, std::int32_t idt, const std::string& cliente) {
    json::Value pacote = persistence::UtilsJson::qryToJson(q.result(), q.row());
    const auto veiculos = TClienteVeiculoDao::getVeiculoPorCliente(cliente);
    if (!veiculos.empty()) pacote.add("VEICULOS", comoArray(veiculos));
    const auto biometrias = model::TBiometriaDao::ReadListaPorMotorista(idt);
    if (!biometrias.empty()) pacote.add("BIOMETRIAS", comoArray(biometrias));
    return pacote;
}

// The entities of one required list of the reply, each element a one-record packet.
template <class T>
std::vector<T> registros(const json::Value& resposta, std::string_view membro, std::int32_t idt) {
    const json::Value* lista = resposta.isObject() ? resposta.find(membro) : nullptr;
    if (lista == nullptr || !lista->isArray()) {
        throw Error("Resposta de " + std::string(kFuncao) + " sem a lista \"" +
                    std::string(membro) + "\". Motorista: " + std::to_string(idt));
    }
    std::vector<T> out;
    out.reserve(lista->size());
    for (const json::Value& e : lista->items()) out.emplace_back(std::string_view(json::write(e)));
    return out;
}

// A returned record is written over the row of its cloud key, or inserted when there is none.
template <class T, class Dao>
void grava(const T& registro, bool existe) {
    if (existe) {
        Dao::alterar(registro, false);
    } else {
        Dao::incluir(registro, false);
    }
}

// True when the reply was stored; false when an element lacked its cloud key (logged).
bool guardaResposta(service::Tdmp& dmp, std::string_view retorno, std::int32_t idt,
                    const std::string& cliente) {
    const json::Value resposta = json::parse(retorno);
    auto veiculos = registros<TClienteVeiculo>(resposta, kVeiculo, idt);
    auto vinculos = registros<TClienteVeiculoMotorista>(resposta, kVinculo, idt);
    for (const auto& v : veiculos) {
        if (v.clv_cd_cliente_veiculo > 0) continue;
        dmp.logRetorno("Veículo sem identificador na resposta da nuvem; motorista " +
                       std::to_string(idt) + " segue pendente");
        return false;
    }
    for (const auto& l : vinculos) {
        if (l.cvm_cd_cliente_veiculo_motorist > 0) continue;
        dmp.logRetorno("Vínculo de veículo sem identificador na resposta da nuvem; motorista " +
                       std::to_string(idt) + " segue pendente");
        return false;
    }
    for (auto& v : veiculos) {
        v.cli_ds_referencia = cliente;
        const bool existe =
            TClienteVeiculoDao::Read(v.clv_cd_cliente_veiculo)->clv_cd_cliente_veiculo > 0;
        grava<TClienteVeiculo, TClienteVeiculoDao>(v, existe);
        // The site-made copy of the plate gives way to the cloud's.
        TClienteVeiculoDao::excluirPorSemIDT(cliente, v.clv_ds_placa);
    }
    for (auto& l : vinculos) {
        l.cli_ds_referencia = cliente;
        l.clv_ds_placa = TClienteVeiculoDao::Read(l.cvm_cd_cliente_veiculo)->clv_ds_placa;
        const bool existe = TClienteVeiculoMotoristaDao::Read(l.cvm_cd_cliente_veiculo_motorist)
                                ->cvm_cd_cliente_veiculo_motorist > 0;
        grava<TClienteVeiculoMotorista, TClienteVeiculoMotoristaDao>(l, existe);
    }
    return true;
}

}  // namespace

Step AtualizaMotorista(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Atualiza Dados Motorista");
        auto q = persistence::GenericDaoEngine::executaSql(kPendentes, {});
        // A driver changed again while this upload was on its way stays pending.
        const LinhasLidas lidas(dmp, q.result(), "cliente_motorista", {},
                                std::string(kMotoristaDoSite));
        for (; !q.eof(); q.next()) {
            const std::int32_t idt = q.asInteger("clm_cd_cliente_motorista");
            // The cloud cannot place a driver it never numbered.
            if (idt <= 0) continue;
            const std::string cliente = q.asString("cliente");
            const RespostaEnvio resposta =
                EnviaAceito(dmp, kRotina, kFuncao, pacoteDe(q, idt, cliente));
            if (!resposta) continue;
            const std::string& retorno = resposta.retorno.texto;
            EmTransacao(dmp, [&] {
                if (guardaResposta(dmp, retorno, idt, cliente)) {
                    ConfirmaComoLido(dmp, kConfirma, {idt}, lidas, q.row());
                }
            });
        }
    };
}

}  // namespace talvery::sync
