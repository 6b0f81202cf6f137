// Draws the picture the splash program shows and writes it as TROV.PAL (256
// entries of 6-bit red, green, blue) and TROV.SCR (320x200 palette indices, top row
// first) into the folder given on the command line. The build runs it, so the
// picture is made here and never kept as a binary file.
//
//   make_splash_picture OUTPUT_DIR
//
// The picture: a night sky that warms towards the horizon, stars and a crescent
// moon, hills, the word "Vetlan" in gold, and below it a binary tree of lettered
// nodes with their links and tags. Every part has its own ramp of palette entries,
// so the fade from black passes through many colours at once.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Palette

struct Colour {
    double r, g, b;  // 0..63
};

// A stretch of palette entries that runs through colour stops.
struct Ramp {
    int first;
    int count;
};

constexpr int kOutline = 1;    // node rims, node letters
constexpr int kTagText = 2;    // digits on the tags
constexpr int kTagString = 3;  // the line from a tag to its node
constexpr Ramp kSky{16, 80};
constexpr Ramp kStars{96, 16};
constexpr Ramp kFarHills{112, 16};
constexpr Ramp kNearHills{128, 16};
constexpr Ramp kLinks{144, 16};
constexpr Ramp kNodes{160, 32};
constexpr Ramp kTags{192, 8};
constexpr Ramp kTitle{200, 32};
constexpr Ramp kTitleEdge{232, 8};
constexpr Ramp kMoon{240, 16};

class Palette {
public:
    Palette() { entries_.fill({0, 0, 0}); }

    void set(int index, Colour c) { entries_[static_cast<std::size_t>(index)] = c; }

    // Fills the ramp by running through `stops`, spaced evenly.
    void fill(Ramp ramp, const std::vector<Colour>& stops) {
        for (int i = 0; i < ramp.count; ++i) {
            double t = ramp.count == 1 ? 0.0 : static_cast<double>(i) / (ramp.count - 1);
            double at = t * static_cast<double>(stops.size() - 1);
            auto k = std::min(static_cast<std::size_t>(at), stops.size() - 2);
            double f = at - static_cast<double>(k);
            const Colour& a = stops[k];
            const Colour& b = stops[k + 1];
            set(ramp.first + i, {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f});
        }
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        auto six = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 63L)); };
        for (const Colour& c : entries_) {
            out.push_back(six(c.r));
            out.push_back(six(c.g));
            out.push_back(six(c.b));
        }
        return out;
    }

private:
    std::array<Colour, 256> entries_;
};

Palette makePalette() {
    Palette p;
    p.set(kOutline, {3, 5, 9});
    p.set(kTagText, {63, 62, 56});
    p.set(kTagString, {40, 30, 26});
    p.fill(kSky, {{1, 1, 7}, {3, 3, 15}, {10, 5, 24}, {26, 8, 30}, {46, 16, 24}, {60, 32, 14}, {63, 50, 24}});
    p.fill(kStars, {{18, 20, 30}, {40, 42, 52}, {63, 63, 63}});
    p.fill(kFarHills, {{22, 10, 26}, {14, 6, 20}, {8, 4, 14}});
    p.fill(kNearHills, {{8, 5, 14}, {4, 3, 9}, {1, 1, 4}});
    p.fill(kLinks, {{6, 14, 22}, {20, 40, 50}, {50, 63, 63}});
    p.fill(kNodes, {{2, 12, 14}, {4, 30, 30}, {14, 50, 42}, {40, 62, 52}, {63, 63, 60}});
    p.fill(kTags, {{30, 4, 8}, {52, 14, 10}, {63, 40, 20}});
    p.fill(kTitle, {{63, 63, 44}, {63, 54, 20}, {58, 36, 6}, {40, 18, 2}});
    p.fill(kTitleEdge, {{6, 2, 4}, {16, 6, 8}});
    p.fill(kMoon, {{36, 34, 28}, {56, 54, 44}, {63, 63, 56}});
    return p;
}

// ---------------------------------------------------------------------------
// Canvas

class Canvas {
public:
    Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

    void put(int x, int y, int index) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(index);
    }
    int at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)]; }
    const std::vector<std::uint8_t>& bytes() const { return pixels_; }

private:
    std::vector<std::uint8_t> pixels_;
};

