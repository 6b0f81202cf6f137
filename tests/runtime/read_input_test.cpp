/*
 * Checks how READ takes a value from the keyboard: the cell being read gets the keys, its type
 * decides which text is valid, and the result is either stored with an echo or refused with an
 * error. startRead shows the prompt and hands the input to the cell; Enter or acceptInput tries
 * the text, while Escape, Reset or Quit ends the read with nothing stored. A refused text keeps
 * the read active, and the prompt comes back once the error box is closed. The table test calls
 * acceptInput directly; the tests that type go through the cell's event handling.
 */
#include "runtime/read_input.h"

#include "gfx/command.h"
#include "views_fixture.h"

namespace vetlan {
namespace {

class ReadInputTest : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        // The tests address cells by number and so depend on the declared order: 1 is an INTEGER,
        // 4 a CHAR and 6 a BOOLEAN.
        declareStandard();
    }
    // Keys typed into the cell being read, as the dispatcher routes them.
    void type(VariableCell& c, std::string_view text) {
        for (char ch : text) key(c, cmTypeChar, ch);
    }
    // Returns the event as the cell left it, since handling can turn it into another one: a
    // refused Enter comes back as an evMessage.
    Event key(VariableCell& c, std::uint16_t code, char ch = 0) {
        Event e = command(code, ch);
        c.handleEvent(e);
        return e;
    }
    // Looks at the pending event, not at one returned by key. The kind is compared too, so a
    // command with the same number does not count as an error.
    bool posted(ErrorCode code) const {
        return events.currentEvent.kind == evMessage && events.currentEvent.code == code;
    }
    // The dispatcher's part: show the posted message, then close it with Enter.
    void showAndClosePostedMessage() {
        // The code is read from the pending event, so this must come before the event is cleared.
        boxes->showErrorMessage(events.currentEvent.code, "message", true, true);
        events.clearEvent(events.currentEvent);
        Event enter = command(cmEnter);
        boxes->handleEvent(enter);
    }
};

// One row of the table. A refused row carries 0 and an empty echo, which the test does not look
// at. The value is the stored scalar whatever the type: TRUE gives 1, and the character \xE4 must
// come out as 228, not as a negative number.
struct InputCase {
    CellType type;
    const char* text;
    ErrorCode code;
    std::int32_t value;  // when accepted
    const char* echo;    // when accepted
};

// Every form each type accepts or refuses. Blanks around an integer are allowed,
// a sign only directly before the digits; nothing else is a number.
const InputCase kInputCases[] = {
    {CellType::Int, "", ecNoInput, 0, ""},
    {CellType::Int, "0", ecNoError, 0, " 0 "},
    {CellType::Int, "123", ecNoError, 123, " 123 "},
    {CellType::Int, "-5", ecNoError, -5, " -5 "},
    {CellType::Int, "+7", ecNoError, 7, " 7 "},
    {CellType::Int, "  42  ", ecNoError, 42, " 42 "},
    {CellType::Int, " -0", ecNoError, 0, " 0 "},
    {CellType::Int, "0032766", ecNoError, 32766, " 32766 "},
    {CellType::Int, "32766", ecNoError, 32766, " 32766 "},
    {CellType::Int, "-32766", ecNoError, -32766, " -32766 "},
    {CellType::Int, "32767", ecLargeNumber, 0, ""},
    {CellType::Int, "-32767", ecLargeNumber, 0, ""},
    {CellType::Int, "-32768", ecLargeNumber, 0, ""},
    {CellType::Int, "99999999999999999999", ecLargeNumber, 0, ""},
    {CellType::Int, " ", ecNoDigit, 0, ""},
    {CellType::Int, "+", ecNoDigit, 0, ""},
    {CellType::Int, "-", ecNoDigit, 0, ""},
    {CellType::Int, "--5", ecNoDigit, 0, ""},
    {CellType::Int, "+-5", ecNoDigit, 0, ""},
    {CellType::Int, "- 5", ecNoDigit, 0, ""},
    {CellType::Int, "5-", ecNoDigit, 0, ""},
    {CellType::Int, "1 2", ecNoDigit, 0, ""},
    {CellType::Int, "12a", ecNoDigit, 0, ""},
    {CellType::Int, "$10", ecNoDigit, 0, ""},
    {CellType::Int, "0x10", ecNoDigit, 0, ""},
    {CellType::Int, "1e3", ecNoDigit, 0, ""},
    {CellType::Int, "1.0", ecNoDigit, 0, ""},
    {CellType::Int, "A", ecNoDigit, 0, ""},
    {CellType::Char, "", ecNoInput, 0, ""},
    {CellType::Char, "A", ecNoError, 'A', " A "},
    {CellType::Char, "7", ecNoError, '7', " 7 "},
    {CellType::Char, " ", ecNoError, ' ', "   "},
    {CellType::Char, "\xE4", ecNoError, 0xE4, " \xE4 "},  // a Cyrillic letter in code page 866
    {CellType::Char, "AB", ecLongChar, 0, ""},
    {CellType::Char, "A ", ecLongChar, 0, ""},
    {CellType::Bool, "", ecNoInput, 0, ""},
    {CellType::Bool, "TRUE", ecNoError, 1, " TRUE "},
    {CellType::Bool, "true", ecNoError, 1, " TRUE "},
    {CellType::Bool, "tRuE", ecNoError, 1, " TRUE "},
    {CellType::Bool, "FALSE", ecNoError, 0, " FALSE "},
    {CellType::Bool, "False", ecNoError, 0, " FALSE "},
    {CellType::Bool, "T", ecNoBool, 0, ""},
    {CellType::Bool, "1", ecNoBool, 0, ""},
    {CellType::Bool, "YES", ecNoBool, 0, ""},
    {CellType::Bool, " TRUE", ecNoBool, 0, ""},
    {CellType::Bool, "TRUE ", ecNoBool, 0, ""},
    {CellType::Bool, "TRUEX", ecNoBool, 0, ""},
};

