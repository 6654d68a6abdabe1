// The upload's memo of master records: one map per lookup, filled on first use.
#include "sync/sales/cadastros_envio.hpp"

#include <map>
#include <tuple>
#include <utility>

#include "model/company/funcionario_dao.hpp"
#include "model/company/sistema_registro_dao.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/fiscal/ecf_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "model/tills/caixa_dao.hpp"

namespace talvery::sync {

struct CadastrosDoEnvio::Memoria {
    std::map<std::tuple<double, std::string, std::string>, int, std::less<>> caixas;
    std::map<std::string, int, std::less<>> clientes;
    std::map<std::string, int, std::less<>> funcionarios;
    std::map<std::string, int, std::less<>> produtos;
    std::map<std::string, int, std::less<>> prazos;
    std::map<int, int> ecfsPorReferencia;
    std::map<std::string, int, std::less<>> referenciasPorSerie;
    std::map<model::TModeloVenda, EmissorDoModelo> emissores;
    std::map<int, SistemaDaVenda> sistemas;
};

namespace {

// Only the main thread touches the local connection, so the upload's memo is the thread's.
thread_local CadastrosDoEnvio* ativo = nullptr;

template <class Mapa, class Chave, class Ler>
typename Mapa::mapped_type lembrar(Mapa CadastrosDoEnvio::Memoria::*mapa, const Chave& chave,
                                   Ler ler) {
    CadastrosDoEnvio::Memoria* memoria = CadastrosDoEnvio::ativa();
    if (!memoria) return ler();
    Mapa& m = memoria->*mapa;
    if (const auto it = m.find(chave); it != m.end()) return it->second;
    auto valor = ler();
    m.emplace(typename Mapa::key_type(chave), valor);
    return valor;
}

}  // namespace

CadastrosDoEnvio::Memoria* CadastrosDoEnvio::ativa() {
    return ativo ? ativo->memoria_.get() : nullptr;
}

CadastrosDoEnvio::CadastrosDoEnvio()
    : memoria_(std::make_unique<Memoria>()), anterior_(std::exchange(ativo, this)) {}

CadastrosDoEnvio::~CadastrosDoEnvio() { ativo = anterior_; }

int cdCaixa(TDate movimento, std::string_view pdv, std::string_view turno) {
    using Memoria = CadastrosDoEnvio::Memoria;
    return lembrar(
        &Memoria::caixas, std::tuple(movimento.days(), std::string(pdv), std::string(turno)),
        [&] { return model::TCaixaDao::readReferencia(movimento, pdv, turno)->cai_cd_caixa; });
}

int cdCliente(std::string_view codigo) {
    return lembrar(&CadastrosDoEnvio::Memoria::clientes, codigo, [&] {
        return model::TClienteBeanDao::RetornaClienteObj(codigo)->cli_cd_cliente;
    });
}

int cdFuncionario(std::string_view matricula) {
    return lembrar(&CadastrosDoEnvio::Memoria::funcionarios, matricula, [&] {
        return model::TFuncionarioDao::ReadReferencia(matricula)->fun_cd_funcionario;
    });
}

int cdProduto(std::string_view codigo) {
    return lembrar(&CadastrosDoEnvio::Memoria::produtos, codigo,
                   [&] { return model::TProdutoDao::ReadReferencia(codigo)->pro_cd_produto; });
}

int cdPrazo(std::string_view codigo) {
    return lembrar(&CadastrosDoEnvio::Memoria::prazos, codigo,
                   [&] { return model::TPrazoDao::readReferencia(codigo)->pra_cd_prazo; });
}

int cdEcfDaReferencia(int ecfCdReferencia) {
    return lembrar(&CadastrosDoEnvio::Memoria::ecfsPorReferencia, ecfCdReferencia,
                   [&] { return model::TEcfDao::readReferencia(ecfCdReferencia)->ecf_cd_ecf; });
}

int referenciaDaSerie(std::string_view serie) {
    return lembrar(&CadastrosDoEnvio::Memoria::referenciasPorSerie, serie,
                   [&] { return model::TEcfDao::readSerie(serie)->ecf_cd_referencia; });
}

EmissorDoModelo emissorDoModelo(model::TModeloVenda modelo) {
    const auto ler = [&] {
        const auto ecf = model::TEcfDao::readEcf(modelo);
        return EmissorDoModelo{ecf->ecf_cd_ecf, ecf->ecf_cd_referencia};
    };
    CadastrosDoEnvio::Memoria* memoria = CadastrosDoEnvio::ativa();
    if (!memoria) return ler();
    if (const auto it = memoria->emissores.find(modelo); it != memoria->emissores.end()) {
        return it->second;
    }
    const EmissorDoModelo emissor = ler();
    // Not registered yet: the next sale reads it again, as the registration may have run.
    if (emissor.ecf_cd_referencia != 0) memoria->emissores.emplace(modelo, emissor);
    return emissor;
}

SistemaDaVenda sistemaDaVenda(int registro) {
    return lembrar(&CadastrosDoEnvio::Memoria::sistemas, registro, [&] {
        const auto r = model::TSistemaRegistroDao::readPorPedido(registro);
        return SistemaDaVenda{r->ven_ds_registro_app, r->ven_ds_registro_versao};
    });
}

}  // namespace talvery::sync
