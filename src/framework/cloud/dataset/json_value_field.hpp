// TJSONValueField: the JSON forms of a wide-memo field declared with JSONValueField, whose text
// must be JSON. A view over the dataset's field.
#pragma once

#include <functional>

#include "framework/cloud/dataset/field.hpp"
#include "json/json.hpp"

namespace talvery::cloud {

class TJSONValueField {
  public:
    // `Campo` must have been declared with JSONValueField (DataSetError otherwise).
    explicit TJSONValueField(dataset::Field& Campo);

    dataset::Field& Campo() const { return *campo_; }

    // Stores the JSON text of the value.
    void AsJSONValue(const json::Value& Valor);
    // The same, the value handed over and gone afterwards.
    void AsJSONValueAndFree(json::Value&& Valor);

    // Calls `Proc` with the field's text parsed, when it parses; the parsed value lives only
    // for the call. The object and array forms call `Proc` only for a value of their kind.
    void UseAsJSONValue(const std::function<void(const json::Value&)>& Proc) const;
    void UseAsJSONObject(const std::function<void(const json::Value&)>& Proc) const;
    void UseAsJSONArray(const std::function<void(const json::Value&)>& Proc) const;

    // A field of the same class, name, size and required flag, attached to no dataset.
    dataset::FieldDef Clone() const;

  private:
    dataset::Field* campo_;
};

}  // namespace talvery::cloud
