// The resource paths and URL segments of the dataset's resource-form requests.
#pragma once

#include <string_view>

namespace talvery::cloud::recursos {

// Names the URL segments and the resource paths built from them. Each placeholder is a segment
// name in braces, so "chave_primaria" must stay spelled as in "{rotina}/{chave_primaria}";
// renaming one means changing both.
inline constexpr std::string_view kSegmentoRotina = "rotina";
inline constexpr std::string_view kSegmentoFuncao = "funcao";
inline constexpr std::string_view kSegmentoId = "id";
inline constexpr std::string_view kSegmentoChavePrimaria = "chave_primaria";
inline constexpr std::string_view kRecursoRotina = "{rotina}";
inline constexpr std::string_view kRecursoRotinaId = "{rotina}/{id}";
inline constexpr std::string_view kRecursoRotinaFuncao = "{rotina}/{funcao}";
inline constexpr std::string_view kRecursoRotinaChavePrimaria = "{rotina}/{chave_primaria}";

}  // namespace talvery::cloud::recursos
