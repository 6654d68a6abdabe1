// What the change-detection walks of one database's run found in the cloud: per walked table,
// the identifiers the cloud lists with their digests. A download that changes a parent's code
// asks it whether another row holding that code will still be written from the cloud (its
// stored digest is not the cloud's), in this walk or, should the walk stop early or leave the
// record out, in a later one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace talvery::service {

class Caminhadas {
  public:
    // The cloud's list of the local table `tabela`, identifier -> digest, and how many of the
    // records it lists the site holds under another digest. Replaces an earlier walk of it.
    void registra(std::string tabela, std::unordered_map<std::int32_t, std::string> nuvem,
                  std::size_t alteracoes);
    // Every walk forgotten: the run of another database begins.
    void esquece() noexcept { tabelas_.clear(); }

    // True when the walk of `tabela` lists a record the site holds under another digest: only
    // then can a stored row be waiting for its turn.
    bool temAlteracoes(std::string_view tabela) const;
    // True when the walk of `tabela` lists `id`: the cloud still has that record.
    bool listado(std::string_view tabela, std::int32_t id) const;
    // True when the walk of `tabela` lists `id` with a digest other than the stored one
    // (nullopt: a row with no digest, which the walk reads as "1").
    bool aindaMuda(std::string_view tabela, std::int32_t id,
                   const std::optional<std::string>& md5Local) const;

    // The digest the walk of `tabela` lists for `id`; nullopt when it does not list it.
    std::optional<std::string> md5(std::string_view tabela, std::int32_t id) const;

  private:
    struct Lista {
        std::unordered_map<std::int32_t, std::string> nuvem;
        std::size_t alteracoes = 0;
    };
    const Lista* lista(std::string_view tabela) const;

    std::unordered_map<std::string, Lista> tabelas_;
};

}  // namespace talvery::service
