#pragma once
// A table of one entry per kind, built at compile time from rows that each name their kind. A
// kind left without a row, a kind given two rows, a row whose kind lies outside the table or a
// handler written as nullptr fails to compile, where a table written in kind order would build
// with a hole that crashes only when a game runs that kind.
#include <array>
#include <cstddef>
#include <utility>

namespace kind_table_detail {
// Never defined, and not constexpr: reaching one while a table is built stops the compile, and
// the compiler's message names the fault.
void AKindHasNoRow();
void AKindHasTwoRows();
void ARowsKindIsOutsideTheTable();
void ARowHasNoHandler();

// Reached only by a handler written as nullptr. The flag keeps the compiler from judging the
// caller unusable at compile time before it is called, which would leave this name unsaid.
consteval void NoHandler(bool reached)
{
    if (reached) ARowHasNoHandler();
}
}  // namespace kind_table_detail

template <class Entry>
struct KINDROW {
    int kind;
    Entry entry;

    consteval KINDROW(int rowKind, Entry rowEntry) : kind(rowKind), entry(rowEntry) {}
    // A handler written as nullptr picks this one. The check is made on the row as written: a
    // sanitizer build cannot compare a function's address with null at compile time.
    consteval KINDROW(int rowKind, std::nullptr_t) : kind(rowKind), entry(nullptr) { kind_table_detail::NoHandler(true); }
};

template <class Entry, std::size_t Kinds, std::size_t Rows>
consteval std::array<Entry, Kinds> KindTable(const KINDROW<Entry> (&rows)[Rows])
{
    std::array<std::size_t, Kinds> rowOfKind{};
    std::array<bool, Kinds> filled{};
    for (std::size_t row = 0; row < Rows; ++row) {
        const int kind = rows[row].kind;
        if (kind < 0 || static_cast<std::size_t>(kind) >= Kinds) kind_table_detail::ARowsKindIsOutsideTheTable();
        if (filled[static_cast<std::size_t>(kind)]) kind_table_detail::AKindHasTwoRows();
        filled[static_cast<std::size_t>(kind)] = true;
        rowOfKind[static_cast<std::size_t>(kind)] = row;
    }
    for (bool rowFound : filled) {
        if (!rowFound) kind_table_detail::AKindHasNoRow();
    }
    // Built from the rows at once, so that an entry needs no empty state of its own.
    return [&]<std::size_t... Kind>(std::index_sequence<Kind...>) {
        return std::array<Entry, Kinds>{rows[rowOfKind[Kind]].entry...};
    }(std::make_index_sequence<Kinds>{});
}
