#pragma once
// A table of one entry per kind, built at compile time from rows that each name their kind. A
// kind left without a row, a kind given two rows, a row whose kind lies outside the table or an
// empty handler fails to compile, where a table written in kind order would build with a hole
// that crashes only when a game runs that kind.
#include <array>
#include <cstddef>
#include <type_traits>

template <class Entry>
struct KINDROW {
    int kind;
    Entry entry;
};

namespace kind_table_detail {
// Never defined, and not constexpr: reaching one while a table is built stops the compile, and
// the compiler's message names the fault.
void AKindHasNoRow();
void AKindHasTwoRows();
void ARowsKindIsOutsideTheTable();
void ARowHasNoHandler();
}  // namespace kind_table_detail

template <class Entry, std::size_t Kinds, std::size_t Rows>
consteval std::array<Entry, Kinds> KindTable(const KINDROW<Entry> (&rows)[Rows])
{
    std::array<Entry, Kinds> table{};
    std::array<bool, Kinds> filled{};
    for (const KINDROW<Entry>& row : rows) {
        if (row.kind < 0 || static_cast<std::size_t>(row.kind) >= Kinds) kind_table_detail::ARowsKindIsOutsideTheTable();
        const auto kind = static_cast<std::size_t>(row.kind);
        if (filled[kind]) kind_table_detail::AKindHasTwoRows();
        if constexpr (std::is_pointer_v<Entry>) {
            if (row.entry == nullptr) kind_table_detail::ARowHasNoHandler();
        }
        filled[kind] = true;
        table[kind] = row.entry;
    }
    for (bool rowFound : filled) {
        if (!rowFound) kind_table_detail::AKindHasNoRow();
    }
    return table;
}
