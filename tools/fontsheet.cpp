// fontsheet: a picture of the two fonts at the sizes the environment uses, so that
// a person can judge the glyphs. Every code on a 16 x 16 grid (the bitmap font at
// sizes 1 and 2, the stroked font at 2, 4 and 6), sample words at each stroked
// size, and the title bar's logo mark.
//
//   fontsheet FILE.png              writes the sheet
//   fontsheet --text SIZE WORDS...  prints WORDS (UTF-8) in the stroked font at
//                                   SIZE as rows of '#' and '.', with their
//                                   measured width and height

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"

namespace {

using namespace vetlan;

// EGA colours of the sheet.
enum Colour : int { kBlack = 0, kBlue = 1, kLightGrey = 7, kDarkGrey = 8, kYellow = 14, kWhite = 15 };

constexpr int kSheetWidth = 640;

void write(GraphicsDevice& g, int font, int size, int x, int y, std::string_view text, int colour) {
    g.setTextStyle(font, size);
    g.setColor(colour);
    g.outTextXY(x, y, text);
}

void label(GraphicsDevice& g, int x, int y, std::string_view text, int colour = kYellow) {
    write(g, kDefaultFont, 1, x, y, text, colour);
}

// The grid's cell: the widest letter and the full height, and a margin.
int cellWidth(GraphicsDevice& g, int font, int size) {
    g.setTextStyle(font, size);
    return std::max(g.textWidth("Щ"_cp), 8) + 4;
}
int cellHeight(GraphicsDevice& g, int font, int size) {
    g.setTextStyle(font, size);
    return g.textHeight("Wyqjk") + 4;
}
int gridHeight(GraphicsDevice& g, int font, int size) { return 22 + 16 * cellHeight(g, font, size); }

// A 16 x 16 grid of every code, row r holding 16r ... 16r + 15, with the hex
// digits of the rows and the columns around it.
void drawGrid(GraphicsDevice& g, int x, int y, int font, int size, std::string_view title) {
    int w = cellWidth(g, font, size), h = cellHeight(g, font, size);
    label(g, x, y, title);
    y += 12;
    int gridX = x + 10, gridY = y + 10;
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (std::size_t i = 0; i < 16; ++i) {
        int offset = static_cast<int>(i);
        label(g, gridX + offset * w + (w - 8) / 2, y, kHex.substr(i, 1), kLightGrey);
        label(g, x, gridY + offset * h + (h - 8) / 2, kHex.substr(i, 1), kLightGrey);
    }
    g.setColor(kDarkGrey);
    for (int i = 0; i <= 16; ++i) {
        g.line(gridX + i * w - 1, gridY - 1, gridX + i * w - 1, gridY + 16 * h - 1);
        g.line(gridX - 1, gridY + i * h - 1, gridX + 16 * w - 1, gridY + i * h - 1);
    }
    for (int code = 0; code < 256; ++code) {
        char c = static_cast<char>(code);
        write(g, font, size, gridX + (code % 16) * w + 2, gridY + (code / 16) * h + 2, std::string_view(&c, 1),
              kWhite);
    }
}

// Texts the environment writes in the stroked font: window titles, message box
// captions and texts, cell headers and values; then pangrams.
constexpr std::string_view kSamples[] = {
    "Переменные  Экран  Редактор  Стек  Помощь  Чтение"_cp,
    "Сообщение  Предупреждение  Ошибка  Сохранить как"_cp,
    "Внимание! Новый файл.  Мало памяти.  ВКЛ ВЫКЛ  № 5, 7°"_cp,
    "I:int  A:char  L:bool  P:ptr  -32768 true false nil !!! ok:D + new"_cp,
    "The quick brown fox jumps over the lazy dog. (0123456789)"_cp,
    "Съешь же ещё этих мягких французских булок, да выпей чаю."_cp,
    "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК, ДА ВЫПЕЙ ЧАЮ."_cp,
};

int lineHeight(GraphicsDevice& g, int size) {
    g.setTextStyle(kSmallFont, size);
    return g.textHeight("Wyqjk") + 3;
}
int samplesHeight(GraphicsDevice& g, int size) {
    return 12 + lineHeight(g, size) * static_cast<int>(std::size(kSamples));
}

void drawSamples(GraphicsDevice& g, int x, int y, int size) {
    label(g, x, y, "stroked font, size " + std::to_string(size));
    y += 12;
    int step = lineHeight(g, size);
    for (std::string_view sample : kSamples) {
        write(g, kSmallFont, size, x, y, sample, kWhite);
        y += step;
    }
}

// The title bar's logo box with its mark, as the desktop draws it.
void drawLogo(GraphicsDevice& g, int x, int y) {
    g.setFillStyle(kSolidFill, kLightGrey);
    g.bar(x, y, x + 15, y + 14);
    write(g, kSmallFont, 2, x + 3, y + 5, "Kys", kBlack);
}

// Lays the sheet out; with `draw` false only measures it. Returns its height.
int layOut(GraphicsDevice& g, bool draw) {
    int y = 4;
    if (draw) {
        drawGrid(g, 4, y, kDefaultFont, 1, "bitmap font, size 1");
        drawGrid(g, 240, y, kDefaultFont, 2, "bitmap font, size 2");
    }
    y += std::max(gridHeight(g, kDefaultFont, 1), gridHeight(g, kDefaultFont, 2)) + 8;
    int left = gridHeight(g, kSmallFont, 2) + 8 + gridHeight(g, kSmallFont, 4);
    if (draw) {
        drawGrid(g, 4, y, kSmallFont, 2, "stroked font, size 2");
        drawGrid(g, 4, y + gridHeight(g, kSmallFont, 2) + 8, kSmallFont, 4, "stroked font, size 4");
        drawGrid(g, 240, y, kSmallFont, 6, "stroked font, size 6");
    }
    y += std::max(left, gridHeight(g, kSmallFont, 6)) + 8;
    for (int size : {2, 4, 6}) {
        if (draw) drawSamples(g, 4, y, size);
        y += samplesHeight(g, size) + 6;
    }
    if (draw) {
        label(g, 4, y + 4, "title bar logo (stroked font, size 2):");
        drawLogo(g, 320, y);
    }
    return y + 15 + 4;
}

int writeSheet(const std::string& path) {
    GraphicsDevice g;
    g.setVideoMode({kSheetWidth, 480, 16});
    g.registerBuiltinFont(kSmallFont);
    int height = layOut(g, false);
    g.setVideoMode({kSheetWidth, height, 16});
    g.registerBuiltinFont(kSmallFont);
    g.setFillStyle(kSolidFill, kBlue);
    g.bar(0, 0, g.getMaxX(), g.getMaxY());
    layOut(g, true);
    if (!writePng(g, path)) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int printText(int size, const std::vector<std::string>& words) {
    GraphicsDevice g;
    g.setVideoMode({kSheetWidth, 64, 16});
    g.registerBuiltinFont(kSmallFont);
    g.setTextStyle(kSmallFont, size);
    for (const std::string& word : words) {
        std::string text = utf8ToCp866(word);
        int width = g.textWidth(text), height = g.textHeight("Wyqjk");
        g.setFillStyle(kSolidFill, kBlack);
        g.bar(0, 0, g.getMaxX(), g.getMaxY());
        write(g, kSmallFont, size, 0, 0, text, kWhite);
        std::printf("%s: width %d, height %d\n", word.c_str(), width, g.textHeight(text));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) std::putchar(g.getPixel(x, y) != kBlack ? '#' : '.');
            std::putchar('\n');
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--text") {
        return printText(std::atoi(args[1].c_str()), std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: fontsheet FILE.png | fontsheet --text SIZE WORDS...\n");
        return 2;
    }
    return writeSheet(args[0]);
}
