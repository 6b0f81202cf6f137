// The state dump: one JSON object that tests, teachers and tools read after a
// scripted or batch run. Texts are UTF-8.

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/text_codec.h"
#include "shell/application.h"

namespace vetlan {

namespace {

using nlohmann::json;

json editorState(const EditorWindow& editor) {
    json lines = json::array();
    for (const LineNode* n = editor.lines.head(); n; n = n->next) lines.push_back(cp866ToUtf8(n->text));
    if (editor.count() == 0) lines = json::array({""});
    return {{"fileName", cp866ToUtf8(editor.fileName)},
            {"lines", lines},
            {"cursor", {{"line", editor.currentLine()}, {"column", editor.textColumn}}},
            {"executionLine", editor.execution.executionLineNumber},
            {"modified", editor.modified},
            {"insertMode", editor.insertMode}};
}

json screenState(const ProgramScreen& screen) {
    json lines = json::array();
    for (const LineNode* n = screen.lines.head(); n; n = n->next) lines.push_back(cp866ToUtf8(n->text));
    return lines;
}

json messageState(const MessageBoxes& boxes) {
    const MessageBox* box = boxes.box();
    if (!box) return nullptr;
    std::string text = box->text;
    for (char& c : text)
        if (c == '\r') c = '\n';
    return {{"caption", cp866ToUtf8(box->title)}, {"text", cp866ToUtf8(text)}};
}

}  // namespace

void Application::writeState(const std::string& path) {
    const EditorWindow& editor = *editor_;
    json state = {
        {"editor", editorState(editor)},
        {"run", {{"runActive", runActive_}, {"codeActive", false}}},
        {"cells", json::array()},
        {"stack", json::array()},
        {"deque", {{"count", 0}, {"elements", json::array()}}},
        {"heap", {{"inUse", 0}}},
        {"tree", json::array()},
        {"screen", screenState(*screen_)},
        {"message", messageState(*boxes_)},
        {"windows",
         {{"help", false},
          {"messageBox", boxes_->messageBoxOpen()},
          {"fileNameDialog", false},
          {"fileList", false},
          {"screenFocused", screen_->screenFocused()},
          {"inputActive", false},
          {"treeNavigation", false},
          {"dequeWindow", false}}},
        {"switches",
         {{"editorMode", editor.editorMode},
          {"markCurrentLine", editor.markCurrentLine},
          {"syntaxInMarkedLines", editor.syntaxInMarkedLines},
          {"syntaxHighlight", editor.syntaxHighlight},
          {"colourMarking", editor.colourMarking},
          {"animation", animation_},
          {"warnings", true}}},
    };
    std::ofstream(path) << state.dump(2) << '\n';
}

}  // namespace vetlan
