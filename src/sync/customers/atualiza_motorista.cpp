// The driver upload and the storing of what the cloud returns for it.
#include "sync/customers/atualiza_motorista.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "core/text.hpp"
#include "json/json.hpp"
#include "model/customers/biometria_dao.hpp"
#include "model/customers/cliente_veiculo.hpp"
#include "model/customers/cliente_veiculo_dao.hpp"
#include "model/customers/cliente_veiculo_motorista.hpp"
#include "model/customers/cliente_veiculo_motorista_dao.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/envio.hpp"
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
    "where clm.idt > 0 and ";
// The drivers the site owns: the customer download leaves them alone by the same rule. The
// cloud cannot place a driver it never numbered.
constexpr std::string_view kPendentes = Junta<kSelecaoPendentes, kMotoristaDoSite.condicao>::texto;

template <class Lista>
json::Value comoArray(const Lista& lista) {
    json::Value a = json::Value::array();
    for (const auto& e : lista) a.push(e->AsJsonObject());
    return a;
}

// The driver's customer code, as the data access reads a text.
std::string cliente(const Linha& motorista) {
    return std::string(text::trim(motorista.texto("cliente")));
}

// The driver's row, then its customer's vehicles and its fingerprints as the data access reads
// them, each read again when the packet is built again for the driver's mark.
Pacote pacoteDe(const Linha& motorista) {
    json::Value pacote = motorista.json();
    const auto veiculos = TClienteVeiculoDao::getVeiculoPorCliente(cliente(motorista));
    if (!veiculos.empty()) pacote.add("VEICULOS", comoArray(veiculos));
    const auto biometrias =
        model::TBiometriaDao::ReadListaPorMotorista(motorista.inteiro("clm_cd_cliente_motorista"));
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

// The vehicles and vehicle-driver links the cloud returns for a driver.
struct Resposta {
    std::vector<TClienteVeiculo> veiculos;
    std::vector<TClienteVeiculoMotorista> vinculos;
};

// The reply's two lists; none when an element lacks its cloud key (logged).
std::optional<Resposta> leResposta(service::Tdmp& dmp, std::string_view retorno, std::int32_t idt) {
    const json::Value resposta = json::parse(retorno);
    Resposta lida{registros<TClienteVeiculo>(resposta, kVeiculo, idt),
                  registros<TClienteVeiculoMotorista>(resposta, kVinculo, idt)};
    for (const auto& v : lida.veiculos) {
        if (v.clv_cd_cliente_veiculo > 0) continue;
        dmp.logRetorno("Veículo sem identificador na resposta da nuvem; motorista " +
                       std::to_string(idt) + " segue pendente");
        return std::nullopt;
    }
    for (const auto& l : lida.vinculos) {
        if (l.cvm_cd_cliente_veiculo_motorist > 0) continue;
        dmp.logRetorno("Vínculo de veículo sem identificador na resposta da nuvem; motorista " +
                       std::to_string(idt) + " segue pendente");
        return std::nullopt;
    }
    return lida;
}

void guardaResposta(Resposta& resposta, const std::string& cliente) {
    for (auto& v : resposta.veiculos) {
        v.cli_ds_referencia = cliente;
        const bool existe =
            TClienteVeiculoDao::Read(v.clv_cd_cliente_veiculo)->clv_cd_cliente_veiculo > 0;
        grava<TClienteVeiculo, TClienteVeiculoDao>(v, existe);
        // The site-made copy of the plate gives way to the cloud's.
        TClienteVeiculoDao::excluirPorSemIDT(cliente, v.clv_ds_placa);
    }
    for (auto& l : resposta.vinculos) {
        l.cli_ds_referencia = cliente;
        l.clv_ds_placa = TClienteVeiculoDao::Read(l.cvm_cd_cliente_veiculo)->clv_ds_placa;
        const bool existe = TClienteVeiculoMotoristaDao::Read(l.cvm_cd_cliente_veiculo_motorist)
                                ->cvm_cd_cliente_veiculo_motorist > 0;
        grava<TClienteVeiculoMotorista, TClienteVeiculoMotoristaDao>(l, existe);
    }
}

}  // namespace

Step AtualizaMotorista(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Atualiza Dados Motorista");
        const Envio envio{.tabela = "cliente_motorista",
                          .chave = {{"idt", "clm_cd_cliente_motorista"}},
                          .selecao = std::string(kPendentes),
                          .rotina = kRotina,
                          .funcao = kFuncao,
                          .pacote = pacoteDe,
                          .marca = {"clm_ds_integracaoweb = 'S'"}};
        EnvioEmCurso envios(dmp, envio);
        for (std::size_t i = 0; i < envios.linhas(); ++i) {
            const std::optional<Pacote> pacote = envios.pacote(i);
            if (!pacote) continue;
            const RespostaEnvio resposta = envios.envia(*pacote);
            if (resposta.recusa) {
                envios.recusada(i, *resposta.recusa);
                continue;
            }
            if (!resposta.aceito) continue;
            const Linha motorista = envios.linha(i);
            const std::int32_t idt = motorista.inteiro("clm_cd_cliente_motorista");
            std::optional<Resposta> lida = leResposta(dmp, resposta.retorno.texto, idt);
            if (!lida) continue;
            // What the cloud returns is its own data, stored as a download is, in one
            // transaction with the driver's mark: the driver is marked only with its reply
            // stored. The mark compares the packet with the driver as it stands before the
            // reply's vehicles take the place of the site's.
            BaixaEmTransacao(dmp, {"cliente_motorista", std::to_string(idt)}, [&] {
                const Enviada enviada{i, &*pacote, 0};
                envios.marca({&enviada, 1});
                guardaResposta(*lida, cliente(motorista));
            });
        }
    };
}

}  // namespace talvery::sync
