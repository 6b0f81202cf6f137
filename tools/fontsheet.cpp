// fontsheet: a picture of the two fonts at the sizes the environment uses, so that
// a person can judge the glyphs. Every code on a 16 x 16 grid (the bitmap font at
// sizes 1 and 2, the stroked font at 2, 4 and 6), then sample words at each
// stroked size.
//
//   fontsheet [--zoom=N] FILE.png      writes the sheet
//   fontsheet --text SIZE WORDS...     prints WORDS (UTF-8) in the stroked font at
//                                      SIZE as rows of '#' and '.', with the
//                                      measured width and height

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/text_codec.h"

namespace {

using vetlan::Font;
using vetlan::GlyphPainter;
using vetlan::operator""_cp;

// The standard EGA colours the sheet is drawn in.
enum Colour : std::uint8_t { kBlack = 0, kBlue = 1, kDarkGrey = 8, kLightGrey = 7, kYellow = 14, kWhite = 15 };
constexpr std::array<std::array<std::uint8_t, 3>, 16> kEgaColours = {{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255}, {255, 85, 85}, {255, 85, 255}, {255, 255, 85},
    {255, 255, 255},
}};

// An indexed picture, and a painter that draws on it in one colour, the way the
// graphics device draws text: clipped pixels, lines with both ends.
class Canvas {
public:
    Canvas(int width, int height, std::uint8_t background)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), background) {}
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    void plot(int x, int y, std::uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
    }
    void fill(int x, int y, int w, int h, std::uint8_t colour) {
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column) plot(column, row, colour);
    }
    void line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
        int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int err = (dx > dy ? dx : -dy) / 2;
        for (int x = x1, y = y1;;) {
            plot(x, y, colour);
            if (x == x2 && y == y2) break;
            int e = err;
            if (e > -dx) { err -= dy; x += sx; }
            if (e < dy) { err += dx; y += sy; }
        }
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

class CanvasPainter final : public GlyphPainter {
public:
    CanvasPainter(Canvas& canvas, std::uint8_t colour) : canvas_(canvas), colour_(colour) {}
    void fillBlock(int x, int y, int w, int h) override { canvas_.fill(x, y, w, h, colour_); }
    void strokeLine(int x1, int y1, int x2, int y2) override { canvas_.line(x1, y1, x2, y2, colour_); }

private:
    Canvas& canvas_;
    std::uint8_t colour_;
};

void write(Canvas& canvas, const Font& font, int size, int x, int y, std::string_view text, std::uint8_t colour) {
    CanvasPainter painter(canvas, colour);
    font.drawText(painter, x, y, text, size);
}

void label(Canvas& canvas, int x, int y, std::string_view text, std::uint8_t colour = kYellow) {
    write(canvas, vetlan::bitmapFont(), 1, x, y, text, colour);
}

// A 16 x 16 grid of every code, row r holding 16r ... 16r + 15, with the hex
// digits of the row and the column around it. Returns the grid's height.
int drawGrid(Canvas& canvas, int x, int y, const Font& font, int size, std::string_view title) {
    int cellWidth = std::max(font.textWidth("\x99", size), 8) + 4;  // Щ, the widest letter
    int cellHeight = font.textHeight("Wyqjk", size) + 4;
    label(canvas, x, y, title);
    y += 12;
    int gridX = x + 10, gridY = y + 10;
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        label(canvas, gridX + i * cellWidth + (cellWidth - 8) / 2, y, kHex.substr(static_cast<std::size_t>(i), 1),
              kLightGrey);
        label(canvas, x, gridY + i * cellHeight + (cellHeight - 8) / 2, kHex.substr(static_cast<std::size_t>(i), 1),
              kLightGrey);
    }
    for (int i = 0; i <= 16; ++i) {
        canvas.line(gridX + i * cellWidth - 1, gridY - 1, gridX + i * cellWidth - 1, gridY + 16 * cellHeight - 1,
                    kDarkGrey);
        canvas.line(gridX - 1, gridY + i * cellHeight - 1, gridX + 16 * cellWidth - 1, gridY + i * cellHeight - 1,
                    kDarkGrey);
    }
    for (int code = 0; code < 256; ++code) {
        char c = static_cast<char>(code);
        write(canvas, font, size, gridX + (code % 16) * cellWidth + 2, gridY + (code / 16) * cellHeight + 2,
              std::string_view(&c, 1), kWhite);
    }
    return 22 + 16 * cellHeight;
}

