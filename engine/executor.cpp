// The executor: what each instruction of the internal code checks and does when
// it is not skipped. All run-time type checking happens here, on the tags of the
// type stack. The checks of an instruction are made in a fixed order; the first
// that fails raises its error and the instruction does nothing more.
//
//   operands             the two stacks
//   executeInstruction   the dispatch over the opcodes
//   node fields          loads and stores through a variable or a pointer
//   NEW and DISPOSE      node placement in the tree slots, the dangling pointers
//   operators            arithmetic, comparisons, WRITE, the built-in functions

#include <charconv>

#include "engine/interpreter.h"

namespace vetlan {

namespace {

constexpr std::int32_t kMinResult = -32767;
constexpr std::int32_t kMaxResult = 32767;

// 32-bit results that are not range-checked wrap like the machine's registers.
constexpr std::int32_t wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// What a cell stores of a value of its type.
std::int32_t narrowToCell(CellType type, std::int32_t value) {
    switch (type) {
    case CellType::Int: return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    case CellType::Bool:
    case CellType::Char: return value & 0xFF;
    default: return value;
    }
}

constexpr TypeTag tagOfCell(CellType type) { return static_cast<TypeTag>(static_cast<int>(type) + 1); }

constexpr bool isLeftSelector(std::int32_t selector) { return selector == kLLinkSelector; }

constexpr unsigned char upcaseLatin(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
constexpr unsigned char dncaseLatin(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Operands

void Interpreter::popOperands(int count) {
    evalTop_ = evalTop_ > count ? evalTop_ - count : 0;
    typeTop_ = typeTop_ > count ? typeTop_ - count : 0;
}

// The stacks hold 499 values and 500 tags, more than any line of 255
// characters can push; beyond them the run stops as a program too large (9).
void Interpreter::pushTag(std::int16_t tag) {
    if (typeTop_ == kTypeStackCapacity) {
        runError(ecLargeProg);
        return;
    }
    typeStack_[static_cast<std::size_t>(++typeTop_)] = tag;
}

void Interpreter::pushValue(std::int32_t value) {
    if (evalTop_ == kEvalStackCapacity) {
        runError(ecLargeProg);
        return;
    }
    evalStack_[static_cast<std::size_t>(++evalTop_)] = value;
}

void Interpreter::setTop(TypeTag tag, std::int32_t value) {
    typeStack_[static_cast<std::size_t>(typeTop_)] = tag;
    evalStack_[static_cast<std::size_t>(evalTop_)] = value;
}

// The text WRITE and the READ echo show for a value; `digits` holds a number's.
std::string_view Interpreter::valueText(TypeTag tag, std::int32_t value, std::array<char, 12>& digits) const {
    switch (tag) {
    case tagInteger: {
        auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
        return {digits.data(), static_cast<std::size_t>(result.ptr - digits.data())};
    }
    case tagBoolean: return (value & 0xFF) != 0 ? "TRUE" : "FALSE";
    case tagChar:
        digits[0] = static_cast<char>(value & 0xFF);
        return {digits.data(), 1};
    case tagString:
        if (value < 1 || value > kStringSlotCount) return {};
        return stringSlot(value);
    default: return {};
    }
}

// NIL (44) and the DanglingNode (43) are refused wherever a node is reached.
bool Interpreter::refusePointer(NodeRef pointer) {
    if (pointer == kNilNode) {
        runError(ecPtrNil);
        return true;
    }
    if (pointer == kDanglingNode) {
        runError(ecSkipPtr);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// executeInstruction

void Interpreter::executeInstruction(const Instruction& instruction) {
    const int v = instruction.arg;  // the variable, for the opcodes that name one
    switch (instruction.op) {
    // The value half of a constant; its tag came first.
    case opPushConst: pushValue(instruction.arg); break;
    // The tag half of a constant.
    case opPushType: pushTag(instruction.arg); break;
    case opOperator: executeOperator(static_cast<OperatorCode>(instruction.arg)); break;
    // v's value with its type's tag.
    case opLoadVar: {
        if (!runtime_.hasValue(v)) {
            runError(ecNoInitial);
            break;
        }
        CellType type = store_.cellType(v);
        std::int32_t value = runtime_.value(v);
        if (type == CellType::Ptr && value == kDanglingNode) {
            runError(ecSkipPtr);
            break;
        }
        pushOperand(tagOfCell(type), value);
        break;
    }
    // v := the top value, which must have v's tag.
    case opStoreVar: {
        CellType type = store_.cellType(v);
        if (tagAt(0) != tagOfCell(type)) {
            runError(ecTypeMismatch);
            break;
        }
        runtime_.assign(v, narrowToCell(type, valueAt(0)));
        popOperands(1);
        break;
    }
    // Info, LTag or RTag of v's node.
    case opLoadInfo:
    case opLoadLTag:
    case opLoadRTag: loadNodeField(v, static_cast<Opcode>(instruction.op)); break;
    // The selected link of v's node in place of the selector.
    case opLoadVarLink: {
        if (!runtime_.hasValue(v)) {
            runError(ecNoInitial);
            break;
        }
        NodeRef pointer = runtime_.value(v);
        if (refusePointer(pointer)) break;
        if (tagAt(0) != tagInteger) {
            runError(ecNoType);
            break;
        }
        NodeFields fields = runtime_.node(pointer);
        NodeRef link = isLeftSelector(valueAt(0)) ? fields.lLink : fields.rLink;
        if (link == kDanglingNode) {
            runError(ecNoInitLink);
            break;
        }
        setTop(tagPointer, link);
        break;
    }
    // v itself, as a pointer whose node must be alive.
    case opLoadVarPtr: {
        if (!runtime_.hasValue(v)) {
            runError(ecNoInitial);
            break;
        }
        NodeRef pointer = runtime_.value(v);
        if (pointer == kNilNode) {
            runError(ecPtrNil);
            break;
        }
        if (!runtime_.node(pointer).alive) {
            runError(ecSkipPtr);
            break;
        }
        pushOperand(tagPointer, pointer);
        break;
    }
    // p s -> the selected link of p's node.
    case opFollowLink: {
        if (tagAt(0) != tagInteger) {
            runError(ecNoType);
            break;
        }
        if (tagAt(1) != tagPointer) {
            runError(ecTypeMismatch);
            break;
        }
        NodeRef pointer = valueAt(1);
        if (refusePointer(pointer)) break;
        NodeFields fields = runtime_.node(pointer);
        NodeRef link = isLeftSelector(valueAt(0)) ? fields.lLink : fields.rLink;
        if (link == kDanglingNode) {
            runError(ecSkipPtr);
            break;
        }
        popOperands(1);
        setTop(tagPointer, link);
        break;
    }
    // p -> Info, LTag or RTag of p's node, once its Info has been assigned.
    case opLoadInfoAt:
    case opLoadLTagAt:
    case opLoadRTagAt: loadFieldAt(static_cast<Opcode>(instruction.op)); break;
    // Info, LTag or RTag of v's node := the top character.
    case opStoreInfo:
    case opStoreLTag:
    case opStoreRTag: storeFieldThroughVariable(v, static_cast<Opcode>(instruction.op)); break;
    // p c -> : the field of p's node := c.
    case opStoreInfoAt:
    case opStoreLTagAt:
    case opStoreRTagAt: storeFieldAt(static_cast<Opcode>(instruction.op)); break;
    // s p2 -> : the selected link of v's node := p2.
    case opStoreVarLink: {
        if (tagAt(0) != tagPointer) {
            runError(ecTypeMismatch);
            break;
        }
        NodeRef owner = runtime_.value(v);
        if (refusePointer(owner)) break;
        if (tagAt(1) != tagInteger) {
            runError(ecNoType);
            break;
        }
        storeLink(owner, valueAt(1), valueAt(0));
        popOperands(2);
        break;
    }
    // p s p2 -> : the selected link of p's node := p2.
    case opStoreLinkAt: {
        if (tagAt(0) != tagPointer || tagAt(2) != tagPointer) {
            runError(ecTypeMismatch);
            break;
        }
        NodeRef owner = valueAt(2);
        if (refusePointer(owner)) break;
        if (tagAt(1) != tagInteger) {
            runError(ecNoType);
            break;
        }
        storeLink(owner, valueAt(1), valueAt(0));
        popOperands(3);
        break;
    }
    // PUSH(v) and POP(v): the stack makes its own checks.
    case opPush:
        if (ErrorCode error = runtime_.push(v); error != ecNoError) runError(error);
        break;
    case opPop:
        if (ErrorCode error = runtime_.pop(v); error != ecNoError) runError(error);
        break;
    // SHOW(v): the tree view from v's node.
    case opShow: runtime_.showFrom(v); break;
    // INL(v), INR(v): the element goes in even when the deque is overfull.
    case opInL:
        if (runtime_.insertLeft(v)) runError(ecDeqOver);
        break;
    case opInR:
        if (runtime_.insertRight(v)) runError(ecDeqOver);
        break;
    // n -> : OUTL(v, b), OUTR(v, b), n the index of the BOOLEAN b.
    case opOutL:
    case opOutR: {
        int errCell = valueAt(0);
        popOperands(1);
        if (errCell < 1 || errCell > VariableStore::kCellCount) break;
        if (instruction.op == opOutL)
            runtime_.takeLeft(v, errCell);
        else
            runtime_.takeRight(v, errCell);
        break;
    }
    case opNew: newNode(v); break;
    case opDispose: disposeVariable(v); break;
    case opNewAt: newChild(instruction.arg); break;
    case opDisposeAt: disposeAt(); break;
    // READ(v): the cell takes the input; the next step echoes the value.
    case opRead:
        read_.startRead(v);
        readStarted_ = true;
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Node fields

void Interpreter::loadNodeField(int v, Opcode op) {
    if (!runtime_.hasValue(v)) {
        runError(ecNoInitial);
        return;
    }
    NodeRef pointer = runtime_.value(v);
    if (refusePointer(pointer)) return;
    NodeFields fields = runtime_.node(pointer);
    unsigned char c = op == opLoadInfo ? fields.info : op == opLoadLTag ? fields.lTag : fields.rTag;
    pushOperand(tagChar, c);
}

void Interpreter::loadFieldAt(Opcode op) {
    if (tagAt(0) != tagPointer) {
        runError(ecTypeMismatch);
        return;
    }
    NodeRef pointer = valueAt(0);
    if (refusePointer(pointer)) return;
    NodeFields fields = runtime_.node(pointer);
    if (!fields.infoSet) {
        runError(ecNoInitInfo);
        return;
    }
    unsigned char c = op == opLoadInfoAt ? fields.info : op == opLoadLTagAt ? fields.lTag : fields.rTag;
    setTop(tagChar, c);
}

void Interpreter::storeNodeField(NodeRef node, Opcode op, unsigned char c) {
    switch (op) {
    case opStoreInfo:
    case opStoreInfoAt: runtime_.setInfo(node, c); break;
    case opStoreLTag:
    case opStoreLTagAt: runtime_.setLTag(node, c); break;
    default: runtime_.setRTag(node, c); break;
    }
}

// Whether v has a value in this run is not tested: its stored pointer decides.
void Interpreter::storeFieldThroughVariable(int v, Opcode op) {
    if (tagAt(0) != tagChar) {
        runError(ecTypeMismatch);
        return;
    }
    NodeRef pointer = runtime_.value(v);
    if (refusePointer(pointer)) return;
    storeNodeField(pointer, op, static_cast<unsigned char>(valueAt(0) & 0xFF));
    popOperands(1);
}

void Interpreter::storeFieldAt(Opcode op) {
    if (tagAt(0) != tagChar || tagAt(1) != tagPointer) {
        runError(ecTypeMismatch);
        return;
    }
    NodeRef pointer = valueAt(1);
    if (refusePointer(pointer)) return;
    storeNodeField(pointer, op, static_cast<unsigned char>(valueAt(0) & 0xFF));
    popOperands(2);
}

void Interpreter::storeLink(NodeRef owner, std::int32_t selector, NodeRef target) {
    ErrorCode error = isLeftSelector(selector) ? runtime_.setLLink(owner, target) : runtime_.setRLink(owner, target);
    if (error != ecNoError) runError(error);
}

// ---------------------------------------------------------------------------
// NEW and DISPOSE

// A new node in tree slot `slot`, or nil when every node is in use.
NodeRef Interpreter::placeAt(int slot) {
    NodeRef node = runtime_.allocate();
    if (node != kNilNode) runtime_.placeNewNode(node, slot);
    return node;
}

// The first free tree slot takes the new node; without one it is not shown.
NodeRef Interpreter::allocateNode() {
    for (int slot = 1; slot <= kTreeSlotCount; ++slot)
        if (!runtime_.slotOccupied(slot)) return placeAt(slot);
    return placeAt(0);
}

// A child goes into the slot under its parent when the parent is shown above
// the bottom level and that slot is free; a parent whose LLink has been
// disposed gives up its place for either child.
NodeRef Interpreter::allocateChild(NodeRef parent, std::int32_t selector) {
    NodeFields fields = runtime_.node(parent);
    if (fields.slot == 0 || fields.slot >= 32 || (fields.lLinkSet && fields.lLink == kDanglingNode))
        return allocateNode();
    int child = 2 * fields.slot + (isLeftSelector(selector) ? 0 : 1);
    if (runtime_.slotOccupied(child)) return allocateNode();
    return placeAt(child);
}

// NEW(v). With all 256 nodes in use the run stops as CREATE's does (53), and
// no node and no variable changes.
void Interpreter::newNode(int v) {
    NodeRef node = allocateNode();
    if (node == kNilNode) {
        runError(ecTooManyPtr);
        return;
    }
    runtime_.assign(v, node);
}

// NEW of the selected link of p's node; order 1: p above the selector, 0: the
// selector above p.
void Interpreter::newChild(int order) {
    int pointerDepth = order == 1 ? 0 : 1;
    int selectorDepth = 1 - pointerDepth;
    if (tagAt(pointerDepth) != tagPointer) {
        runError(ecTypeMismatch);
        return;
    }
    NodeRef parent = valueAt(pointerDepth);
    if (refusePointer(parent)) return;
    if (tagAt(selectorDepth) != tagInteger) {
        runError(ecNoType);
        return;
    }
    std::int32_t selector = valueAt(selectorDepth);
    NodeRef child = allocateChild(parent, selector);
    if (child == kNilNode) {
        runError(ecTooManyPtr);
        return;
    }
    ErrorCode error = isLeftSelector(selector) ? runtime_.setLLink(parent, child) : runtime_.setRLink(parent, child);
    if (error != ecNoError) {
        // The link kept its old node: the new one would be left in the heap
        // with no pointer to it, so it is given back.
        runtime_.dispose(child);
        runError(error);
        return;
    }
    popOperands(2);
}

// The strict checks of the Warnings switch: a node that is not live, or one
// whose assigned links still hold live nodes, is not disposed (91).
bool Interpreter::disposeRefused(NodeRef node) {
    if (!runtime_.warningsOn()) return false;
    NodeFields fields = runtime_.node(node);
    if (runtime_.indexOf(node) < 0 || (fields.lLinkSet && runtime_.indexOf(fields.lLink) >= 0) ||
        (fields.rLinkSet && runtime_.indexOf(fields.rLink) >= 0)) {
        runError(ecNoDisp);
        return true;
    }
    return false;
}

// Every pointer variable but `except` that names the node now names the
// DanglingNode. All pointer cells are looked at, wherever VAR put them.
void Interpreter::makeVariablesDangling(NodeRef node, int except) {
    for (int cell = 1; cell <= VariableStore::kCellCount; ++cell)
        if (cell != except && store_.cellType(cell) == CellType::Ptr && runtime_.hasValue(cell) &&
            runtime_.value(cell) == node)
            runtime_.assign(cell, kDanglingNode);
}

// DISPOSE(v)
void Interpreter::disposeVariable(int v) {
    if (!runtime_.hasValue(v)) {
        runError(ecNoInitial);
        return;
    }
    NodeRef node = runtime_.value(v);
    if (node == kNilNode) {
        runError(ecPtrNil);
        return;
    }
    if (!runtime_.node(node).alive) {
        runError(ecNoInitial);
        return;
    }
    if (disposeRefused(node)) return;
    makeVariablesDangling(node, v);
    runtime_.dispose(node);
    runtime_.assign(v, kDanglingNode);
}

// p -> : DISPOSE of p's node
void Interpreter::disposeAt() {
    if (tagAt(0) != tagPointer) {
        runError(ecTypeMismatch);
        return;
    }
    NodeRef node = valueAt(0);
    if (refusePointer(node)) return;
    if (disposeRefused(node)) return;
    makeVariablesDangling(node, 0);
    runtime_.dispose(node);
    popOperands(1);
}

// ---------------------------------------------------------------------------
// Operators

void Interpreter::executeOperator(OperatorCode code) {
    switch (code) {
    // The statement's code is finished.
    case ocEndOfCode: code_.pc = 0; return;
    case ocSubtract:
    case ocAdd:
    case ocMultiply:
    case ocDiv:
    case ocMod: executeArithmetic(code); return;
    case ocEqual:
    case ocNotEqual:
    case ocLess:
    case ocGreaterEqual:
    case ocGreater:
    case ocLessEqual: executeComparison(code); return;
    // WRITELN's line break.
    case ocWriteLine: output_.newLine(); return;
    case ocWrite: executeWrite(); return;
    // EMPTY: whether the value stack is empty.
    case ocEmpty: pushOperand(tagBoolean, runtime_.stackIsEmpty() ? 1 : 0); return;
    // OR, AND of two booleans.
    case ocOr:
    case ocAnd: {
        if (tagAt(0) != tagBoolean || tagAt(1) != tagBoolean) {
            runError(ecTypeMismatch);
            return;
        }
        bool right = (valueAt(0) & 0xFF) != 0;
        bool left = (valueAt(1) & 0xFF) != 0;
        popOperands(1);
        setTop(tagBoolean, (code == ocOr ? left || right : left && right) ? 1 : 0);
        return;
    }
    // CREATE: a search tree from a one-character text or a string literal.
    case ocCreate: {
        std::array<char, 12> one{};
        TypeTag tag = tagAt(0);
        if (tag != tagChar && tag != tagString) {
            runError(ecMisStr);
            return;
        }
        std::string_view text = valueText(tag, valueAt(0), one);
        popOperands(1);
        if (ErrorCode error = runtime_.createTree(text); error != ecNoError) runError(error);
        return;
    }
    case ocNegate:
    case ocNot:
    case ocChr:
    case ocOrd:
    case ocAbs:
    case ocOdd:
    case ocRandom:
    case ocSqr:
    case ocSucc:
    case ocPred:
    case ocUpcase:
    case ocDncase: break;
    default: return;  // no other code is emitted
    }

    // The unary operators check the top operand's tag and replace it.
    TypeTag wanted = code == ocNot ? tagBoolean : code == ocOrd || code == ocUpcase || code == ocDncase ? tagChar
                                                                                                       : tagInteger;
    if (tagAt(0) != wanted) {
        runError(ecTypeMismatch);
        return;
    }
    const std::int64_t n = valueAt(0);
    switch (code) {
    // Negation, ABS, SQR, SUCC and PRED are not range-checked: their results
    // keep 32 bits.
    case ocNegate: setTop(tagInteger, wrap32(-n)); break;
    case ocNot: setTop(tagBoolean, (n & 0xFF) == 0 ? 1 : 0); break;
    case ocChr: setTop(tagChar, static_cast<std::int32_t>(n & 0xFF)); break;
    case ocOrd: setTop(tagInteger, static_cast<std::int32_t>(n)); break;
    case ocAbs: setTop(tagInteger, wrap32(n < 0 ? -n : n)); break;
    case ocOdd: setTop(tagBoolean, static_cast<std::int32_t>(n & 1)); break;
    // RANDOM(n): 0 <= r < n, n taken as an unsigned 16-bit number.
    case ocRandom: setTop(tagInteger, random_.next(static_cast<std::int32_t>(n & 0xFFFF))); break;
    case ocSqr: setTop(tagInteger, wrap32(n * n)); break;
    case ocSucc: setTop(tagInteger, wrap32(n + 1)); break;
    case ocPred: setTop(tagInteger, wrap32(n - 1)); break;
    // Only the Latin letters change case.
    case ocUpcase: setTop(tagChar, upcaseLatin(static_cast<unsigned char>(n & 0xFF))); break;
    case ocDncase: setTop(tagChar, dncaseLatin(static_cast<unsigned char>(n & 0xFF))); break;
    default: break;
    }
}

// - + * DIV MOD: computed wide, then held to -32767..32767.
void Interpreter::executeArithmetic(OperatorCode code) {
    if (tagAt(0) != tagInteger || tagAt(1) != tagInteger) {
        runError(ecTypeMismatch);
        return;
    }
    const std::int64_t right = valueAt(0);
    const std::int64_t left = valueAt(1);
    std::int64_t result = 0;
    switch (code) {
    case ocSubtract: result = left - right; break;
    case ocAdd: result = left + right; break;
    case ocMultiply: result = left * right; break;
    default:
        if (right == 0) {
            runError(ecDivByZero);
            return;
        }
        // Both truncate toward zero; the remainder has the dividend's sign.
        result = code == ocDiv ? left / right : left % right;
        break;
    }
    if (result < kMinResult) {
        runError(ecTooSmall);
        return;
    }
    if (result > kMaxResult) {
        runError(ecTooBig);
        return;
    }
    popOperands(1);
    setTop(tagInteger, static_cast<std::int32_t>(result));
}

// = <> < >= > <=: two values of one type, compared as signed numbers.
void Interpreter::executeComparison(OperatorCode code) {
    TypeTag tag = tagAt(0);
    if (tag != tagAt(1) || tag < tagInteger || tag > tagPointer) {
        runError(ecTypeMismatch);
        return;
    }
    const std::int32_t right = valueAt(0);
    const std::int32_t left = valueAt(1);
    bool holds = false;
    switch (code) {
    case ocEqual: holds = left == right; break;
    case ocNotEqual: holds = left != right; break;
    case ocLess: holds = left < right; break;
    case ocGreaterEqual: holds = left >= right; break;
    case ocGreater: holds = left > right; break;
    default: holds = left <= right; break;
    }
    popOperands(1);
    setTop(tagBoolean, holds ? 1 : 0);
}

// WRITE of one value; a pointer is refused and nothing is written.
void Interpreter::executeWrite() {
    TypeTag tag = tagAt(0);
    if (tag == tagPointer) {
        runError(ecDisablePtr);
        return;
    }
    if (tag != tagInteger && tag != tagBoolean && tag != tagChar && tag != tagString) {
        runError(ecTypeMismatch);
        return;
    }
    std::array<char, 12> digits{};
    output_.write(valueText(tag, valueAt(0), digits));
    popOperands(1);
}

}  // namespace vetlan
