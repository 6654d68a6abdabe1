// The in-memory table under the cloud-bound datasets and the local client datasets: fields, rows,
// a cursor, append/insert/edit/post/delete, the `field = 'value'` filter, locate by key fields
// (served by a hash index per located field list), emptying and a change log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/cloud/dataset/field.hpp"

namespace talvery::dataset {

enum class DataSetState : std::uint8_t {
    Inactive,  // closed: no rows, fields declared
    Browse,    // open, the cursor on a posted record (or on none)
    Edit,      // the current record is being changed; Post writes it back
    Insert,    // a new record is being filled; Post adds it
};

struct LocateOptions {
    bool caseInsensitive = false;  // text keys compared ignoring ASCII case
    bool partialKey = false;       // a text key matches the fields that start with it
};

// Errors of the table itself (closed dataset, unknown field, state misuse).
class DataSetError : public Error {
  public:
    using Error::Error;
};

class ClientDataSet {
  public:
    explicit ClientDataSet(std::string name = {});
    virtual ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    // The component name that messages quote.
    std::string Name;

    // ---- Fields (declared before the table is created) ----
    Field& AddField(FieldDef def);
    void AddFields(std::initializer_list<FieldDef> defs);
    std::size_t FieldCount() const { return fields_.size(); }
    Field& Fields(std::size_t i) const { return *fields_.at(i); }
    // Field names match ignoring ASCII case; nullptr / DataSetError "Field 'x' not found".
    Field* FindField(std::string_view name) const;
    Field& FieldByName(std::string_view name) const;

    // ---- Life cycle ----
    // Builds the table from the declared fields and opens it, empty.
    void CreateDataSet();
    void Open();
    // Closing drops the rows; the fields stay declared.
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }

    // ---- Cursor ----
    void First();
    void Next();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // Visible records (the filter applies).
    std::size_t RecordCount() const;
    bool IsEmpty() const { return !Active() || !nextVisible(0); }
    // 1-based position among the visible records; 0 without a current record.
    std::size_t RecNo() const;
    void SetRecNo(std::size_t recNo);

    // ---- Records ----
    // A record added at the end (Append) or before the current one (Insert), every field null;
    // a record being edited or inserted is posted first.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Removes every row, those the filter hides too; the change log is emptied with them.
    void EmptyDataSet();

    // ---- Filter: `field = 'value'` (also `field = number`), on when Filtered ----
    void SetFilter(std::string text);
    const std::string& Filter() const { return filterText_; }
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }

    // ---- Locate: key fields separated by ";", one value per key field ----
    virtual bool Locate(std::string_view keyFields, const std::vector<Cell>& keyValues,
                        LocateOptions options = {});
    bool Locate(std::string_view keyFields, const Cell& keyValue, LocateOptions options = {});
    // The value of `resultField` in the first record matching, without moving the cursor.
    std::optional<Cell> Lookup(std::string_view keyFields, const std::vector<Cell>& keyValues,
                               std::string_view resultField) const;

    // ---- Change log ----
    bool LogChanges() const { return logChanges_; }
    void SetLogChanges(bool on) { logChanges_ = on; }
    // Posts and deletes recorded while the log was on.
    std::size_t ChangeCount() const { return changeCount_; }
    void MergeChangeLog() { changeCount_ = 0; }

    // ---- Attached views: nothing is displayed here, so only the nesting is kept ----
    void DisableControls() { ++controlsDisabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // The cells of the current record (the edit buffer in edit and insert state); a record of
    // nulls when there is none. Used by the fields.
    const std::vector<Cell>& CurrentCells() const;
    std::vector<Cell>& EditCells();

  private:
    struct Row {
        std::vector<Cell> cells;
        std::size_t pos = 0;  // index in rows_
    };
    struct Index {
        std::vector<std::size_t> fields;
        bool caseInsensitive = false;
        std::unordered_map<std::string, std::vector<Row*>> map;
    };
    struct FilterCondition {
        std::size_t field = 0;
        Cell value;  // already in the field's type; null when the literal cannot be one
        bool valid = false;
    };

    void requireActive() const;
    void checkBrowseMode();
    bool visible(const Row& row) const;
    std::optional<std::size_t> nextVisible(std::size_t from) const;  // from `from` onwards
    std::optional<std::size_t> prevVisible(std::size_t from) const;  // from `from` backwards
    void resync();  // puts the cursor on a visible record after a change
    void renumber(std::size_t from);
    std::vector<std::size_t> resolveFields(std::string_view keyFields) const;
    std::string indexKey(const Index& index, const std::vector<Cell>& cells) const;
    Index& indexFor(const std::vector<std::size_t>& fields, bool caseInsensitive) const;
    void indexAdd(Row* row);
    void indexRemove(Row* row, const std::vector<Cell>& cells);
    void dropIndexes() { indexes_.clear(); }
    std::optional<std::size_t> find(const std::vector<std::size_t>& fields,
                                    const std::vector<Cell>& keyValues,
                                    LocateOptions options) const;
    std::optional<std::size_t> scan(const std::vector<std::size_t>& fields,
                                    const std::vector<Cell>& keyValues,
                                    LocateOptions options) const;
    void parseFilter();
    void noteChange() {
        if (logChanges_) ++changeCount_;
    }

    std::vector<std::unique_ptr<Field>> fields_;
    std::unordered_map<std::string, std::size_t> fieldIndex_;  // lower-case name -> index
    std::vector<std::unique_ptr<Row>> rows_;
    std::vector<Cell> buffer_;  // edit and insert buffer
    std::vector<Cell> nullRow_;
    std::size_t insertAt_ = 0;
    std::size_t cur_ = 0;
    bool hasCur_ = false;  // cur_ names a visible posted record
    bool eof_ = true;
    bool bof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    std::string filterText_;
    bool filtered_ = false;
    std::optional<FilterCondition> filter_;
    // A cache: built by the first locate on a field list, then kept in step with the rows.
    mutable std::vector<std::unique_ptr<Index>> indexes_;
    bool logChanges_ = true;
    std::size_t changeCount_ = 0;
    int controlsDisabled_ = 0;
};

// Suspends view notification of a dataset for a scope.
class ViewsSuspended {
  public:
    explicit ViewsSuspended(ClientDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~ViewsSuspended() { ds_.EnableControls(); }
    ViewsSuspended(const ViewsSuspended&) = delete;
    ViewsSuspended& operator=(const ViewsSuspended&) = delete;

  private:
    ClientDataSet& ds_;
};

}  // namespace talvery::dataset
