#pragma once
// Pieces of the state dump that the trace writes in the same form.

#include <nlohmann/json.hpp>

namespace vetlan {

class VariableCell;

// A cell as the dump's "cells" and "stack" list it: index, label, type,
// hasValue and the text the cell shows.
nlohmann::json cellState(const VariableCell& cell, int index);

}  // namespace vetlan
