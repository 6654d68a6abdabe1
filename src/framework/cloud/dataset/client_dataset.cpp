// The in-memory table: rows in a vector, a cursor over the rows the filter lets through, an edit
// buffer, and hash indexes built on the first locate by a field list and kept up to date after.
#include "framework/cloud/dataset/client_dataset.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/text.hpp"

namespace talvery::dataset {

namespace {

// Ends each cell's part of an index key, so that the cells "a", "bc" and "ab", "c" do not run
// together into one key.
constexpr char kKeySeparator = '\x1f';
constexpr char kFieldListSeparator = ';';

DataSetError closedError() {
    return DataSetError("Cannot perform this operation on a closed dataset");
}

// The first letter marks the type of the cell: the integer 1 gives "i1" and the text "1" gives
// "s1", so they are different keys.
void appendCellKey(std::string& out, const Cell& c, bool caseInsensitive) {
    if (isNull(c)) {
        out += 'n';
    } else if (const auto* b = std::get_if<bool>(&c)) {
        out += *b ? "b1" : "b0";
    } else if (const auto* i = std::get_if<std::int64_t>(&c)) {
        out += 'i';
        out += std::to_string(*i);
    } else if (const auto* d = std::get_if<double>(&c)) {
        const double v = (*d == 0) ? 0.0 : *d;  // -0 and 0 are one key
        out += 'd';
        // The bits stand for the exact value. The decimal text of std::to_string has six decimals
        // and would put close values under one key.
        out += std::to_string(std::bit_cast<std::uint64_t>(v));
    } else {
        out += 's';
        const std::string& s = std::get<std::string>(c);
        out += caseInsensitive ? text::lowerAscii(s) : s;
    }
    out += kKeySeparator;
}

std::string_view trimView(std::string_view s) { return text::trim(s); }

}  // namespace

ClientDataSet::ClientDataSet(std::string name) : Name(std::move(name)) {}
ClientDataSet::~ClientDataSet() = default;

// Fields are added while the dataset is closed, because rows, buffer and index keys are addressed
// by field index and must be as wide as the field list. Each Field is allocated on its own, so the
// returned reference survives later additions. Names that differ only in ASCII case count as
// duplicates.
Field& ClientDataSet::AddField(FieldDef def) {
    if (Active()) throw DataSetError("Cannot perform this operation on an open dataset");
    std::string key = text::lowerAscii(def.name);
    if (fieldIndex_.contains(key)) throw DataSetError("Duplicate field name '" + def.name + "'");
    const std::size_t index = fields_.size();
    fields_.push_back(std::make_unique<Field>(*this, std::move(def), index));
    fieldIndex_.emplace(std::move(key), index);
    // The row of empty cells grows with the field list: new records start as a copy of it, and
    // CurrentCells returns it when there is no record.
    nullRow_.assign(fields_.size(), Cell{});
    return *fields_.back();
}

void ClientDataSet::AddFields(std::initializer_list<FieldDef> defs) {
    for (const FieldDef& d : defs) AddField(d);
}

Field* ClientDataSet::FindField(std::string_view name) const {
    auto it = fieldIndex_.find(text::lowerAscii(name));
    return it == fieldIndex_.end() ? nullptr : fields_[it->second].get();
}

Field& ClientDataSet::FieldByName(std::string_view name) const {
    if (Field* f = FindField(name)) return *f;
    throw DataSetError("Field '" + std::string(name) + "' not found");
}

void ClientDataSet::CreateDataSet() {
    if (Active()) throw DataSetError("Cannot perform this operation on an open dataset");
    Open();
}

// An open dataset is left as it is, rows included, whereas CreateDataSet throws in that case.
void ClientDataSet::Open() {
    if (Active()) return;
    state_ = DataSetState::Browse;
    rows_.clear();
    dropIndexes();
    hasCur_ = false;
    eof_ = bof_ = true;
    parseFilter();
}

void ClientDataSet::Close() {
    state_ = DataSetState::Inactive;
    rows_.clear();
    buffer_.clear();
    // The indexes hold plain pointers to the rows just freed, so they must go whenever the rows
    // are cleared.
    dropIndexes();
    hasCur_ = false;
    eof_ = bof_ = true;
    changeCount_ = 0;
}

void ClientDataSet::requireActive() const {
    if (!Active()) throw closedError();
}

// Moving, locating or changing the filter posts a pending record first. Post throws when a
// required field is empty, so these calls can throw too, and the record then stays in edit.
void ClientDataSet::checkBrowseMode() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Post();
}