// Picks a declared cell of the wanted type. The default, cell 8, is the first pointer, and no row
// of the table asks for it.
int cellOfType(CellType type) {
    switch (type) {
        case CellType::Int: return 1;   // I
        case CellType::Char: return 4;  // A
        case CellType::Bool: return 6;  // L
        default: return 8;
    }
}

// Rows of one type share a cell, so each pass first forgets the old value and clears the old
// message. For example, 32766 is stored and echoed with a blank on either side, while 32767 posts
// ecLargeNumber and leaves the cell without a value.
TEST_F(ReadInputTest, EveryFormOfEachTypeIsAcceptedOrRefusedWithItsCode) {
    for (const InputCase& c : kInputCases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " text \"" << c.text << "\"");
        const int index = cellOfType(c.type);
        VariableCell& v = cell(index);
        v.forget();
        events.clearEvent(events.currentEvent);
        readInput->startRead(index);
        // The text goes in after startRead, because starting a read empties the cell's text.
        v.lines.setLine(c.text);
        readInput->acceptInput();
        if (c.code != ecNoError) {
            EXPECT_TRUE(posted(c.code)) << "posted " << events.currentEvent.code;
            EXPECT_TRUE(readInput->inputActive());
            EXPECT_EQ(v.currentText(), c.text);
            EXPECT_FALSE(v.hasValue);
            EXPECT_FALSE(readInput->echoPending());
            // A refusal leaves the read open, so it is cancelled before the next row starts
            // another.
            readInput->cancelRead();
            continue;
        }
        EXPECT_EQ(events.currentEvent.kind, evNothing);
        EXPECT_FALSE(readInput->inputActive());
        ASSERT_TRUE(v.hasValue);
        EXPECT_EQ(v.value.scalar, c.value);
        EXPECT_EQ(readInput->takeEcho(), std::optional<std::string>(c.echo));
        // An echo can be taken once; a second call finds nothing, so the same input cannot be
        // printed twice.
        EXPECT_EQ(readInput->takeEcho(), std::nullopt);
    }
}

TEST_F(ReadInputTest, StartReadGivesTheCellTheInputUnderThePrompt) {
    // The cell holds 5 beforehand, so the empty text checked below shows that startRead cleared
    // it.
    cell(1).assign(CellValue::ofInt(5));
    readInput->startRead(1);
    EXPECT_TRUE(readInput->inputActive());
    EXPECT_TRUE(readInput->readPromptShown());
    EXPECT_EQ(readInput->readVariable(), 1);
    ASSERT_NE(boxes->box(), nullptr);
    EXPECT_EQ(boxes->box()->title, "READ");
    EXPECT_FALSE(boxes->messageBoxOpen()) << "the cell, not the prompt, takes the keys";
    EXPECT_EQ(cell(1).currentText(), "");
    EXPECT_TRUE(cell(1).cursorVisible);
    // Colour 7 equals colour 9 while the cell is being read and colour 1 after the read has ended,
    // as the next test checks.
    EXPECT_EQ(cell(1).colour(7), cell(1).colour(9));
    EXPECT_EQ(cell(1).colour(8), 14) << "READ input is written in yellow";
}

TEST_F(ReadInputTest, TypedValueIsStoredAndEchoed) {
    readInput->startRead(6);
    type(cell(6), "fAlSe");
    key(cell(6), cmEnter);
    EXPECT_FALSE(readInput->inputActive());
    // The case typed does not matter: the cell shows the boolean in small letters and the echo has
    // it in capitals.
    EXPECT_EQ(cell(6).valueText(), "false");
    EXPECT_EQ(readInput->takeEcho(), " FALSE ");
    EXPECT_EQ(boxes->box(), nullptr) << "the prompt is gone";
    EXPECT_FALSE(cell(6).cursorVisible);
    EXPECT_EQ(cell(6).colour(7), cell(6).colour(1));
    EXPECT_EQ(cell(6).colour(8), cell(6).colour(5));
    // Another box closing now brings no prompt back.
    boxes->showWarning(false, "x");
    Event esc = command(cmEscape);
    boxes->handleEvent(esc);
    EXPECT_EQ(boxes->box(), nullptr);
}