// A 4x4 ordered dither: shade t (0..1) of a ramp becomes one of two neighbouring
// entries, so a ramp of few entries still looks smooth.
int shade(Ramp ramp, double t, int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    double at = std::clamp(t, 0.0, 1.0) * (ramp.count - 1);
    int low = static_cast<int>(at);
    double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
    int step = (at - low) > threshold ? 1 : 0;
    return ramp.first + std::min(low + step, ramp.count - 1);
}

// A small pseudo-random sequence with a fixed seed, so every build draws the same sky.
class Lcg {
public:
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_ = 20240614u;
};

// ---------------------------------------------------------------------------
// Landscape

constexpr int kHorizon = 178;

double farHill(int x) { return 158 + 7 * std::sin(x * 0.027 + 0.6) + 4 * std::sin(x * 0.071 + 2.0); }
double nearHill(int x) { return 181 + 6 * std::sin(x * 0.043 + 2.4) + 3 * std::sin(x * 0.113 + 0.3); }

void drawSky(Canvas& c) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) c.put(x, y, shade(kSky, static_cast<double>(y) / kHorizon, x, y));
}

void drawStars(Canvas& c) {
    Lcg random;
    for (int i = 0; i < 140; ++i) {
        int x = random.below(kWidth);
        int y = random.below(120);
        // Fewer and fainter stars where the sky brightens.
        double fade = 1.0 - static_cast<double>(y) / 130.0;
        int brightness = static_cast<int>(random.below(kStars.count) * fade);
        c.put(x, y, kStars.first + brightness);
        if (brightness > 11 && random.below(3) == 0) {
            int dim = kStars.first + brightness / 2;
            c.put(x - 1, y, dim);
            c.put(x + 1, y, dim);
            c.put(x, y - 1, dim);
            c.put(x, y + 1, dim);
        }
    }
}

// A crescent: the moon's disc less a disc shifted towards its lit side's back.
void drawMoon(Canvas& c, int cx, int cy, int r) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            double dx = x - cx, dy = y - cy;
            double d = std::hypot(dx, dy);
            if (d > r) continue;
            if (std::hypot(dx + r * 0.45, dy - r * 0.25) < r * 0.85) continue;
            double lit = 1.0 - d / r * 0.6 + (dx > 0 ? 0.2 : 0.0);
            c.put(x, y, shade(kMoon, lit, x, y));
        }
}

void drawHills(Canvas& c) {
    for (int x = 0; x < kWidth; ++x) {
        auto top = static_cast<int>(farHill(x));
        for (int y = top; y < kHeight; ++y) c.put(x, y, shade(kFarHills, (y - top) / 24.0, x, y));
        top = static_cast<int>(nearHill(x));
        for (int y = top; y < kHeight; ++y) c.put(x, y, shade(kNearHills, (y - top) / 14.0, x, y));
    }
}

// ---------------------------------------------------------------------------
// Strokes: letters and links are drawn as round-ended segments, each pixel by its
// distance from the nearest one.

struct Point {
    double x, y;
};
struct Segment {
    Point a, b;
};

