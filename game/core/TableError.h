#pragma once

// The outcome of parsing a data table: the table, or one message that names the table,
// the row and the member at fault. Shaped like std::expected so that callers read it the
// same way.

#include <string>
#include <utility>
#include <variant>

namespace game {

struct TableError {
    std::string message;
};

template <class T>
class TableResult {
public:
    TableResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    TableResult(TableError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Reading the value of a failed result (or the error of a good one) throws
    // std::bad_variant_access.
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const TableError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, TableError> state_;
};

}  // namespace game