bool ClientDataSet::visible(const Row& row) const {
    if (!filtered_ || !filter_) return true;
    // A filter value that did not convert to the field's type can equal no cell, so all rows are
    // hidden.
    if (!filter_->valid) return false;
    return row.cells[filter_->field] == filter_->value;
}

std::optional<std::size_t> ClientDataSet::nextVisible(std::size_t from) const {
    for (std::size_t i = from; i < rows_.size(); ++i) {
        if (visible(*rows_[i])) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ClientDataSet::prevVisible(std::size_t from) const {
    // Also keeps rows_.size() - 1 below from wrapping.
    if (rows_.empty()) return std::nullopt;
    // The search includes `from` itself and clamps it to the last row, so callers may pass
    // rows_.size(). The test runs before the decrement, which lets the loop reach row 0 without an
    // unsigned wrap.
    for (std::size_t i = std::min(from, rows_.size() - 1) + 1; i-- > 0;) {
        if (visible(*rows_[i])) return i;
    }
    return std::nullopt;
}

// Keeps the cursor when its row still passes the filter; otherwise it takes the next visible row,
// then the nearest one before. With none left there is no current record, and both end flags are
// set.
void ClientDataSet::resync() {
    if (hasCur_ && cur_ < rows_.size() && visible(*rows_[cur_])) return;
    auto n = nextVisible(cur_);
    if (!n) n = prevVisible(cur_);
    if (n) {
        cur_ = *n;
        hasCur_ = true;
    } else {
        hasCur_ = false;
        eof_ = bof_ = true;
    }
}

// Each row stores its own position, so that an index hit yields a row number without a search.
// This must follow each insertion or removal, from the place of the change on.
void ClientDataSet::renumber(std::size_t from) {
    for (std::size_t i = from; i < rows_.size(); ++i) rows_[i]->pos = i;
}

void ClientDataSet::First() {
    checkBrowseMode();
    if (auto n = nextVisible(0)) {
        cur_ = *n;
        hasCur_ = true;
        bof_ = true;
        eof_ = false;
    } else {
        hasCur_ = false;
        bof_ = eof_ = true;
    }
}

// At the last visible row the cursor stays and only eof_ changes, so after a loop that runs to the
// end the last record is still current.
void ClientDataSet::Next() {
    checkBrowseMode();
    if (!hasCur_ || eof_) {
        eof_ = true;
        return;
    }
    if (auto n = nextVisible(cur_ + 1)) {
        cur_ = *n;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void ClientDataSet::Last() {
    checkBrowseMode();
    if (auto n = prevVisible(rows_.size())) {
        cur_ = *n;
        hasCur_ = true;
        eof_ = true;
        bof_ = false;
    } else {
        hasCur_ = false;
        bof_ = eof_ = true;
    }
}

std::size_t ClientDataSet::RecordCount() const {
    if (!Active()) return 0;
    if (!filtered_ || !filter_) return rows_.size();
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [&](const auto& r) { return visible(*r); }));
}

// Counts from 1 over the visible rows, with 0 for no record. If the filter hides the first of
// three rows, the third is record 2.
std::size_t ClientDataSet::RecNo() const {
    if (!Active() || !hasCur_) return 0;
    if (!filtered_ || !filter_) return cur_ + 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i <= cur_; ++i) {
        if (visible(*rows_[i])) ++n;
    }
    return n;
}

// A number of 0, or one beyond the visible rows, leaves the cursor and flags as they were.
void ClientDataSet::SetRecNo(std::size_t recNo) {
    checkBrowseMode();
    if (recNo == 0) return;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!visible(*rows_[i])) continue;
        if (++seen == recNo) {
            cur_ = i;
            hasCur_ = true;
            eof_ = bof_ = false;
            return;
        }
    }
}

// The new record lives in the buffer until Post; rows and cursor are untouched, so Cancel goes
// back to the former record.
void ClientDataSet::Append() {
    checkBrowseMode();
    buffer_ = nullRow_;
    insertAt_ = rows_.size();
    state_ = DataSetState::Insert;
}

void ClientDataSet::Insert() {
    checkBrowseMode();
    buffer_ = nullRow_;
    // The new row will go in front of the current one, or at the end when there is none.
    insertAt_ = hasCur_ ? cur_ : rows_.size();
    state_ = DataSetState::Insert;
}