TEST_F(ReadInputTest, RefusedInputPromptsAgainAndCanBeCorrected) {
    readInput->startRead(4);
    // Copied now, because this box is gone before the returned prompt is compared with it.
    const Rect prompt = boxes->box()->bounds;
    type(cell(4), "AB");
    const Event e = key(cell(4), cmEnter);
    EXPECT_EQ(e.kind, evMessage) << "the error comes back to the dispatcher in place of Enter";
    EXPECT_EQ(e.code, ecLongChar);
    EXPECT_EQ(boxes->box(), nullptr) << "the prompt made room for the error box";
    EXPECT_TRUE(readInput->inputActive());
    EXPECT_FALSE(cell(4).cursorVisible);

    showAndClosePostedMessage();
    ASSERT_NE(boxes->box(), nullptr);
    EXPECT_EQ(boxes->box()->title, "READ");
    EXPECT_EQ(boxes->box()->bounds, prompt);
    EXPECT_FALSE(boxes->messageBoxOpen());
    EXPECT_TRUE(cell(4).cursorVisible);
    EXPECT_EQ(cell(4).currentText(), "AB") << "the text stays for the student to correct";

    // Removes the B, which leaves one character, a valid CHAR. It also shows that keys reach the
    // cell again after the error box has closed.
    key(cell(4), cmBackspace);
    key(cell(4), cmEnter);
    EXPECT_FALSE(readInput->inputActive());
    EXPECT_EQ(cell(4).valueText(), "A");
    EXPECT_EQ(readInput->takeEcho(), " A ");
    EXPECT_EQ(boxes->box(), nullptr);
}

TEST_F(ReadInputTest, EscEndsReadWithoutStoringAndAsksTheRunToStop) {
    for (std::uint16_t cancel : {cmEscape, cmReset, cmQuit}) {
        // A request left over from the previous key would satisfy the check below, so the flag is
        // cleared for each key.
        readInput->clearStopRequested();
        cell(1).assign(CellValue::ofInt(7));
        readInput->startRead(1);
        type(cell(1), "9");
        key(cell(1), cancel);
        EXPECT_TRUE(readInput->stopRequested());
        EXPECT_FALSE(readInput->inputActive());
        EXPECT_FALSE(readInput->readPromptShown());
        // The typed 9 is dropped and the 7 from before the read shows again, although startRead
        // had emptied the text.
        EXPECT_EQ(cell(1).valueText(), "7");
        EXPECT_EQ(readInput->takeEcho(), std::nullopt);
        EXPECT_EQ(boxes->box(), nullptr);
        EXPECT_FALSE(cell(1).cursorVisible);
    }
}

// A cancel after a refused value also takes the prompt away for good.
TEST_F(ReadInputTest, CancelAfterAnErrorLeavesNoPromptBehind) {
    readInput->startRead(1);
    type(cell(1), "x");
    key(cell(1), cmEnter);
    // The error box is closed first, so that the cancel meets a prompt that has already come back
    // once.
    showAndClosePostedMessage();
    key(cell(1), cmEscape);
    EXPECT_EQ(boxes->box(), nullptr);
    // Opening and closing an unrelated box is the probe: a prompt still waiting to return would
    // appear when this one closes.
    boxes->showWarning(false, "x");
    Event esc = command(cmEscape);
    boxes->handleEvent(esc);
    EXPECT_EQ(boxes->box(), nullptr);
}

TEST_F(ReadInputTest, ReadingLeavesNoCursorTraceInTheCell) {
    const std::vector<std::uint8_t> before = snapshot();
    // The first read ends with Enter and the second with Escape, so both ways out are held against
    // the picture taken before.
    readInput->startRead(1);
    type(cell(1), "12");
    key(cell(1), cmEnter);
    readInput->startRead(1);
    key(cell(1), cmEscape);
    // The accepted 12 outlives the cancelled read and would still be drawn, so it is removed
    // before the comparison.
    cell(1).forget();
    // Only the value area was used: back to empty, it is as before.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReadInputTest, HelpKeyOpensTheReadTopic) {
    readInput->startRead(1);
    key(cell(1), cmContextHelp);
    ASSERT_EQ(host.helpRequests.size(), 1u);
    EXPECT_EQ(host.helpRequests[0], HelpRequest::readInput);
    // Asking for help does not end the read; the cell can still be filled in afterwards.
    EXPECT_TRUE(readInput->inputActive());
}

}  // namespace
}  // namespace vetlan