// Words the environment writes in the stroked font: window titles, message box
// captions and texts, cell headers and values.
constexpr std::string_view kSamples[] = {
    "Переменные  Экран  Редактор  Стек  Помощь"_cp,
    "Сообщение  Предупреждение  Ошибка  Чтение"_cp,
    "Внимание! Новый файл.  Мало памяти."_cp,
    "Сохранить как  ВКЛ ВЫКЛ  № 5, 7°"_cp,
    "I:int  A:char  L:bool  P:ptr  -32768 true false nil !!! ok:D +new"_cp,
    "The quick brown fox jumps over the lazy dog. Kys (0123456789)"_cp,
    "Съешь же ещё этих мягких французских булок, да выпей чаю."_cp,
    "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК, ДА ВЫПЕЙ ЧАЮ."_cp,
};

int drawSamples(Canvas& canvas, int x, int y, int size) {
    const Font& font = vetlan::strokedFont();
    label(canvas, x, y, "stroked font, size " + std::to_string(size));
    y += 12;
    int lineHeight = font.textHeight("Wyqjk", size) + 3;
    for (std::string_view sample : kSamples) {
        write(canvas, font, size, x, y, sample, kWhite);
        y += lineHeight;
    }
    return 12 + lineHeight * static_cast<int>(std::size(kSamples));
}

// The title bar's logo box with its mark, as the desktop draws it.
void drawLogo(Canvas& canvas, int x, int y) {
    canvas.fill(x, y, 16, 15, kLightGrey);
    write(canvas, vetlan::strokedFont(), 2, x + 3, y + 5, "Kys", kBlack);
}

// Writes the top `rows` rows of the canvas, each pixel as a zoom x zoom square.
bool writePng(const Canvas& canvas, int rows, int zoom, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    int width = canvas.width() * zoom, height = std::min(rows, canvas.height()) * zoom;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto& rgb = kEgaColours[canvas.at(x / zoom, y / zoom) & 15];
            std::copy(rgb.begin(), rgb.end(), row.begin() + x * 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

int writeSheet(const std::string& path, int zoom) {
    Canvas canvas(640, 1400, kBlue);
    const Font& bitmap = vetlan::bitmapFont();
    const Font& stroked = vetlan::strokedFont();
    int y = 4;
    int h1 = drawGrid(canvas, 4, y, bitmap, 1, "bitmap font, size 1");
    int h2 = drawGrid(canvas, 240, y, bitmap, 2, "bitmap font, size 2");
    y += std::max(h1, h2) + 8;
    int s2 = drawGrid(canvas, 4, y, stroked, 2, "stroked 2");
    int s4 = drawGrid(canvas, 4, y + s2 + 8, stroked, 4, "stroked 4");
    int s6 = drawGrid(canvas, 240, y, stroked, 6, "stroked font, size 6");
    y += std::max(s2 + 8 + s4, s6) + 8;
    for (int size : {2, 4, 6}) y += drawSamples(canvas, 4, y, size) + 6;
    label(canvas, 4, y + 4, "title bar logo (stroked 2):");
    drawLogo(canvas, 226, y);
    y += 15 + 4;
    if (!writePng(canvas, y, zoom, path)) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int printText(int size, const std::vector<std::string>& words) {
    const Font& font = vetlan::strokedFont();
    for (const std::string& word : words) {
        std::string text = vetlan::utf8ToCp866(word);
        int width = font.textWidth(text, size), height = font.textHeight("Wyqjk", size);
        Canvas canvas(std::max(width, 1), std::max(height, 1), 0);
        write(canvas, font, size, 0, 0, text, 1);
        std::printf("%s: width %d, height %d\n", word.c_str(), width, font.textHeight(text, size));
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) std::putchar(canvas.at(x, y) != 0 ? '#' : '.');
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
    int zoom = 1;
    if (!args.empty() && args[0].rfind("--zoom=", 0) == 0) {
        zoom = std::clamp(std::atoi(args[0].c_str() + 7), 1, 8);
        args.erase(args.begin());
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: fontsheet [--zoom=N] FILE.png | fontsheet --text SIZE WORDS...\n");
        return 2;
    }
    return writeSheet(args[0], zoom);
}
