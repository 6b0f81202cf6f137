#pragma once
// WRITE and WRITELN on the program screen.

#include <string>
#include <utility>

#include "engine/program_output.h"
#include "runtime/program_screen.h"

namespace vetlan {

class ScreenOutput final : public ProgramOutput {
public:
    explicit ScreenOutput(ProgramScreen& screen) : screen_(screen) {}
    void write(std::string_view text) override {
        screen_.write(text);
        if (logging_) appendWrite(stepLog_, text);
    }
    void newLine() override {
        screen_.newLine();
        if (logging_) stepLog_.push_back(kNewLine);
    }

    // What the program wrote since the log was last taken, so that a step of the
    // timeline can write it again: kWrite, a 2-byte length and the text, or
    // kNewLine, for each call.
    static constexpr char kWrite = 'W';
    static constexpr char kNewLine = 'N';
    void setLogging(bool on) { logging_ = on; }
    std::string takeStepLog() { return std::exchange(stepLog_, std::string()); }
    bool stepLogEmpty() const { return stepLog_.empty(); }
    static void appendWrite(std::string& log, std::string_view text) {
        const std::size_t n = text.size() < 0xFFFF ? text.size() : 0xFFFF;
        log.push_back(kWrite);
        log.push_back(static_cast<char>(n & 0xFF));
        log.push_back(static_cast<char>(n >> 8));
        log.append(text.substr(0, n));
    }
    // Writes a log on the screen again, as the program wrote it.
    void replay(std::string_view log) {
        for (std::size_t at = 0; at < log.size();) {
            if (log[at] == kNewLine) {
                screen_.newLine();
                ++at;
                continue;
            }
            if (log[at] != kWrite || at + 3 > log.size()) return;
            const std::size_t n = static_cast<std::size_t>(static_cast<std::uint8_t>(log[at + 1])) |
                                  static_cast<std::size_t>(static_cast<std::uint8_t>(log[at + 2])) << 8;
            at += 3;
            if (at + n > log.size()) return;
            screen_.write(log.substr(at, n));
            at += n;
        }
    }

private:
    ProgramScreen& screen_;
    bool logging_ = false;
    std::string stepLog_;
};

}  // namespace vetlan
