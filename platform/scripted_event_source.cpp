/*
 * Turns a script into queued key and mouse events, and replays it at the pace at which the
 * environment takes them. Loading parses the text into commands_; after that waitFor moves next_
 * forward, calling perform until a command refuses because earlier input is still queued. The
 * refused command stays at next_ and is tried again at a later wait. Screenshots and state files
 * are written from inside that loop, and a failed write ends the script.
 */
#include "platform/scripted_event_source.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/graphics_device.h"
#include "platform/key_table.h"
#include "platform/png_writer.h"
#include "platform/presenter.h"
#include "platform/termination_signals.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

// Returns a view into the caller's text, not a copy, so the result must not outlive that text; the
// same holds for words.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = trimmed(s)).empty()) {
        std::size_t end = s.find_first_of(" \t");
        out.push_back(s.substr(0, end));
        if (end == std::string_view::npos) break;
        s.remove_prefix(end);
    }
    return out;
}

// The whole word must be a number: from_chars stops after 12 in "12px", and the end check then
// rejects it.
bool toInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

}  // namespace

ScriptedEventSource::ScriptedEventSource(GraphicsDevice& device, Presenter* presenter)
    : device_(device), presenter_(presenter) {}

bool ScriptedEventSource::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return load(text.str(), error);
}

bool ScriptedEventSource::load(std::string_view text, std::string& error) {
    commands_.clear();
    next_ = 0;
    int line = 0;
    while (!text.empty()) {
        ++line;
        std::size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!parseLine(one, line, error)) return false;
    }
    return true;
}

bool ScriptedEventSource::parseLine(std::string_view text, int line, std::string& error) {
    // Only the line end is cut from text, because type reads its argument from there and blanks at
    // the end of it count.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string_view body = trimmed(text);
    if (body.empty() || body.front() == '#') return true;
    std::size_t split = body.find_first_of(" \t");
    std::string_view verb = body.substr(0, split);
    std::string_view rest = split == std::string_view::npos ? std::string_view{} : body.substr(split + 1);
    auto fail = [&](const std::string& why) {
        error = "script line " + std::to_string(line) + ": " + why;
        return false;
    };

    // The command starts as idle, so the idle branch below only checks for extra words.
    Command c{Op::idle, line, {}, {}, 0, 0, {}};
    if (verb == "key") {
        c.op = Op::keys;
        for (std::string_view name : words(rest)) {
            PhysicalKey key;
            KeyModifiers mods;
            // Zero stands both for a name that cannot be read and for a combination without a key
            // code.
            std::uint16_t code = parseKeyName(name, key, mods) ? biosKeyCode(key, mods) : 0;
            if (code == 0) return fail("unknown key \"" + std::string(name) + "\"");
            c.codes.push_back(code);
            c.alts.push_back(mods.alt);
        }
        if (c.codes.empty()) return fail("key needs a key name");
    } else if (verb == "type") {
        c.op = Op::type;
        // The text starts after the one blank that ends the verb.
        std::string_view typed = split == std::string_view::npos ? std::string_view{} : text.substr(text.find(verb) + verb.size() + 1);
        for (char ch : utf8ToCp866(typed)) {
            auto character = static_cast<std::uint8_t>(ch);
            // Scan code 0x1E with the character 0x61 gives 0x1E61; a character that no key types
            // keeps 0 in the high byte.
            c.codes.push_back(static_cast<std::uint16_t>(scanCodeForCharacter(character) << 8 | character));
            c.alts.push_back(false);
        }
    } else if (verb == "click" || verb == "dblclick") {
        c.op = verb == "click" ? Op::click : Op::doubleClick;
        auto w = words(rest);
        if (w.size() != 2 || !toInt(w[0], c.x) || !toInt(w[1], c.y)) return fail(std::string(verb) + " needs X and Y");
    } else if (verb == "idle") {
        if (!trimmed(rest).empty()) return fail("idle takes nothing");
    } else if (verb == "shot" || verb == "state") {
        c.op = verb == "shot" ? Op::shot : Op::state;
        c.path = std::string(trimmed(rest));
        if (c.path.empty()) return fail(std::string(verb) + " needs a file name");
    } else {
        return fail("unknown command \"" + std::string(verb) + "\"");
    }
    commands_.push_back(std::move(c));
    return true;
}

