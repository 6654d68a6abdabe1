// Marks by key through the engine's own run of the selection.
#include "sync/common/marca_aceitas.hpp"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace talvery::sync {

std::size_t MarcaAceitas(service::Tdmp& dmp, const Envio& envio, std::span<const Aceita> aceitas) {
    // A mark takes the identifier only for an upload that declares where it comes from; here it
    // comes with the row.
    Envio declarado = envio;
    if (!declarado.identificador) {
        declarado.identificador = [](const RespostaEnvio&, const Linha&) -> std::int64_t {
            return 0;
        };
    }
    EnvioEmCurso envios(dmp, declarado);
    // Each Enviada points at its packet: a deque keeps them where they are as it grows.
    std::deque<Pacote> pacotes;
    std::vector<Enviada> enviadas;
    for (std::size_t i = 0; i < envios.linhas(); ++i) {
        const std::string chave = envios.linha(i).chave();
        const auto aceita = std::find_if(aceitas.begin(), aceitas.end(),
                                         [&](const Aceita& a) { return a.chave == chave; });
        if (aceita == aceitas.end()) continue;
        std::optional<Pacote> pacote = envios.pacote(i);
        if (!pacote || (aceita->pacote && *aceita->pacote != pacote->texto)) continue;
        pacotes.push_back(std::move(*pacote));
        enviadas.push_back({.linha = i, .pacote = &pacotes.back(), .id = aceita->id});
    }
    if (enviadas.empty()) return 0;
    const std::vector<bool> marcadas = envios.marca(enviadas);
    return static_cast<std::size_t>(std::count(marcadas.begin(), marcadas.end(), true));
}

}  // namespace talvery::sync
