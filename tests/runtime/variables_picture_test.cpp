// The variables window with a CREATE tree, values in every kind of cell and the
// four pointer markers, written out as a picture to look at, and checked at the
// places that matter.

#include "platform/png_writer.h"
#include "store_fixture.h"

namespace vetlan {
namespace {

class VariablesPicture : public StoreFixture {};

TEST_F(VariablesPicture, CreateTreeWithCellsAndMarkers) {
    declareStandard();
    cell(1).assign(CellValue::ofInt(-25536));
    cell(4).assign(CellValue::ofChar('x'));
    cell(6).assign(CellValue::ofBool(true));
    ASSERT_EQ(heap().createTree("MFTCHPWADKNRUY"), ecNoError);
    Node* root = R().value.node;
    copyPointer(P(), R());
    Q().assign(CellValue::ofPtr(root->rLink));          // F, slot 3
    S().assign(CellValue::ofPtr(root->rLink->lLink));   // H, slot 6
    Node* n = root->lLink->rLink->rLink;  // N, slot 11: its parent P keeps a stub
    ASSERT_EQ(n->info, 'N');
    store->disposeNode(n);
    ASSERT_TRUE(writePng(device, "variables_picture.png"));
    ASSERT_TRUE(writeZoom(0, 40, 320, 135, 4, "variables_picture_left.png"));
    ASSERT_TRUE(writeZoom(320, 40, 320, 135, 4, "variables_picture_right.png"));

    EXPECT_EQ(slotInfos(), "MTFWPHCYUR.K.DA");
    const Rect p = view().slot(5).bounds;
    EXPECT_EQ(countPixels(p.x + 13, p.y + 6, p.x + 29, p.y + 6, 0), 17) << "the stub toward N";
    EXPECT_EQ(pixel(p.x + 30, p.y + 6), 7);
    EXPECT_EQ(P().valueText(), "ok:M");
    EXPECT_EQ(S().valueText(), "ok:H");
}

}  // namespace
}  // namespace vetlan
