#pragma once
// A runtime store on a headless 640x480 screen, inside a stand-in for the
// variables window, with the standard declarations at hand.

#include <memory>
#include <string>

#include "../gfx/window_fixture.h"
#include "gfx/panel.h"
#include "gfx/screen_layout.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"
#include "runtime/runtime_store.h"

namespace vetlan {

class StoreFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_FALSE(computeLayout(device, setup, layout));
        makeWindows();
        store = std::make_unique<RuntimeStore>(context, *window, layout.stack);
    }

    // The windows the store is laid out in, drawn before it; a plain panel for
    // the variables window unless a test needs the real one.
    virtual void makeWindows() {
        window = std::make_unique<Panel>(context, true, false, 1, layout.variables, "Переменные"_cp,
                                         std::string{7, 15, 8, 0});
        window->raisedFrame = true;
        window->windowStyle = false;
        window->draw();
    }

    // I, J, K INTEGER; A, B CHAR; L, O BOOLEAN; P, Q, R, S PTR in cells 1..11.
    void declareStandard() {
        const char* names[] = {"I", "J", "K", "A", "B", "L", "O", "P", "Q", "R", "S"};
        const CellType types[] = {CellType::Int,  CellType::Int,  CellType::Int, CellType::Char,
                                  CellType::Char, CellType::Bool, CellType::Bool, CellType::Ptr,
                                  CellType::Ptr,  CellType::Ptr,  CellType::Ptr};
        for (int i = 0; i < 11; ++i) store->variables.declare(names[i], types[i]);
    }
    VariableCell& cell(int i) { return store->variables.cell(i); }
    VariableCell& P() { return cell(8); }
    VariableCell& Q() { return cell(9); }
    VariableCell& R() { return cell(10); }
    VariableCell& S() { return cell(11); }
    NodeHeap& heap() { return store->heap; }
    TreeView& view() { return store->treeView; }

    // NEW(v).
    Node* newInto(VariableCell& v) {
        Node* n = store->allocateNode();
        v.assign(CellValue::ofPtr(n));
        return n;
    }
    // NEW(owner^.LLINK) or NEW(owner^.RLINK).
    Node* newChild(Node& owner, LinkSide side) {
        Node* n = store->allocateChild(owner, side);
        EXPECT_EQ(heap().setLink(owner, side, n), ecNoError);
        return n;
    }
    // v := w for pointers.
    void copyPointer(VariableCell& v, const VariableCell& w) { v.assign(w.value); }
    int inUse() { return NodeHeap::kNodeCount - heap().freeCount(); }
    // The Info characters of the occupied slots, "." for an empty slot, up to the
    // last occupied one.
    std::string slotInfos() {
        std::string out;
        for (int s = 1; s <= TreeView::kSlotCount; ++s) {
            const TreeSlot& t = view().slot(s);
            out += t.occupied && t.node ? (t.node->infoSet ? t.node->info : '?') : '.';
        }
        return out.erase(out.find_last_not_of('.') + 1);
    }
    // A part of the screen, enlarged, for a person to look at.
    bool writeZoom(int x0, int y0, int width, int height, int scale, const std::string& path) {
        GraphicsDevice zoom;
        if (!zoom.setVideoMode({width * scale, height * scale, 16})) return false;
        for (int y = 0; y < height * scale; ++y)
            for (int x = 0; x < width * scale; ++x) zoom.putPixel(x, y, pixel(x0 + x / scale, y0 + y / scale));
        return writePng(zoom, path);
    }
    int countPixels(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += pixel(x, y) == colour;
        return n;
    }

    WindowLayout layout;
    std::unique_ptr<Panel> window;
    std::unique_ptr<RuntimeStore> store;
};

}  // namespace vetlan
