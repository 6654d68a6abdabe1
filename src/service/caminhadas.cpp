// The cloud's lists of the walked tables, kept for one database's run.
#include "service/caminhadas.hpp"

#include <utility>

namespace talvery::service {

namespace {

// The walk reads a row without a digest as this one.
constexpr std::string_view kSemMd5 = "1";

}  // namespace

void Caminhadas::registra(std::string tabela, std::unordered_map<std::int32_t, std::string> nuvem,
                          std::size_t alteracoes) {
    tabelas_[std::move(tabela)] = Lista{std::move(nuvem), alteracoes};
}

const Caminhadas::Lista* Caminhadas::lista(std::string_view tabela) const {
    const auto it = tabelas_.find(std::string(tabela));
    return it == tabelas_.end() ? nullptr : &it->second;
}

bool Caminhadas::temAlteracoes(std::string_view tabela) const {
    const Lista* l = lista(tabela);
    return l != nullptr && l->alteracoes > 0;
}

bool Caminhadas::listado(std::string_view tabela, std::int32_t id) const {
    const Lista* l = lista(tabela);
    return l != nullptr && l->nuvem.contains(id);
}

bool Caminhadas::aindaMuda(std::string_view tabela, std::int32_t id,
                           const std::optional<std::string>& md5Local) const {
    const Lista* l = lista(tabela);
    if (l == nullptr) return false;
    const auto it = l->nuvem.find(id);
    if (it == l->nuvem.end()) return false;
    return it->second != (md5Local ? std::string_view(*md5Local) : kSemMd5);
}

std::optional<std::string> Caminhadas::md5(std::string_view tabela, std::int32_t id) const {
    const Lista* l = lista(tabela);
    if (l == nullptr) return std::nullopt;
    const auto it = l->nuvem.find(id);
    if (it == l->nuvem.end()) return std::nullopt;
    return it->second;
}

}  // namespace talvery::service
