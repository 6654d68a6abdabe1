// TCaixaDao: the tills that still need registering in the cloud, the till of a business date,
// terminal and shift, and the condition that holds a row back until its till is registered.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/caixa.hpp"

namespace talvery::model {

class TCaixaDao : public persistence::TGenericDAO<TCaixa> {
  public:
    using Integer = TCaixa::Integer;
    using TDate = TCaixa::TDate;

    // The tills without a cloud identifier that have any activity of their date, shift and
    // terminal: a sale, a supply, an unsent note, an unsent pre-paid credit, a calibration, a
    // till movement, a withdrawal, an unsent expense, or an unsent tank measure of the till (by
    // its local code; it names no employee). One row per till and employee the activity names;
    // each carries the till's date, shift, flags, terminal, local key, opening time and, in
    // cai_ds_funcionario, that employee. `isPostgresSql` chooses the dialect of the sales' part.
    static List getCaixasParaIncluirWeb(bool isPostgresSql);
    // The statement getCaixasParaIncluirWeb runs, in class words.
    static std::string sqlCaixasParaIncluirWeb(bool isPostgresSql);

    // The till of that date, terminal and shift, whole; a till with every property at its
    // default (cai_cd_caixa 0) when there is none. The date travels as a date, never as text.
    static std::unique_ptr<TCaixa> readReferencia(TDate pCaiDtMovimento, std::string_view pCaiDsPdv,
                                                  std::string_view pCaiDsTurno);

    // The condition, in table and column names, that holds while the till of the business date,
    // shift and terminal the caller's three columns name has no cloud identifier and is open, or
    // is one getCaixasParaIncluirWeb lists (the registration will send it). Every upload that
    // carries its till's identifier leaves out its rows while it holds, so that they wait for the
    // registration rather than go up with till 0. A row of a closed till the listing never names,
    // or of a till the site does not have, is not held: no registration will ever send that
    // till, and waiting the row would never go up. The arguments are the caller's own column
    // names, never values. Translated from the entity names: call it only once the entities are
    // registered.
    static std::string sqlCaixaNaoRegistrado(std::string_view data, std::string_view turno,
                                             std::string_view pdv);
};

}  // namespace talvery::model
