// The JSON forms of a field whose text holds JSON.
#include "framework/cloud/dataset/json_value_field.hpp"

#include <optional>
#include <utility>

#include "framework/cloud/dataset/client_dataset.hpp"

namespace talvery::cloud {

namespace {

// Exposes a dataset field's text as JSON values through a pointer to the field, so the field must
// outlive the view. Writes serialize the value and store the text. The three reading forms share
// one helper that parses the text afresh on each call and runs the callback on a local value.
// Unparsable text, or a value of the wrong kind, returns silently without calling back.
void usar(const dataset::Field& campo, bool (json::Value::*tipo)() const,
          const std::function<void(const json::Value&)>& Proc) {
    const std::optional<json::Value> valor = json::tryParse(campo.AsString());
    if (!valor) return;
    if (tipo && !((*valor).*tipo)()) return;
    Proc(*valor);
}

}  // namespace

TJSONValueField::TJSONValueField(dataset::Field& Campo) : campo_(&Campo) {
    if (!Campo.Def().jsonText) {
        throw dataset::DataSetError("Field '" + Campo.FieldName() + "' does not hold JSON");
    }
}

void TJSONValueField::AsJSONValue(const json::Value& Valor) {
    campo_->SetAsString(json::write(Valor));
}

void TJSONValueField::AsJSONValueAndFree(json::Value&& Valor) {
    // Moving into a local takes the contents from the caller and destroys them on return, even if
    // the write throws.
    const json::Value entregue = std::move(Valor);
    AsJSONValue(entregue);
}

void TJSONValueField::UseAsJSONValue(const std::function<void(const json::Value&)>& Proc) const {
    usar(*campo_, nullptr, Proc);
}

void TJSONValueField::UseAsJSONObject(const std::function<void(const json::Value&)>& Proc) const {
    usar(*campo_, &json::Value::isObject, Proc);
}

void TJSONValueField::UseAsJSONArray(const std::function<void(const json::Value&)>& Proc) const {
    usar(*campo_, &json::Value::isArray, Proc);
}

dataset::FieldDef TJSONValueField::Clone() const {
    dataset::FieldDef def = dataset::JSONValueField(campo_->FieldName());
    def.size = campo_->Size();
    def.required = campo_->Required();
    return def;
}

}  // namespace talvery::cloud
