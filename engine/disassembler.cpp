/*
 * Turns instructions into text in layers: the list form joins single instructions, each looked up
 * for its name and argument kind, and that kind selects how the argument is worded. Codes that a
 * lookup doesn't find still produce text with their number.
 */
#include "engine/disassembler.h"

namespace vetlan {

namespace {

std::string variableText(int arg, const VariableStore* labels) {
    // The range test must precede cellLabel; an index outside it, or an empty label, falls back to
    // the number, so 0 gives "#0".
    if (labels != nullptr && arg >= 1 && arg <= VariableStore::kCellCount && !labels->cellLabel(arg).empty())
        return std::string(labels->cellLabel(arg));
    return "#" + std::to_string(arg);
}

std::string typeTagText(int arg) {
    switch (arg) {
    case tagInteger: return "int";
    case tagBoolean: return "bool";
    case tagChar: return "char";
    case tagPointer: return "ptr";
    case tagString: return "string";
    default: return "tag" + std::to_string(arg);
    }
}

std::string operatorText(int arg) {
    const OperatorInfo* info = findOperator(arg);
    return info != nullptr ? std::string(info->mnemonic) : "op" + std::to_string(arg);
}

std::string argumentText(ArgKind kind, int arg, const VariableStore* labels) {
    switch (kind) {
    case ArgKind::constant:
    case ArgKind::line:
    case ArgKind::newOrder: return std::to_string(arg);
    case ArgKind::operatorCode: return operatorText(arg);
    case ArgKind::variable: return variableText(arg, labels);
    case ArgKind::typeTag: return typeTagText(arg);
    // Zero yields an empty text, which makes disassembleInstruction print the name alone; a stray
    // 7 still shows, as "#7" without labels.
    case ArgKind::unused: return arg == 0 ? std::string() : variableText(arg, labels);
    }
    return std::to_string(arg);
}

}  // namespace

std::string disassembleInstruction(const Instruction& instruction, const VariableStore* labels) {
    const OpcodeInfo* info = findOpcode(instruction.op);
    // Without a table entry the argument's kind is unknown, so both numbers appear raw, in the
    // form "?op arg".
    if (info == nullptr) return "?" + std::to_string(instruction.op) + " " + std::to_string(instruction.arg);
    std::string text(info->name);
    std::string argument = argumentText(info->argKind, instruction.arg, labels);
    if (!argument.empty()) text += " " + argument;
    return text;
}

std::string disassemble(std::span<const Instruction> code, const VariableStore* labels) {
    std::string text;
    for (const Instruction& instruction : code) {
        // Empty text marks the first instruction, so no separator leads; an empty span returns an
        // empty string.
        if (!text.empty()) text += ", ";
        text += disassembleInstruction(instruction, labels);
    }
    return text;
}

}  // namespace vetlan
