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

// The packed bytes taken from the front, a run at a time; none when fewer
// are left than asked for.
class PackedBytes {
public:
    explicit PackedBytes(const std::vector<std::uint8_t>& in) : at_(in.data()), end_(in.data() + in.size()) {}
    const std::uint8_t* take(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) return nullptr;
        const std::uint8_t* run = at_;
        at_ += n;
        return run;
    }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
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
    std::uint8_t bytes[kMaxSessionBytes];
    out.assign(bytes, bytes + packSession(bytes));
}

std::size_t Interpreter::packSession(std::uint8_t* out) const {
    static_assert(kForBytes == 4 + kIdentLength);
    const std::size_t constructs = static_cast<std::size_t>(constructTop_ + 1) * sizeof(ConstructEntry);
    const std::size_t controls = static_cast<std::size_t>(controlTop_ + 1) * sizeof(ControlEntry);
    std::uint8_t* p = out;
    *p++ = static_cast<std::uint8_t>(constructTop_);
    // The stacks are copied whole, a copy of a known size, and the fields
    // after them written over what lies past their tops: kMaxSessionBytes
    // holds every stack full.
    static_assert(sizeof constructStack_ == (kConstructCapacity + 1) * sizeof(ConstructEntry));
    std::memcpy(p, constructStack_.data(), sizeof constructStack_);
    p += constructs;
    *p++ = static_cast<std::uint8_t>(forCount_);
    for (int i = 0; i < forCount_; ++i) {
        const ForEntry& e = forStack_[static_cast<std::size_t>(i)];
        const std::size_t length = std::min(e.name.size(), kIdentLength);
        *p++ = static_cast<std::uint8_t>(e.name.size());
        std::memset(p, 0, kIdentLength);
        std::memcpy(p, e.name.view().data(), length);
        p += kIdentLength;
        *p++ = static_cast<std::uint8_t>(e.direction);
        put16(p, static_cast<std::uint16_t>(e.line));
    }
    *p++ = static_cast<std::uint8_t>(controlTop_);
    static_assert(sizeof controlStack_ == (kControlCapacity + 1) * sizeof(ControlEntry));
    std::memcpy(p, controlStack_.data(), sizeof controlStack_);
    p += controls;
    *p++ = static_cast<std::uint8_t>((skipping_ ? 1u : 0u) | (usesSeen_ ? 2u : 0u) | (varSeen_ ? 4u : 0u) |
                                     (bodyStarted_ ? 8u : 0u) | (prevEndedAtEol_ ? 16u : 0u));
    put16(p, static_cast<std::uint16_t>(endLine_));
    return static_cast<std::size_t>(p - out);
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
    PackedBytes bytes(in);
    const std::uint8_t* top = bytes.take(1);
    if (!top || *top > kConstructCapacity) return false;
    s.constructTop = *top;
    const std::size_t constructs = static_cast<std::size_t>(s.constructTop + 1) * sizeof(ConstructEntry);
    const std::uint8_t* entries = bytes.take(constructs);
    const std::uint8_t* count = bytes.take(1);
    if (!entries || !count || *count > kForCapacity) return false;
    std::memcpy(s.constructStack.data(), entries, constructs);
    s.forCount = *count;
    for (int i = 0; i < s.forCount; ++i) {
        const std::uint8_t* f = bytes.take(kForBytes);
        if (!f) return false;
        auto& e = s.forStack[static_cast<std::size_t>(i)];
        const std::size_t length = f[0] < kIdentLength ? f[0] : kIdentLength;
        e.name.assign(std::string_view(reinterpret_cast<const char*>(f + 1), length));
        e.direction = static_cast<TokenCode>(f[1 + kIdentLength]);
        e.line = static_cast<std::int16_t>(f[2 + kIdentLength] | f[3 + kIdentLength] << 8);
    }
    top = bytes.take(1);
    if (!top || *top > kControlCapacity) return false;
    s.controlTop = *top;
    const std::size_t controls = static_cast<std::size_t>(s.controlTop + 1) * sizeof(ControlEntry);
    entries = bytes.take(controls);
    const std::uint8_t* tail = bytes.take(3);
    if (!entries || !tail || forLines.size() % sizeof(std::int16_t) != 0) return false;
    std::memcpy(s.controlStack.data(), entries, controls);
    s.skipping = tail[0] & 1u;
    s.usesSeen = tail[0] & 2u;
    s.varSeen = tail[0] & 4u;
    s.bodyStarted = tail[0] & 8u;
    s.prevEndedAtEol = tail[0] & 16u;
    s.endLine = static_cast<std::int16_t>(tail[1] | tail[2] << 8);
    s.forLines.resize(forLines.size() / sizeof(std::int16_t));
    if (!forLines.empty()) std::memcpy(s.forLines.data(), forLines.data(), forLines.size());
    return true;
}

void Interpreter::restoreSession(const SessionState& state) {
    constructStack_ = state.constructStack;
    constructTop_ = state.constructTop;
    forStack_ = state.forStack;
    forCount_ = state.forCount;
    controlStack_ = state.controlStack;
    controlTop_ = state.controlTop;
    forLines_.assign(state.forLines.begin(), state.forLines.end());
    ++forLinesChanges_;
    skipping_ = state.skipping;
    usesSeen_ = state.usesSeen;
    varSeen_ = state.varSeen;
    bodyStarted_ = state.bodyStarted;
    prevEndedAtEol_ = state.prevEndedAtEol;
    endLine_ = state.endLine;
    sessionLogKnown_ = false;
    readStarted_ = true;
    lineVisits_ = state.lineVisits;
    lineVisitsClear_ = false;  // not known: the next clearing clears them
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
