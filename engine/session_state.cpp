// Saving and restoring the state a run carries between lines, for the timeline.

#include "engine/interpreter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <string_view>
#include <vector>

namespace vetlan {

namespace {

void put16(std::uint8_t*& p, std::uint32_t v) {
    *p++ = static_cast<std::uint8_t>(v & 0xFF);
    *p++ = static_cast<std::uint8_t>(v >> 8 & 0xFF);
}

// Reads the packed bytes back; past the end it gives zeros and fails.
class PackedReader {
public:
    explicit PackedReader(const std::vector<std::uint8_t>& in) : in_(in) {}
    std::uint32_t u8() {
        if (at_ >= in_.size()) {
            failed_ = true;
            return 0;
        }
        return in_[at_++];
    }
    std::uint32_t u16() {
        const std::uint32_t low = u8();
        return low | u8() << 8;
    }
    bool bytes(void* out, std::size_t n) {
        if (n > in_.size() - at_) {
            failed_ = true;
            return false;
        }
        if (n > 0) std::memcpy(out, in_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool failed() const { return failed_; }

private:
    const std::vector<std::uint8_t>& in_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

constexpr std::size_t kForBytes = 2 + Interpreter::kIdentLength + 2;

}  // namespace

// The construct and control entries have no padding, so their bytes are
// copied as they stand; a FOR entry's name is not, and goes field by field.
static_assert(std::has_unique_object_representations_v<Interpreter::ConstructEntry>);
static_assert(std::has_unique_object_representations_v<Interpreter::ControlEntry>);

// Written at every line start of a recorded run, straight from the live
// entries into `out`, whose storage is kept from line to line: the tops and
// the entries up to them, the flags and the end line. forLines, which grows
// with the program and seldom changes, is packed on its own.
void Interpreter::packSession(std::vector<std::uint8_t>& out) const {
    const std::size_t constructs = static_cast<std::size_t>(constructTop_ + 1) * sizeof(ConstructEntry);
    const auto fors = static_cast<std::size_t>(forCount_);
    const std::size_t controls = static_cast<std::size_t>(controlTop_ + 1) * sizeof(ControlEntry);
    out.resize(1 + constructs + 1 + fors * kForBytes + 1 + controls + 3);
    std::uint8_t* p = out.data();
    *p++ = static_cast<std::uint8_t>(constructTop_);
    std::memcpy(p, constructStack_.data(), constructs);
    p += constructs;
    *p++ = static_cast<std::uint8_t>(forCount_);
    for (std::size_t i = 0; i < fors; ++i) {
        const ForEntry& e = forStack_[i];
        *p++ = static_cast<std::uint8_t>(e.name.size());
        for (std::size_t c = 0; c < kIdentLength; ++c) *p++ = c < e.name.size() ? static_cast<std::uint8_t>(e.name[c]) : 0;
        *p++ = static_cast<std::uint8_t>(e.direction);
        put16(p, static_cast<std::uint16_t>(e.line));
    }
    *p++ = static_cast<std::uint8_t>(controlTop_);
    std::memcpy(p, controlStack_.data(), controls);
    p += controls;
    *p++ = static_cast<std::uint8_t>((skipping_ ? 1u : 0u) | (usesSeen_ ? 2u : 0u) | (varSeen_ ? 4u : 0u) |
                                     (bodyStarted_ ? 8u : 0u) | (prevEndedAtEol_ ? 16u : 0u));
    put16(p, static_cast<std::uint16_t>(endLine_));
}

void Interpreter::packForLines(std::vector<std::uint8_t>& out) const {
    out.resize(forLines_.size() * sizeof(std::int16_t));
    if (!out.empty()) std::memcpy(out.data(), forLines_.data(), out.size());
}

bool Interpreter::forLinesPacked(const std::vector<std::uint8_t>& packed) const {
    return packed.size() == forLines_.size() * sizeof(std::int16_t) &&
           (packed.empty() || std::memcmp(packed.data(), forLines_.data(), packed.size()) == 0);
}

bool Interpreter::unpackSession(const std::vector<std::uint8_t>& in, const std::vector<std::uint8_t>& forLines,
                                SessionState& s) {
    PackedReader r(in);
    s.constructTop = static_cast<int>(r.u8());
    if (s.constructTop > kConstructCapacity) return false;
    if (!r.bytes(s.constructStack.data(), static_cast<std::size_t>(s.constructTop + 1) * sizeof(ConstructEntry)))
        return false;
    s.forCount = static_cast<int>(r.u8());
    if (s.forCount > kForCapacity) return false;
    for (int i = 0; i < s.forCount; ++i) {
        auto& e = s.forStack[static_cast<std::size_t>(i)];
        const std::size_t length = r.u8();
        char name[kIdentLength];
        for (char& c : name) c = static_cast<char>(r.u8());
        e.name.assign(std::string_view(name, length < sizeof name ? length : sizeof name));
        e.direction = static_cast<TokenCode>(r.u8());
        e.line = static_cast<std::int16_t>(r.u16());
    }
    s.controlTop = static_cast<int>(r.u8());
    if (s.controlTop > kControlCapacity) return false;
    if (!r.bytes(s.controlStack.data(), static_cast<std::size_t>(s.controlTop + 1) * sizeof(ControlEntry)))
        return false;
    const std::uint32_t flags = r.u8();
    s.skipping = flags & 1u;
    s.usesSeen = flags & 2u;
    s.varSeen = flags & 4u;
    s.bodyStarted = flags & 8u;
    s.prevEndedAtEol = flags & 16u;
    s.endLine = static_cast<std::int16_t>(r.u16());
    if (forLines.size() % sizeof(std::int16_t) != 0) return false;
    s.forLines.resize(forLines.size() / sizeof(std::int16_t));
    if (!forLines.empty()) std::memcpy(s.forLines.data(), forLines.data(), forLines.size());
    return !r.failed();
}

void Interpreter::restoreSession(const SessionState& state) {
    constructStack_ = state.constructStack;
    constructTop_ = state.constructTop;
    forStack_ = state.forStack;
    forCount_ = state.forCount;
    controlStack_ = state.controlStack;
    controlTop_ = state.controlTop;
    forLines_.assign(state.forLines.begin(), state.forLines.end());
    skipping_ = state.skipping;
    usesSeen_ = state.usesSeen;
    varSeen_ = state.varSeen;
    bodyStarted_ = state.bodyStarted;
    prevEndedAtEol_ = state.prevEndedAtEol;
    endLine_ = state.endLine;
    lineVisits_ = state.lineVisits;
    runActive_ = false;
    codeActive_ = false;
    errorFlag_ = false;
    evalTop_ = 0;
    typeTop_ = 0;
    code_.pc = 0;
    code_.codeCount = 0;
    code_.stmtStart = 0;
    token_ = tkEndOfLine;
    saveLineStart();
}

}  // namespace vetlan
