#pragma once
// Readable internal code, for tests and tracing: each instruction as the name
// of its opcode and its argument, shown by the argument's kind (a variable by
// its label, an operator by its symbol, a tag by its type).
//
//   (14, 1) (1, 35) (6, P)  ->  "PushType int, PushConst 35, LoadVarLink P"

#include <span>
#include <string>

#include "engine/internal_code.h"
#include "engine/variable_store.h"

namespace vetlan {

// `labels` names the variables; without it they show as #index.
std::string disassembleInstruction(const Instruction& instruction, const VariableStore* labels = nullptr);
std::string disassemble(std::span<const Instruction> code, const VariableStore* labels = nullptr);

}  // namespace vetlan