bool ScriptedEventSource::perform(const Command& c, bool awaitingKey) {
    switch (c.op) {
        case Op::keys:
        case Op::type:
            // Input reaches the environment in the order written: keys after a
            // click wait for it to be taken, unless only keys are being read.
            if (!awaitingKey && !mouseEvents_.empty()) return false;
            for (std::size_t i = 0; i < c.codes.size(); ++i) pushKey(c.codes[i], c.alts[i]);
            return true;
        case Op::click:
            // Only keys hold a click back, so clicks written in a row are queued together.
            if (!keys_.empty()) return false;
            pushMouse(evMouseMove, 0, false, c.x, c.y);
            pushMouse(evMouseDown, kLeftButton, false, c.x, c.y);
            pushMouse(evMouseUp, 0, false, c.x, c.y);
            return true;
        case Op::doubleClick:
            if (!keys_.empty()) return false;
            pushMouse(evMouseMove, 0, false, c.x, c.y);
            pushMouse(evMouseDown, kLeftButton, false, c.x, c.y);
            pushMouse(evMouseUp, 0, false, c.x, c.y);
            pushMouse(evMouseDown, kLeftButton, false, c.x, c.y);
            // Apart from the single move at the start, the true here is what tells this from two
            // click commands.
            pushMouse(evMouseUp, 0, true, c.x, c.y);
            return true;
        case Op::idle:
        case Op::shot:
        case Op::state:
            if (awaitingKey ? !keys_.empty() : !queuesEmpty()) return false;
            if (c.op == Op::shot && !writePng(device_, c.path)) fail(c.path);
            // Without a host the command counts as done and writes nothing.
            if (c.op == Op::state && host_ && !host_->writeState(c.path)) fail(c.path);
            // True is returned after fail as well. fail has set next_ to the end and waitFor still
            // adds one, so with 5 commands next_ becomes 6; tests on it must use < or >=, not
            // equality.
            return true;
    }
    return true;
}

void ScriptedEventSource::fail(const std::string& path) {
    failures_.push_back("cannot write " + path);
    next_ = commands_.size();
    keys_.clear();
    mouseEvents_.clear();
}

void ScriptedEventSource::pump() {
    if (presenter_) presenter_->presentIfDue(device_);
}

void ScriptedEventSource::waitForInput() { waitFor(false); }

// False means that no key is coming: the script has run out or a termination signal is pending.
bool ScriptedEventSource::waitForKey() {
    waitFor(true);
    return !keys_.empty();
}

void ScriptedEventSource::waitFor(bool keyOnly) {
    if (presenter_) presenter_->present(device_);
    // A refusal by perform implies a queue that also ends this loop, so it cannot spin. For "key
    // Esc", "click 5 5", "shot a.png", the first wait queues Esc, the next, once Esc is taken, the
    // click, and the one after the click is taken writes the picture.
    while ((keyOnly ? keys_.empty() : queuesEmpty()) && next_ < commands_.size() && !TerminationSignals::pending()) {
        // Queue input up to the next command that waits for rest; that one runs
        // once the environment has taken everything and asks for more.
        while (next_ < commands_.size() && perform(commands_[next_], keyOnly)) ++next_;
    }
}

bool ScriptedEventSource::ended() const {
    // Input still queued keeps the script alive until it is taken, while a pending signal ends it
    // at once.
    return (next_ >= commands_.size() && queuesEmpty()) || TerminationSignals::pending() != 0;
}

}  // namespace vetlan