void ClientDataSet::Edit() {
    requireActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    // As the platform does, editing an empty dataset starts a new record.
    if (!hasCur_) return Insert();
    buffer_ = rows_[cur_]->cells;
    state_ = DataSetState::Edit;
}

void ClientDataSet::Post() {
    requireActive();
    if (state_ == DataSetState::Browse) return;
    // Checked before anything is changed, so after the exception the buffer and state are intact
    // and the caller can fill in the field and post again, or cancel.
    for (const auto& f : fields_) {
        if (f->Required() && f->Kind() == FieldKind::Data && isNull(buffer_[f->Index()])) {
            throw DataSetError("Field '" + f->FieldName() + "' must have a value");
        }
    }
    if (state_ == DataSetState::Insert) {
        auto row = std::make_unique<Row>();
        row->cells = std::move(buffer_);
        // Indexes keep this pointer. It stays good while rows_ shifts or grows, because the vector
        // moves the owning pointers and not the rows.
        Row* raw = row.get();
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(insertAt_), std::move(row));
        renumber(insertAt_);
        indexAdd(raw);
        cur_ = insertAt_;
    } else {
        Row& row = *rows_[cur_];
        // The old cells are set aside because the row can be found in each index only under its
        // old key. Where the key has changed, the row moves from one list to the other; a list
        // left empty is removed with its key.
        std::vector<Cell> old = std::move(row.cells);
        row.cells = std::move(buffer_);
        for (auto& idx : indexes_) {
            std::string oldKey = indexKey(*idx, old);
            std::string newKey = indexKey(*idx, row.cells);
            if (oldKey == newKey) continue;
            auto& list = idx->map[oldKey];
            std::erase(list, &row);
            if (list.empty()) idx->map.erase(oldKey);
            idx->map[newKey].push_back(&row);
        }
    }
    buffer_.clear();
    state_ = DataSetState::Browse;
    hasCur_ = true;
    eof_ = bof_ = false;
    noteChange();
    // The posted values may fail the filter, in which case the cursor moves on to a visible row.
    // It runs last because it needs the new position and state.
    resync();
}

void ClientDataSet::Cancel() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        state_ = DataSetState::Browse;
        buffer_.clear();
    }
}

// On a record being inserted this drops just that record and deletes no row. During an edit the
// changes are dropped and the stored row is deleted.
void ClientDataSet::Delete() {
    requireActive();
    if (state_ == DataSetState::Insert) return Cancel();
    Cancel();
    if (!hasCur_) throw DataSetError("Cannot perform this operation on an empty dataset");
    Row* row = rows_[cur_].get();
    // Must come before the erase, which frees the row whose cells form the keys.
    indexRemove(row, row->cells);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(cur_));
    renumber(cur_);
    noteChange();
    hasCur_ = false;
    // After the erase, cur_ is the position of the row that followed the deleted one.
    auto n = nextVisible(cur_);
    if (n) {
        cur_ = *n;
        hasCur_ = true;
        eof_ = bof_ = false;
    } else if ((n = prevVisible(cur_))) {
        cur_ = *n;
        hasCur_ = true;
        // No visible row follows, so the cursor falls back to an earlier one with eof_ set; a loop
        // that deletes while moving forward thus ends here.
        eof_ = true;
        bof_ = false;
    } else {
        eof_ = bof_ = true;
    }
}

void ClientDataSet::EmptyDataSet() {
    requireActive();
    Cancel();
    rows_.clear();
    dropIndexes();
    hasCur_ = false;
    eof_ = bof_ = true;
    changeCount_ = 0;
}

// While filtering is off the text is merely stored: parseFilter returns before reading it, and a
// text it cannot read throws once SetFiltered turns filtering on.
void ClientDataSet::SetFilter(std::string text) {
    if (Active()) checkBrowseMode();
    filterText_ = std::move(text);
    parseFilter();
    if (Active() && filtered_) First();
}

void ClientDataSet::SetFiltered(bool on) {
    if (Active()) checkBrowseMode();
    filtered_ = on;
    parseFilter();
    if (Active()) First();
}

