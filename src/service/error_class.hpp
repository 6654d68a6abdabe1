// The class name of an error as the log shows it in front of its message ("BrokenConnection
// Erro: ..."): the dynamic type of the exception, without its namespaces.
#pragma once

#include <exception>
#include <string>

namespace talvery::service {

std::string NomeClasseErro(const std::exception& error);

}  // namespace talvery::service