double distanceTo(const Segment& s, Point p) {
    double vx = s.b.x - s.a.x, vy = s.b.y - s.a.y;
    double wx = p.x - s.a.x, wy = p.y - s.a.y;
    double length2 = vx * vx + vy * vy;
    double t = length2 > 0 ? std::clamp((wx * vx + wy * vy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - t * vx, wy - t * vy);
}

double distanceTo(const std::vector<Segment>& strokes, Point p) {
    double best = 1e9;
    for (const Segment& s : strokes) best = std::min(best, distanceTo(s, p));
    return best;
}

// The segments of an arc around (cx, cy), angles counter-clockwise with y down.
void addArc(std::vector<Segment>& out, Point centre, double rx, double ry, double from, double to) {
    constexpr int kSteps = 24;
    Point last{centre.x + rx * std::cos(from), centre.y - ry * std::sin(from)};
    for (int i = 1; i <= kSteps; ++i) {
        double a = from + (to - from) * i / kSteps;
        Point next{centre.x + rx * std::cos(a), centre.y - ry * std::sin(a)};
        out.push_back({last, next});
        last = next;
    }
}

// ---------------------------------------------------------------------------
// The title

// A letter in units of the title's height: 0 is the cap line, 0.42 the x-height,
// 1 the baseline.
struct Glyph {
    double width;
    std::vector<Segment> strokes;
};

Glyph glyphOf(char letter) {
    Glyph g{0, {}};
    switch (letter) {
        case 'V':
            g.width = 0.66;
            g.strokes = {{{0, 0}, {0.33, 1}}, {{0.33, 1}, {0.66, 0}}};
            break;
        case 'e':
            g.width = 0.56;
            g.strokes = {{{0.02, 0.71}, {0.54, 0.71}}};
            addArc(g.strokes, {0.28, 0.71}, 0.26, 0.29, 0, 2 * kPi - 0.75);
            break;
        case 't':
            g.width = 0.42;
            g.strokes = {{{0.16, 0.1}, {0.16, 0.86}}, {{0.0, 0.42}, {0.40, 0.42}}};
            addArc(g.strokes, {0.36, 0.86}, 0.2, 0.14, kPi, 1.5 * kPi);
            break;
        case 'l':
            g.width = 0.22;
            g.strokes = {{{0.06, 0}, {0.06, 0.88}}};
            addArc(g.strokes, {0.2, 0.88}, 0.14, 0.12, kPi, 1.5 * kPi);
            break;
        case 'a':
            g.width = 0.58;
            g.strokes = {{{0.54, 0.42}, {0.54, 1}}};
            addArc(g.strokes, {0.28, 0.71}, 0.26, 0.29, 0, 2 * kPi);
            break;
        case 'n':
            g.width = 0.54;
            g.strokes = {{{0, 0.42}, {0, 1}}, {{0.54, 0.7}, {0.54, 1}}};
            addArc(g.strokes, {0.27, 0.7}, 0.27, 0.28, kPi, 0);
            break;
        default:
            break;
    }
    return g;
}

void drawTitle(Canvas& c, std::string_view word, int top, double height) {
    const double gap = 0.2 * height;
    const double pen = 0.075 * height;
    std::vector<Segment> strokes;
    double widthOfWord = -gap;
    for (char letter : word) widthOfWord += glyphOf(letter).width * height + gap;
    double x = (kWidth - widthOfWord) / 2;
    for (char letter : word) {
        Glyph g = glyphOf(letter);
        for (Segment s : g.strokes)
            strokes.push_back({{x + s.a.x * height, top + s.a.y * height}, {x + s.b.x * height, top + s.b.y * height}});
        x += g.width * height + gap;
    }

    const double shadow = 3;
    int x1 = static_cast<int>((kWidth - widthOfWord) / 2 - pen - 4);
    int x2 = static_cast<int>((kWidth + widthOfWord) / 2 + pen + shadow + 4);
    for (int y = top - 6; y <= top + static_cast<int>(height) + 8; ++y)
        for (int px = x1; px <= x2; ++px) {
            Point p{px + 0.5, y + 0.5};
            double d = distanceTo(strokes, p);
            if (d <= pen) {
                // Gold that darkens downwards, lighter along the middle of the stroke.
                double t = (y - top) / height * 0.85 + d / pen * 0.25;
                c.put(px, y, shade(kTitle, t, px, y));
            } else if (d <= pen + 1.2) {
                c.put(px, y, kTitleEdge.first + 2);
            } else if (distanceTo(strokes, {p.x - shadow, p.y - shadow}) <= pen + 1.0) {
                c.put(px, y, kTitleEdge.first);
            }
        }
}

// ---------------------------------------------------------------------------
// Small letters for the nodes and tags: 5x7 bitmaps, one string a row.

using SmallGlyph = std::array<const char*, 7>;

SmallGlyph smallGlyphOf(char ch) {
    switch (ch) {
        case 'A': return {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"};
        case 'C': return {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "};
        case 'D': return {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "};
        case 'F': return {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "};
        case 'H': return {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"};
        case 'J': return {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "};
        case 'K': return {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"};
        case 'M': return {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"};
        case 'N': return {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"};
        case 'P': return {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "};
        case 'R': return {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"};
        case 'T': return {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "};
        case 'W': return {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"};
        case '1': return {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "};
        case '2': return {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"};
        case '3': return {" ### ", "#   #", "    #", "  ## ", "    #", "#   #", " ### "};
        default: return {"     ", "     ", "     ", "     ", "     ", "     ", "     "};
    }
}

void drawSmallGlyph(Canvas& c, char ch, int left, int top, int index) {
    SmallGlyph g = smallGlyphOf(ch);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (g[static_cast<std::size_t>(row)][col] == '#') c.put(left + col, top + row, index);
}

// ---------------------------------------------------------------------------
// The tree

struct Node {
    char info;
    int x, y;
    int parent;  // index of the parent node, -1 for the root
    char tag;    // ' ' when the node carries no tag
};

// A search tree of letters: every left subtree holds the smaller ones.
std::vector<Node> makeTree() {
    constexpr int kTop = 78, kStep = 28;
    return {
        {'M', 160, kTop, -1, '1'},
        {'F', 88, kTop + kStep, 0, ' '},
        {'T', 232, kTop + kStep, 0, ' '},
        {'C', 50, kTop + 2 * kStep, 1, ' '},
        {'J', 126, kTop + 2 * kStep, 1, '2'},
        {'P', 200, kTop + 2 * kStep, 2, ' '},
        {'W', 272, kTop + 2 * kStep, 2, ' '},
        {'A', 30, kTop + 3 * kStep, 3, ' '},
        {'D', 70, kTop + 3 * kStep, 3, ' '},
        {'H', 108, kTop + 3 * kStep, 4, ' '},
        {'K', 144, kTop + 3 * kStep, 4, ' '},
        {'N', 184, kTop + 3 * kStep, 5, ' '},
        {'R', 216, kTop + 3 * kStep, 5, '3'},
    };
}

constexpr int kNodeRadius = 9;

void drawLinks(Canvas& c, const std::vector<Node>& nodes) {
    std::vector<Segment> links;
    for (const Node& n : nodes)
        if (n.parent >= 0) {
            const Node& p = nodes[static_cast<std::size_t>(n.parent)];
            links.push_back({{p.x + 0.5, p.y + 0.5}, {n.x + 0.5, n.y + 0.5}});
        }
    for (int y = 60; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double d = distanceTo(links, {x + 0.5, y + 0.5});
            // A bright core with a glow around it.
            if (d <= 3.2) c.put(x, y, shade(kLinks, 1.0 - d / 3.2, x, y));
        }
}

// A lit ball: the light comes from the upper left, with a highlight.
void drawNode(Canvas& c, const Node& n) {
    const int r = kNodeRadius;
    for (int y = n.y - r - 1; y <= n.y + r + 1; ++y)
        for (int x = n.x - r - 1; x <= n.x + r + 1; ++x) {
            double dx = (x + 0.5 - n.x) / r, dy = (y + 0.5 - n.y) / r;
            double d2 = dx * dx + dy * dy;
            if (d2 > 1.0 + 2.2 / r) continue;
            if (d2 > 1.0) {
                c.put(x, y, kOutline);
                continue;
            }
            double dz = std::sqrt(1.0 - d2);
            double diffuse = std::max(0.0, (-dx * 0.5 - dy * 0.6 + dz * 0.62));
            double highlight = std::pow(std::max(0.0, -dx * 0.4 - dy * 0.5 + dz * 0.77), 24);
            c.put(x, y, shade(kNodes, 0.12 + 0.68 * diffuse + 0.4 * highlight, x, y));
        }
    drawSmallGlyph(c, n.info, n.x - 2, n.y - 3, kOutline);
}

// A pennant on a string to the node's upper right, with the tag's digit.
void drawTag(Canvas& c, const Node& n) {
    const int left = n.x + 9, top = n.y - 19;
    for (int i = 0; i < 6; ++i) c.put(n.x + 6 + i / 2, n.y - 7 - i, kTagString);
    for (int y = top; y < top + 11; ++y)
        for (int x = left; x < left + 10; ++x) {
            bool corner = (x == left || x == left + 9) && (y == top || y == top + 10);
            if (!corner) c.put(x, y, shade(kTags, 1.0 - (y - top) / 11.0, x, y));
        }
    drawSmallGlyph(c, n.tag, left + 3, top + 2, kTagText);
}

void drawTree(Canvas& c) {
    std::vector<Node> nodes = makeTree();
    drawLinks(c, nodes);
    for (const Node& n : nodes) drawNode(c, n);
    for (const Node& n : nodes)
        if (n.tag != ' ') drawTag(c, n);
}

// ---------------------------------------------------------------------------

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_picture OUTPUT_DIR\n");
        return 2;
    }
    Canvas canvas;
    drawSky(canvas);
    drawStars(canvas);
    drawMoon(canvas, 286, 30, 13);
    drawHills(canvas);
    drawTitle(canvas, "Vetlan", 10, 44);
    drawTree(canvas);

    std::string dir = argv[1];
    if (!writeFile(dir + "/TROV.PAL", makePalette().bytes()) || !writeFile(dir + "/TROV.SCR", canvas.bytes())) {
        std::fprintf(stderr, "make_splash_picture: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