// Reads one condition, a field equal to a value. [City] = 'D''Oeste' splits at the first '=',
// loses the brackets and gives the field City and the literal D'Oeste. Later '=' signs may stand
// inside the quotes. The literal is converted to the field's type here, so that visible can
// compare cells directly.
void ClientDataSet::parseFilter() {
    filter_.reset();
    const std::string_view t = trimView(filterText_);
    if (!filtered_ || t.empty()) return;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        throw DataSetError("Filtro não suportado: " + filterText_);
    }
    std::string_view name = trimView(t.substr(0, eq));
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
    }
    const std::string_view rest = trimView(t.substr(eq + 1));
    std::string literal;
    if (!rest.empty() && rest.front() == '\'') {
        std::size_t i = 1;
        bool closed = false;
        for (; i < rest.size(); ++i) {
            if (rest[i] != '\'') {
                literal += rest[i];
            } else if (i + 1 < rest.size() && rest[i + 1] == '\'') {
                literal += '\'';
                ++i;
            } else {
                closed = true;
                ++i;
                break;
            }
        }
        // Refuses a missing closing quote and anything after it, such as a second condition joined
        // by "and".
        if (!closed || i != rest.size()) {
            throw DataSetError("Filtro não suportado: " + filterText_);
        }
    } else {
        // An unquoted value must be one plain word or number; a blank, quote or comparison sign
        // would mean a longer expression.
        if (rest.empty() || rest.find_first_of(" '\"<>=") != std::string_view::npos) {
            throw DataSetError("Filtro não suportado: " + filterText_);
        }
        literal = std::string(rest);
    }
    const Field& f = FieldByName(name);
    FilterCondition cond;
    cond.field = f.Index();
    if (auto c = coerceCell(f.DataType(), Cell{literal})) {
        cond.value = std::move(*c);
        cond.valid = true;
    }
    filter_ = std::move(cond);
}

// Turns "Code; Name" into field indexes in the order written, which is also the order of the key
// values. Blanks around names and empty parts are ignored; a list without any name throws.
std::vector<std::size_t> ClientDataSet::resolveFields(std::string_view keyFields) const {
    std::vector<std::size_t> out;
    std::size_t start = 0;
    while (start <= keyFields.size()) {
        std::size_t end = keyFields.find(kFieldListSeparator, start);
        if (end == std::string_view::npos) end = keyFields.size();
        const std::string_view name = trimView(keyFields.substr(start, end - start));
        if (!name.empty()) out.push_back(FieldByName(name).Index());
        start = end + 1;
    }
    if (out.empty()) throw DataSetError("Field '' not found");
    return out;
}

std::string ClientDataSet::indexKey(const Index& index, const std::vector<Cell>& cells) const {
    std::string key;
    for (std::size_t f : index.fields) appendCellKey(key, cells[f], index.caseInsensitive);
    return key;
}

// An index is found by its exact field order and case option: "A;B" and "B;A" get separate ones.
// The first request reads all rows, hidden ones included, so that a change of filter needs no
// rebuild; afterwards Post and Delete keep it current.
ClientDataSet::Index& ClientDataSet::indexFor(const std::vector<std::size_t>& fields,
                                              bool caseInsensitive) const {
    for (auto& idx : indexes_) {
        if (idx->fields == fields && idx->caseInsensitive == caseInsensitive) return *idx;
    }
    auto idx = std::make_unique<Index>();
    idx->fields = fields;
    idx->caseInsensitive = caseInsensitive;
    idx->map.reserve(rows_.size());
    for (const auto& row : rows_) idx->map[indexKey(*idx, row->cells)].push_back(row.get());
    indexes_.push_back(std::move(idx));
    return *indexes_.back();
}

void ClientDataSet::indexAdd(Row* row) {
    for (auto& idx : indexes_) idx->map[indexKey(*idx, row->cells)].push_back(row);
}

void ClientDataSet::indexRemove(Row* row, const std::vector<Cell>& cells) {
    for (auto& idx : indexes_) {
        auto it = idx->map.find(indexKey(*idx, cells));
        if (it == idx->map.end()) continue;
        std::erase(it->second, row);
        if (it->second.empty()) idx->map.erase(it);
    }
}

