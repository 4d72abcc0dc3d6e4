// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>

namespace skelmora {

// Whether each row of a table indexed by an enum stands at its id: tables check it at compile
// time, so a row moved or left out fails the build. `idOf` reads a row's id, its `id` member
// unless said otherwise.
template <class Table, class IdOf>
constexpr bool rowsInIdOrder(const Table& table, IdOf idOf) {
    for (std::size_t i = 0; i < std::size(table); ++i) {
        if (static_cast<std::size_t>(std::invoke(idOf, table[i])) != i) {
            return false;
        }
    }
    return true;
}

template <class Table>
constexpr bool rowsInIdOrder(const Table& table) {
    return rowsInIdOrder(table, &Table::value_type::id);
}

}  // namespace skelmora
