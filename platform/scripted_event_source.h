#pragma once
// Keys, typed text and clicks read from a script instead of a person, for tests
// and --script. One command a line, "#" starts a comment:
//   key NAME...      keys as the key table names them ("Ctrl-F9", "Esc", "KP-Left")
//   type TEXT        the rest of the line typed, UTF-8
//   click X Y        a left click at screen pixel (X, Y)
//   dblclick X Y     a double click there
//   idle             let the environment take every queued event and wait
//   shot FILE.png    idle, then write a screenshot
//   state FILE.json  idle, then let the host write its state
// Keys and clicks are queued as a keyboard buffer holds them, so a running
// program's key poll sees them; a click waits until the keys before it are
// taken, and keys wait for the clicks before them, so that they arrive in the
// order written. Only idle, shot and state wait for the environment to come to
// rest.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_source.h"

namespace vetlan {

// What a script asks of the program it drives.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // False when the file could not be written whole.
    virtual bool writeState(const std::string& path) = 0;
};

class ScriptedEventSource final : public EventSource {
public:
    ScriptedEventSource(GraphicsDevice& device, Presenter* presenter);

    // Reads a whole script; on a line that cannot be read returns false with
    // `error` naming its line number.
    bool load(std::string_view text, std::string& error);
    bool loadFile(const std::string& path, std::string& error);
    void setHost(ScriptHost* host) { host_ = host; }

    void waitForInput() override;
    bool waitForKey() override;
    // A window a script drives shows a run's frames as a person's would.
    void pump() override;
    void pumpAtRest() override { waitForInput(); }
    bool ended() const override;

    // The screenshot or state file that could not be written, for the host to
    // report; the script ends there, as its later steps may need that file.
    const std::vector<std::string>& failures() const { return failures_; }

protected:
    void pointerVisibilityChanged(bool) override {}

private:
    enum class Op { keys, type, click, doubleClick, idle, shot, state };
    struct Command {
        Op op;
        int line;                          // 1-based, for messages
        std::vector<std::uint16_t> codes;  // key codes (keys, type)
        std::vector<bool> alts;            // Alt held, per key
        int x = 0, y = 0;                  // click position
        std::string path;                  // shot, state
    };

    bool parseLine(std::string_view text, int line, std::string& error);
    // Queues input or performs a waiting command; false when a waiting command
    // must wait until the queues are empty. While a key is awaited the mouse
    // events still queued are not the environment's to take, so then only the
    // keys must be gone.
    bool perform(const Command& c, bool awaitingKey);
    // Performs commands until a key (keyOnly) or any event is queued, or the
    // script is over.
    void waitFor(bool keyOnly);
    bool queuesEmpty() const { return keys_.empty() && mouseEvents_.empty(); }
    void fail(const std::string& path);

    GraphicsDevice& device_;
    Presenter* presenter_;
    ScriptHost* host_ = nullptr;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::vector<std::string> failures_;
};

}  // namespace vetlan