// Returns a row position without moving the cursor. Partial keys go to scan, since a hash of the
// whole value cannot find a prefix.
std::optional<std::size_t> ClientDataSet::find(const std::vector<std::size_t>& fields,
                                               const std::vector<Cell>& keyValues,
                                               LocateOptions options) const {
    if (keyValues.size() != fields.size()) {
        throw DataSetError("Locate: the number of key values differs from the key fields");
    }
    if (options.partialKey) return scan(fields, keyValues, options);
    // The probe is as wide as a row because indexKey picks cells by field index. The key values
    // are converted to the field types first, as the key text includes the type.
    std::vector<Cell> probe(fields_.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
        auto c = coerceCell(fields_[fields[k]]->DataType(), keyValues[k]);
        if (!c) return std::nullopt;  // a key no field value can equal
        probe[fields[k]] = std::move(*c);
    }
    const Index& idx = indexFor(fields, options.caseInsensitive);
    auto it = idx.map.find(indexKey(idx, probe));
    if (it == idx.map.end()) return std::nullopt;
    // The lists hold rows in the order they were indexed, and an edited row joins at the end, so
    // the lowest position is searched for. This gives the first visible match in table order, as
    // scan does.
    std::optional<std::size_t> best;
    for (const Row* r : it->second) {
        if ((!best || r->pos < *best) && visible(*r)) best = r->pos;
    }
    return best;
}

// Walks the rows in table order and stops at the first visible match. Key values are converted
// once, before the walk; one that does not convert means no match.
std::optional<std::size_t> ClientDataSet::scan(const std::vector<std::size_t>& fields,
                                               const std::vector<Cell>& keyValues,
                                               LocateOptions options) const {
    std::vector<std::optional<Cell>> keys;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        keys.push_back(coerceCell(fields_[fields[k]]->DataType(), keyValues[k]));
        if (!keys.back()) return std::nullopt;
    }
    auto matches = [&](const Row& row) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const Cell& have = row.cells[fields[k]];
            const Cell& want = *keys[k];
            const auto* hs = std::get_if<std::string>(&have);
            const auto* ws = std::get_if<std::string>(&want);
            // A prefix is accepted for texts: "Ma" finds "Maria". Other types must be equal, and a
            // null cell does not match a text key.
            if (hs && ws) {
                std::string h = options.caseInsensitive ? text::lowerAscii(*hs) : *hs;
                std::string w = options.caseInsensitive ? text::lowerAscii(*ws) : *ws;
                if (options.partialKey ? !text::startsWith(h, w) : h != w) return false;
            } else if (have != want) {
                return false;
            }
        }
        return true;
    };
    for (const auto& row : rows_) {
        if (visible(*row) && matches(*row)) return row->pos;
    }
    return std::nullopt;
}

bool ClientDataSet::Locate(std::string_view keyFields, const std::vector<Cell>& keyValues,
                           LocateOptions options) {
    checkBrowseMode();
    auto pos = find(resolveFields(keyFields), keyValues, options);
    // A failed search leaves the cursor in place, though a pending record has already been posted
    // by then.
    if (!pos) return false;
    cur_ = *pos;
    hasCur_ = true;
    eof_ = bof_ = false;
    return true;
}

bool ClientDataSet::Locate(std::string_view keyFields, const Cell& keyValue,
                           LocateOptions options) {
    return Locate(keyFields, std::vector<Cell>{keyValue}, options);
}

// Reads without moving the cursor or posting, so a record still in the buffer is not seen with its
// new values. nullopt means no row matched; a matched row with an empty field gives a null cell
// instead.
std::optional<Cell> ClientDataSet::Lookup(std::string_view keyFields,
                                          const std::vector<Cell>& keyValues,
                                          std::string_view resultField) const {
    requireActive();
    const Field& result = FieldByName(resultField);
    auto pos = find(resolveFields(keyFields), keyValues, {});
    if (!pos) return std::nullopt;
    return rows_[*pos]->cells[result.Index()];
}

void ClientDataSet::EnableControls() {
    // Stops at zero, so a surplus call cannot push the count below it.
    if (controlsDisabled_ > 0) --controlsDisabled_;
}

// During an edit or insert this is the buffer, otherwise the stored row or the row of empty cells.
// Post moves the buffer into the row, so a reference must not be kept across it.
const std::vector<Cell>& ClientDataSet::CurrentCells() const {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return buffer_;
    if (hasCur_ && cur_ < rows_.size()) return rows_[cur_]->cells;
    return nullRow_;
}

// Writes go through the buffer, so that Post can compare old and new keys and update the indexes;
// changing a stored row directly would leave them out of date.
std::vector<Cell>& ClientDataSet::EditCells() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) {
        throw DataSetError("Dataset not in edit or insert mode");
    }
    return buffer_;
}

}  // namespace talvery::dataset
