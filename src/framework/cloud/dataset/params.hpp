// The parameter list a dataset sends when it opens without a packet: name, data type, value.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/cloud/dataset/field.hpp"

namespace talvery::cloud {

struct TParam {
    std::string Name;
    dataset::FieldType DataType = dataset::FieldType::String;
    dataset::Cell Value;  // null: the item holds no value

    bool IsNull() const { return dataset::isNull(Value); }
    std::string AsString() const { return dataset::cellToText(DataType, Value); }
};

class TParams {
  public:
    // Appends an item; the value is converted to the item's type (FieldConversionError).
    TParam& Add(std::string name, dataset::FieldType type, dataset::Cell value = {});
    // The first item whose name equals `name` exactly; nullptr when none.
    const TParam* FindExact(std::string_view name) const;
    // The first item whose name matches ignoring ASCII case; nullptr when none.
    TParam* FindParam(std::string_view name);
    void Clear() { items_.clear(); }
    std::size_t Count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<TParam> items_;
};

}  // namespace talvery::cloud
