// Draws the program's pictures and writes them into one folder:
// the window skin, the four picture buttons, the banner and the icon.
// The output depends on nothing but this code, so every run gives the same bytes.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- colours

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// Splits 0xRRGGBB into channels that stay doubles on the 0 to 255 scale, so 0x8C9CFF becomes 140,
// 156, 255. Shading can then mix and average without rounding until toRgb.
constexpr Colour fromHex(std::uint32_t rgb) {
  return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
}

// Linear blend: amount 0 gives from and 1 gives to. The amount is not clamped here, so callers
// keep it within 0 to 1.
Colour mix(Colour from, Colour to, double amount) {
  return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
          from.blue + (to.blue - from.blue) * amount};
}

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
  // Orders by red, then green, then blue. encodeGif sorts its colour table with this order and
  // finds pixels in it by binary search, so both depend on it.
  auto operator<=>(const Rgb&) const = default;
};

// Rounds first and clamps afterwards, so 254.5 becomes 255 and a sum that drifts slightly past
// either end cannot wrap around in the byte.
std::uint8_t toByte(double value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

Rgb toRgb(Colour colour) { return {toByte(colour.red), toByte(colour.green), toByte(colour.blue)}; }

// The same blue fills the skin, the corners outside the button tiles and the banner's background,
// so the pictures meet without a seam. encodeGif also looks it up as the GIF's background colour.
constexpr Colour windowBlue = fromHex(0x000088);
// Marks the skin's pixels outside the window outline. drawSkin throws if a pixel inside the
// outline ends up with this colour.
constexpr Colour keyRed = fromHex(0xFF0000);
constexpr Colour white = fromHex(0xFFFFFF);
constexpr Colour yellow = fromHex(0xFFFF00);

// ---------------------------------------------------------------- bitmaps

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  // Pixels start out black and are stored row by row from the top. In a bitmap 150 wide, pixel (3,
  // 2) is element 2 * 150 + 3 = 303. The accessors do not check their coordinates.
  Bitmap(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h)) {}
  Rgb& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

using Scene = std::function<Colour(double x, double y)>;

// Each pixel is the average of samples x samples evenly spread points of the scene.
Colour samplePixel(const Scene& scene, int x, int y, int samples) {
  Colour sum;
  for (int sy = 0; sy < samples; ++sy) {
    for (int sx = 0; sx < samples; ++sx) {
      // Samples sit at the centres of a grid of cells inside the pixel: with 4 samples the offsets
      // are 0.125, 0.375, 0.625 and 0.875. The spread is symmetric, so shapes are not shifted.
      const Colour c = scene(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
      sum.red += c.red;
      sum.green += c.green;
      sum.blue += c.blue;
    }
  }
  const double count = double(samples * samples);
  return {sum.red / count, sum.green / count, sum.blue / count};
}

// The cost grows with the square of samples: a 32 x 32 button at 8 samples evaluates its scene
// 65,536 times. Rounding to bytes happens once per pixel, after averaging.
Bitmap render(int width, int height, int samples, const Scene& scene) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.at(x, y) = toRgb(samplePixel(scene, x, y, samples));
  return bitmap;
}

// ---------------------------------------------------------------- geometry

struct Point {
  double x = 0;
  double y = 0;
};

double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

bool insideDisc(double x, double y, double cx, double cy, double radius) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Projects p onto the line through a and b and clamps the position to the segment, so points past
// an end measure to that end and a thresholded distance draws a bar with round caps. The two ends
// must differ, because the squared length is the divisor.
double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return length(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd rule: counts the edges crossed by a ray going right from the point. For (10, 16) in the
// export arrow, the edge from the tip (26.5, 16) to (16, 25.5) is crossed and the left side at x =
// 5.5 is not, so one crossing means inside.
bool insidePolygon(const std::vector<Point>& polygon, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i];
    const Point b = polygon[j];
    // The first test takes just the edges with one end above y and the other not. That skips
    // horizontal edges, so the division never has a zero divisor, and it counts a corner shared by
    // two edges on the same height once instead of twice.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Where a point lies relative to an outline: how far inside it is (negative
// outside) and the outline's outward normal nearest to it.
struct EdgePosition {
  double depth = 0;
  double normalX = 0;
  double normalY = 0;
};

// Works from the box's centre and uses its symmetry. For a 32 x 32 box with radius 7.04, the point
// (16, 1) has qx = -8.96 and qy = 6.04, which gives depth 1 and the normal (0, -1) of the top
// side.
EdgePosition roundedBoxPosition(double x, double y, double width, double height, double radius) {
  const double px = x - width / 2;
  const double py = y - height / 2;
  // qx and qy measure how far the point lies beyond the centres of the corner arcs; negative
  // values are between them.
  const double qx = std::abs(px) - (width / 2 - radius);
  const double qy = std::abs(py) - (height / 2 - radius);
  const double sx = px < 0 ? -1.0 : 1.0;
  const double sy = py < 0 ? -1.0 : 1.0;
  // Beyond both arc centres the nearest outline is the arc itself, so depth is the radius minus
  // the distance to that centre. Both values being positive also keeps d above zero for the
  // divisions.
  if (qx > 0 && qy > 0) {
    const double d = length(qx, qy);
    return {radius - d, sx * qx / d, sy * qy / d};
  }
  // Elsewhere the nearer straight side decides. The normal therefore switches direction along the
  // diagonals, which gives the bevel its mitred look.
  if (qx > qy) return {radius - qx, sx, 0};
  return {radius - qy, 0, sy};
}

// ---------------------------------------------------------------- bevel shading

struct BevelStyle {
  Colour light;
  Colour dark;
  double width = 0;
};

// Light falls from the upper left: faces whose outward normal points up or left
// turn toward the light colour, faces pointing down or right toward the dark one.
// The slope is steepest at the outer edge and flattens toward the inner edge.
Colour bevelled(Colour face, const BevelStyle& style, EdgePosition edge) {
  if (edge.depth >= style.width) return face;
  // A negative depth counts as the outermost edge, so t stays within 0 to 1.
  const double t = std::max(edge.depth, 0.0) / style.width;
  // A normal pointing to the upper left sums to about -1.41 and is clamped to full light. One
  // pointing to the upper right sums to 0, so that spot keeps the plain face colour.
  const double facing = std::clamp(-(edge.normalX + edge.normalY), -1.0, 1.0);
  // The slope runs from 1 at the outer edge to 0.55 at the inner one; halfway it is 0.55 + 0.45 *
  // 0.25 = 0.6625. It does not reach zero, so the bevel ends in a visible step against the face.
  const double slope = 0.55 + 0.45 * (1 - t) * (1 - t);
  const double amount = facing * slope;
  return amount >= 0 ? mix(face, style.light, amount) : mix(face, style.dark, -amount);
}

// ---------------------------------------------------------------- skin

constexpr int skinWidth = 478;
constexpr int skinHeight = 376;
// First and last rows of the window, both inclusive. The rows above and below them hold nothing
// but the key colour.
constexpr int skinTop = 2;
constexpr int skinBottom = 372;

// First column of the window's outline in each row of the skin.
int skinLeft(int y) {
  // Indexed by the distance from the nearer of the top and bottom rows, so all corners have the
  // same shape. Rows 2 and 372 both start at column 26; from 24 rows inward the edge stays at
  // column 2.
  static constexpr std::array<int, 24> corner = {26, 22, 20, 18, 16, 14, 13, 12, 11, 10, 9, 8,
                                                 7,  7,  6,  6,  5,  5,  4,  4,  3,  3,  3, 3};
  if (y < skinTop || y > skinBottom) throw std::logic_error("skin row " + std::to_string(y) + " has no outline");
  const int fromEdge = std::min(y - skinTop, skinBottom - y);
  return fromEdge < int(corner.size()) ? corner[std::size_t(fromEdge)] : 2;
}

// One past the last column of the row, mirrored from the left: row 2 covers columns 26 to 451 and
// gives 452.
int skinRight(int y) { return skinWidth - skinLeft(y); }

// A smooth closed curve along the skin's staircase outline, clockwise on screen,
// with an outward normal at each of its points.
struct Outline {
  // Parallel arrays: the normal at an index belongs to the point at the same index.
  std::vector<Point> points;
  std::vector<Point> normals;
};

// The curve runs through the middle of every unit edge of the staircase and is
// then smoothed, so straight sides stay straight and the corners become round.
Outline skinOutline() {
  std::vector<Point> points;
  // Walks the staircase once around, starting with the top edge from left to right. The direction
  // matters: the normals and the inside test in outlinePosition both assume a clockwise curve.
  for (int x = skinLeft(skinTop); x < skinRight(skinTop); ++x) points.push_back({x + 0.5, double(skinTop)});
  for (int y = skinTop; y <= skinBottom; ++y) {
    points.push_back({double(skinRight(y)), y + 0.5});
    // Must leave before looking at row y + 1, because skinRight throws for rows below the window.
    // The climb up the left side stops at the top row for the same reason.
    if (y == skinBottom) break;
    // The horizontal steps between two rows. At most one of the two loops runs, depending on
    // whether the next row is wider or narrower.
    for (int x = skinRight(y); x < skinRight(y + 1); ++x) points.push_back({x + 0.5, y + 1.0});
    for (int x = skinRight(y); x > skinRight(y + 1); --x) points.push_back({x - 0.5, y + 1.0});
  }
  for (int x = skinRight(skinBottom); x > skinLeft(skinBottom); --x) points.push_back({x - 0.5, skinBottom + 1.0});
  for (int y = skinBottom; y >= skinTop; --y) {
    points.push_back({double(skinLeft(y)), y + 0.5});
    if (y == skinTop) break;
    for (int x = skinLeft(y); x < skinLeft(y - 1); ++x) points.push_back({x + 0.5, double(y)});
    for (int x = skinLeft(y); x > skinLeft(y - 1); --x) points.push_back({x - 0.5, double(y)});
  }

  const std::size_t n = points.size();
  // Weights 1-2-1 over the neighbours, wrapping around at the ends. A point halfway between its
  // neighbours does not move, so just the corners and the stretches close to them change. Results
  // go into a separate vector so that a pass reads nothing but the previous pass's points.
  for (int pass = 0; pass < 40; ++pass) {
    std::vector<Point> smoothed(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = points[(i + n - 1) % n];
      const Point b = points[i];
      const Point c = points[(i + 1) % n];
      smoothed[i] = {(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4};
    }
    points = smoothed;
  }

  Outline outline;
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = points[(i + n - 1) % n];
    const Point b = points[i];
    const Point c = points[(i + 1) % n];
    // Zero when the curve runs straight through b. Such points are dropped, which turns a long
    // side into one segment and spares outlinePosition most of the work.
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (std::abs(cross) <= 1e-12) continue;
    // Perpendicular to the chord from a to c. On the top edge, going from (10, 2) to (12, 2), this
    // gives (0, -2), which points up and out of the window.
    const double nx = c.y - a.y;
    const double ny = a.x - c.x;
    const double len = length(nx, ny);
    outline.points.push_back(b);
    outline.normals.push_back({nx / len, ny / len});
  }
  return outline;
}

// Finds the nearest segment of the closed outline by trying them all. Its normal is blended
// between the segment's two ends, so the shading does not jump where segments meet.
EdgePosition outlinePosition(const Outline& outline, Point p) {
  const std::size_t n = outline.points.size();
  double nearest = 1e9;
  EdgePosition best;
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = outline.points[i];
    const Point b = outline.points[(i + 1) % n];
    // Skips a segment when its bounding box is already at least as far away as the best distance
    // along one axis. The segment cannot be nearer than its box, so the result stays the same.
    if (std::min(a.x, b.x) - p.x >= nearest || p.x - std::max(a.x, b.x) >= nearest ||
        std::min(a.y, b.y) - p.y >= nearest || p.y - std::max(a.y, b.y) >= nearest)
      continue;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double offsetX = p.x - (a.x + t * dx);
    const double offsetY = p.y - (a.y + t * dy);
    const double d = length(offsetX, offsetY);
    if (d >= nearest) continue;
    nearest = d;
    const Point na = outline.normals[i];
    const Point nb = outline.normals[(i + 1) % n];
    const double nx = na.x + (nb.x - na.x) * t;
    const double ny = na.y + (nb.y - na.y) * t;
    const double len = length(nx, ny);
    // With a clockwise curve a positive cross product means outside. Such points, which lie
    // between the smoothed curve and the staircase, get depth 0 and so the bevel's outermost
    // shade.
    const bool outside = offsetX * dy - offsetY * dx > 0;
    best = {outside ? 0.0 : d, nx / len, ny / len};
  }
  return best;
}

Bitmap drawSkin() {
  const BevelStyle style{fromHex(0x8C9CFF), fromHex(0x000024), 10};
  const Outline outline = skinOutline();
  const Scene bevel = [&](double x, double y) { return bevelled(windowBlue, style, outlinePosition(outline, {x, y})); };
  // The bevel is 10 pixels wide; the doubled margin leaves room for the rounded corners, where the
  // distance along a row or column is not the distance to the outline.
  const int reach = 2 * int(style.width);

  Bitmap skin(skinWidth, skinHeight);
  for (int y = 0; y < skinHeight; ++y) {
    for (int x = 0; x < skinWidth; ++x) {
      Rgb& pixel = skin.at(x, y);
      // The row tests come first because skinLeft and skinRight throw for rows outside the window.
      // The edge is decided per whole pixel and never blended, so no in-between shades of the key
      // colour appear.
      if (y < skinTop || y > skinBottom || x < skinLeft(y) || x >= skinRight(y)) {
        pixel = toRgb(keyRed);
        continue;
      }
      const bool nearEdge =
          y < skinTop + reach || y > skinBottom - reach || x < skinLeft(y) + reach || x >= skinRight(y) - reach;
      // Pixels well inside get the plain blue directly, which avoids 16 outline searches for each
      // of them.
      pixel = toRgb(nearEdge ? samplePixel(bevel, x, y, 4) : windowBlue);
      if (pixel == toRgb(keyRed)) throw std::logic_error("skin pixel inside the outline has the key colour");
    }
  }
  return skin;
}

// ---------------------------------------------------------------- picture buttons

using Shape = std::function<bool(double x, double y)>;

struct TileStyle {
  Colour faceTop;
  Colour faceBottom;
  BevelStyle bevel;
};

// A tile with curved corners on the window's blue, carrying a symbol with a
// soft shadow below and right of it.
Scene tileScene(int size, const TileStyle& style, Shape symbol, std::function<Colour(double, double)> symbolColour) {
  // Captures by copy, because the scene is used after this function has returned and its
  // parameters are gone.
  return [=](double x, double y) {
    const EdgePosition edge = roundedBoxPosition(x, y, size, size, size * 0.22);
    if (edge.depth < 0) return windowBlue;
    // The symbol is tested before its shadow so that it lies on top, and it takes its colour
    // without the tile's bevel.
    if (symbol(x, y)) return symbolColour(x, y);
    const Colour face = mix(style.faceTop, style.faceBottom, y / size);
    const Colour shaded = bevelled(face, style.bevel, edge);
    // A point is in shadow when the point 1.2 pixels up and to the left of it belongs to the
    // symbol. Part of the shaded tile shows through.
    if (symbol(x - 1.2, y - 1.2)) return mix(shaded, fromHex(0x000020), 0.6);
    return shaded;
  };
}

const TileStyle blueTile{fromHex(0x2838CC), fromHex(0x0C129C), {fromHex(0x9CACFF), fromHex(0x00003A), 2.6}};
const TileStyle redTile{fromHex(0xFF6A2A), fromHex(0xD82C08), {fromHex(0xFFC49A), fromHex(0x6A0C00), 2.4}};

// A glossy ball: a highlight toward the upper left and a darker rim.
Colour ballColour(Colour base, double x, double y, double cx, double cy, double radius) {
  const double ux = (x - cx) / radius;
  const double uy = (y - cy) / radius;
  // The highlight is centred at 0.38 radii left and 0.42 up, and fades to nothing 0.75 radii from
  // there. At the ball's centre glow is about 0.24, which adds some 5 percent white.
  const double glow = std::max(0.0, 1 - length(ux + 0.38, uy + 0.42) / 0.75);
  // Squaring the squared distance keeps the darkening close to the rim: at half the radius rim is
  // 0.0625, about 2 percent black, against 35 percent at the edge.
  const double edge = std::min(1.0, ux * ux + uy * uy);
  const double rim = edge * edge;
  return mix(mix(base, fromHex(0x000000), 0.35 * rim), white, 0.85 * glow * glow);
}

// The yellow of the symbols, a little deeper toward the bottom of the tile.
Colour yellowInk(double y, int size) {
  return mix(fromHex(0xFFFF70), fromHex(0xF0C000), std::clamp(y / size, 0.0, 1.0));
}

Bitmap drawColourButton() {
  struct Ball {
    double x, y;
    Colour colour;
  };
  const double radius = 5.6;
  // The centres are at least 11.4 apart and two radii make 11.2, so the balls do not overlap and
  // their order does not affect the picture.
  const std::array<Ball, 3> balls = {Ball{16, 10.2, fromHex(0xFF2020)}, Ball{10.3, 21, fromHex(0x20D030)},
                                     Ball{21.7, 21, fromHex(0xFFE000)}};
  const Shape shape = [=](double x, double y) {
    return std::any_of(balls.begin(), balls.end(), [&](const Ball& b) { return insideDisc(x, y, b.x, b.y, radius); });
  };
  const auto colour = [=](double x, double y) {
    for (const Ball& b : balls)
      if (insideDisc(x, y, b.x, b.y, radius)) return ballColour(b.colour, x, y, b.x, b.y, radius);
    // tileScene asks for a colour just where the shape is present, so this value is a fallback
    // that gives the function a result on all paths.
    return windowBlue;
  };
  return render(32, 32, 8, tileScene(32, blueTile, shape, colour));
}

Bitmap drawExportButton() {
  const std::vector<Point> arrow = {{5.5, 12.5}, {16, 12.5}, {16, 6.5},  {26.5, 16},
                                    {16, 25.5},  {16, 19.5}, {5.5, 19.5}};
  const Shape shape = [=](double x, double y) { return insidePolygon(arrow, x, y); };
  const auto colour = [](double, double y) { return yellowInk(y, 32); };
  return render(32, 32, 8, tileScene(32, blueTile, shape, colour));
}

Bitmap drawAboutButton() {
  const double cx = 16;
  const double cy = 11;
  const double radius = 5.4;
  const double stroke = 1.9;
  const Shape shape = [=](double x, double y) {
    const double fromCentre = length(x - cx, y - cy);
    // A ring without its lower left quarter. It ends at the left, where hookEnd rounds it off, and
    // at the bottom, where the stem takes over.
    const bool onHook = std::abs(fromCentre - radius) <= stroke && !(x < cx && y > cy);
    const bool hookEnd = insideDisc(x, y, cx - radius, cy, stroke);
    // Starts inside the ring's stroke, at y = 14.5, so hook and stem join without a gap. The
    // stem's round end reaches 22.4 and the dot begins at 23.2, which keeps them apart.
    const bool stem = std::abs(x - cx) <= stroke && y >= cy + radius - stroke && y <= 20.5;
    const bool stemEnd = insideDisc(x, y, cx, 20.5, stroke);
    const bool dot = insideDisc(x, y, cx, 25.4, 2.2);
    return onHook || hookEnd || stem || stemEnd || dot;
  };
  const auto colour = [](double, double y) { return yellowInk(y, 32); };
  return render(32, 32, 8, tileScene(32, blueTile, shape, colour));
}

Bitmap drawCloseButton() {
  const double cx = 15;
  const double cy = 15.8;
  const double radius = 7.6;
  const double stroke = 1.5;
  const double gap = 4.2;
  // Height at which the ring's centre line meets the sides of the gap: 15.8 - sqrt(57.76 - 17.64),
  // about 9.47. The round ends have to sit there to close off the cut ring.
  const double endY = cy - std::sqrt(radius * radius - gap * gap);
  const Shape shape = [=](double x, double y) {
    // Limited to the upper half; without the y test the ring would be opened at the bottom too.
    const bool inGap = y < cy && std::abs(x - cx) < gap;
    const bool ring = std::abs(length(x - cx, y - cy) - radius) <= stroke && !inGap;
    const bool ringEnds = insideDisc(x, y, cx - gap, endY, stroke) || insideDisc(x, y, cx + gap, endY, stroke);
    const bool bar = distanceToSegment({x, y}, {cx, 5.6}, {cx, 14.2}) <= stroke;
    return ring || ringEnds || bar;
  };
  const auto colour = [](double, double y) { return mix(white, fromHex(0xFFE0D0), y / 30); };
  return render(30, 30, 8, tileScene(30, redTile, shape, colour));
}

// ---------------------------------------------------------------- banner

// A 5 x 7 pixel font holding the letters the banner needs.
const std::vector<std::string>& glyph(char letter) {
  // Built once and kept, so the returned reference stays valid. insideText indexes rows and
  // columns without checking them, so a new letter needs exactly 7 rows of 5 characters.
  static const std::map<char, std::vector<std::string>> font = {
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
  };
  const auto found = font.find(letter);
  if (found == font.end()) throw std::logic_error(std::string("the banner font has no letter ") + letter);
  return found->second;
}

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;

bool insideText(const std::string& text, int left, int top, int scale, int spacing, double x, double y) {
  // Floor, not truncation: a point just left of the text must give column -1 and be rejected,
  // where a cast alone would give column 0.
  const int column = int(std::floor((x - left) / scale));
  const int row = int(std::floor((y - top) / scale));
  if (row < 0 || row >= glyphHeight || column < 0) return false;
  const int advance = glyphWidth + spacing;
  // With left 44, scale 2 and spacing 2, x = 58.5 is column 7. Each letter advances 7 columns, so
  // that is letter 1, column 0.
  const std::size_t index = std::size_t(column / advance);
  const int inGlyph = column % advance;
  // The index test has to stand before text[index]. Spaces are answered here, so glyph is not
  // asked for a letter the font lacks.
  if (index >= text.size() || inGlyph >= glyphWidth || text[index] == ' ') return false;
  return glyph(text[index])[std::size_t(row)][std::size_t(inGlyph)] == '#';
}

// The gap after the last letter is taken off again. Seven letters at scale 2 and spacing 2 give 7
// * 7 * 2 - 4 = 94 pixels.
int textWidth(const std::string& text, int scale, int spacing) {
  return int(text.size()) * (glyphWidth + spacing) * scale - spacing * scale;
}

constexpr int bannerWidth = 150;
constexpr int bannerHeight = 32;

// The logo of Nordeva, the maker of VeDeror: three overlapping picture frames
// stepping down to the right, the front one holding a sun over a hill, then
// the name and the word SOFTWARE.
Bitmap drawBanner() {
  const std::string name = "NORDEVA";
  const std::string tagline = "SOFTWARE";
  const int nameLeft = 44;
  const int nameTop = 4;
  const int nameWidth = textWidth(name, 2, 2);
  const int taglineSpacing = 6;
  // Centres the tagline under the name: it is 82 pixels wide against 94, so it starts at 44 + 6 =
  // 50.
  const int taglineLeft = nameLeft + (nameWidth - textWidth(tagline, 1, taglineSpacing)) / 2;
  const int taglineTop = 23;

  struct Frame {
    double left, top;
    Colour colour;
  };
  const std::array<Frame, 3> frames = {Frame{8, 3, fromHex(0x0058B0)}, Frame{14, 9, fromHex(0x0090E0)},
                                       Frame{20, 15, fromHex(0x40D8FF)}};
  const double frameSize = 14;

  const Scene scene = [=](double x, double y) {
    // Goes from the front frame to the back one, so the first frame containing the point hides
    // those behind it.
    for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
      const double u = x - f->left;
      const double v = y - f->top;
      const EdgePosition edge = roundedBoxPosition(u, v, frameSize, frameSize, 3);
      if (edge.depth < 0) continue;
      if (edge.depth < 1.6) return mix(f->colour, white, 0.45);
      const bool front = f == frames.rbegin();
      if (front && insideDisc(u, v, 9.5, 4.5, 2.2)) return fromHex(0xFFE040);
      // The slanted line that forms the hill: 4 units from the frame's left side, everything lower
      // than 8 units down is green.
      if (front && v > 10 - 0.5 * u) return fromHex(0x008060);
      return f->colour;
    }
    // The name is tested before its shadow, which is the same text moved one pixel right and down
    // and would otherwise cover it.
    if (insideText(name, nameLeft, nameTop, 2, 2, x, y)) {
      // The row of the letter, 0 to 6, sets the colour, so the gradient has seven flat steps. That
      // keeps the number of colours low for the GIF.
      const double row = std::floor((y - nameTop) / 2);
      return mix(fromHex(0xFFF080), fromHex(0xFF8C00), row / (glyphHeight - 1));
    }
    if (insideText(name, nameLeft + 1, nameTop + 1, 2, 2, x, y)) return fromHex(0x000030);
    if (y >= 19 && y < 20 && x >= nameLeft && x < nameLeft + nameWidth) return fromHex(0xFFB030);
    if (insideText(tagline, taglineLeft, taglineTop, 1, taglineSpacing, x, y)) return fromHex(0xB0E8FF);
    return windowBlue;
  };
  // Averaging adds in-between colours along the rounded frames. encodeGif throws above 256
  // distinct colours, so more samples or more shapes use up that allowance.
  return render(bannerWidth, bannerHeight, 4, scene);
}

// ---------------------------------------------------------------- icon

constexpr int iconSize = 32;

struct IconImage {
  std::array<Rgb, 16> palette;
  // Palette positions, which must stay below 16: encodeIcon packs two of them into a byte.
  std::array<std::uint8_t, iconSize * iconSize> indices{};
  std::array<bool, iconSize * iconSize> transparent{};
};

// The order must match the palette in drawIcon, because these values are its positions: Skin is 7
// and stands for the eighth entry.
enum IconColour : std::uint8_t {
  Black,
  GoldDark,
  Gold,
  GoldLight,
  GoldShine,
  BackgroundDark,
  Background,
  Skin,
  SkinShadow,
  Hair,
  HairLight,
  Coat,
  CoatLight,
  Collar,
  Eye,
  Lips,
};

// A portrait of a gentleman in a gold frame, drawn pixel by pixel at pixel centres.
IconImage drawIcon() {
  IconImage icon;
  icon.palette = {Rgb{0x00, 0x00, 0x00}, Rgb{0x7A, 0x4A, 0x00}, Rgb{0xC8, 0x90, 0x18}, Rgb{0xF0, 0xC8, 0x40},
                  Rgb{0xFF, 0xF4, 0xB0}, Rgb{0x14, 0x30, 0x24}, Rgb{0x2E, 0x5C, 0x44}, Rgb{0xF4, 0xC8, 0xA4},
                  Rgb{0xC8, 0x8C, 0x64}, Rgb{0x48, 0x28, 0x10}, Rgb{0x80, 0x50, 0x28}, Rgb{0x78, 0x14, 0x18},
                  Rgb{0xB0, 0x30, 0x30}, Rgb{0xFF, 0xFF, 0xFF}, Rgb{0x20, 0x10, 0x08}, Rgb{0xC0, 0x48, 0x48}};

  const int frameLeft = 3;
  const int frameRight = 28;
  const int frameTop = 0;
  const int frameBottom = 31;
  const int border = 4;

  for (int y = 0; y < iconSize; ++y) {
    for (int x = 0; x < iconSize; ++x) {
      const std::size_t i = std::size_t(y * iconSize + x);
      if (x < frameLeft || x > frameRight || y < frameTop || y > frameBottom) {
        icon.transparent[i] = true;
        // Black where the mask is set: Windows combines masked pixels with the background by
        // exclusive or, and any other colour would tint what lies behind.
        icon.indices[i] = Black;
        continue;
      }
      const int fromLeft = x - frameLeft;
      const int fromRight = frameRight - x;
      const int fromTop = y - frameTop;
      const int fromBottom = frameBottom - y;
      // Distance to the nearest side of the frame, 0 on the outermost line. Values 0 to 3 are the
      // gold border and anything deeper is the portrait.
      const int ring = std::min({fromLeft, fromRight, fromTop, fromBottom});
      std::uint8_t& index = icon.indices[i];
      if (ring < border) {
        // Lights the left and top sides; pixels equally near to a lit and an unlit side count as
        // lit.
        const bool upperLeft = std::min(fromLeft, fromTop) <= std::min(fromRight, fromBottom);
        if (ring == 0 || ring == border - 1)
          index = GoldDark;
        else if (ring == 1)
          index = upperLeft ? GoldLight : Gold;
        else
          index = upperLeft ? Gold : GoldDark;
        // The four corner pixels of the second line.
        if (ring == 1 && (fromLeft == 1 || fromRight == 1) && (fromTop == 1 || fromBottom == 1)) index = GoldShine;
        continue;
      }

      const double px = x + 0.5;
      const double py = y + 0.5;
      const bool glow = (px - 14.5) * (px - 14.5) + (py - 11) * (py - 11) <= 9.5 * 9.5;
      // From here on later shapes paint over earlier ones: background, coat, collar, neck, hair,
      // face, features. Moving a step changes what covers what.
      index = glow ? Background : BackgroundDark;

      const bool shoulders = (px - 16) * (px - 16) / (10.5 * 10.5) + (py - 30) * (py - 30) / (9.0 * 9.0) <= 1;
      if (shoulders) index = px < 14 ? CoatLight : Coat;
      // Widens downward from the neck until it is 3.2 to either side, and is painted just where
      // the shoulders are.
      const bool collar = py >= 21 && std::abs(px - 16) <= (py - 20) * 0.9 && std::abs(px - 16) <= 3.2;
      if (shoulders && collar) index = Collar;
      if (std::abs(px - 16) < 1.3 && py >= 21.5 && py < 24) index = SkinShadow;

      if (px >= 14 && px <= 18 && py >= 16 && py < 21.5) index = px > 17 ? SkinShadow : Skin;

      const bool hair = (px - 16) * (px - 16) / (5.6 * 5.6) + (py - 11.6) * (py - 11.6) / (6.4 * 6.4) <= 1;
      if (hair) index = px < 13.5 && py < 10 ? HairLight : Hair;

      const bool face = (px - 16) * (px - 16) / (4.2 * 4.2) + (py - 13.2) * (py - 13.2) / (5.0 * 5.0) <= 1;
      // The face lies over the hair, but its oval begins at 8.2. The limit leaves the row with
      // centre 8.5 to the hair.
      if (face && py > 8.6) index = px > 18.6 ? SkinShadow : Skin;

      // Centres lie at half units, so each of these ranges picks exactly one row, here row 12.
      // Columns 14 and 17 are mirror images about the middle at 16.
      if (py > 12 && py < 13 && (x == 14 || x == 17)) index = Eye;
      if (py > 14 && py < 15 && x == 16) index = SkinShadow;
      if (py > 16 && py < 17 && x >= 15 && x <= 16) index = Lips;
    }
  }
  return icon;
}

// ---------------------------------------------------------------- file formats

class ByteWriter {
 public:
  void put8(unsigned value) { bytes_.push_back(std::uint8_t(value)); }
  // Low byte first, as BMP and ICO files require: put32 of 0x12345678 writes 78 56 34 12.
  void put16(unsigned value) {
    put8(value & 0xFF);
    put8((value >> 8) & 0xFF);
  }
  void put32(std::uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  }
  void putZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The 40-byte Windows bitmap header shared by the BMP files and the icon. The positive height
// announces rows from the bottom up, so callers must write them in that order.
void putInfoHeader(ByteWriter& out, int width, int height, unsigned bitsPerPixel, std::uint32_t imageSize,
                   std::uint32_t pixelsPerMetre) {
  out.put32(40);
  out.put32(std::uint32_t(width));
  out.put32(std::uint32_t(height));
  // One colour plane; the zeros further down mean no compression and the default number of palette
  // colours for the bit depth.
  out.put16(1);
  out.put16(bitsPerPixel);
  out.put32(0);
  out.put32(imageSize);
  out.put32(pixelsPerMetre);
  out.put32(pixelsPerMetre);
  out.put32(0);
  out.put32(0);
}

// 24-bit uncompressed BMP, rows bottom-up, each row padded to four bytes.
std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap) {
  // Rounds up to a multiple of four: the 478-pixel skin has 1434 bytes of colour in a row, stored
  // as 1436 with 2 bytes of padding.
  const std::uint32_t rowSize = std::uint32_t((bitmap.width * 3 + 3) / 4 * 4);
  const std::size_t rowPadding = rowSize - std::uint32_t(bitmap.width * 3);
  const std::uint32_t imageSize = rowSize * std::uint32_t(bitmap.height);
  const std::uint32_t headersSize = 14 + 40;

  ByteWriter out;
  out.put8('B');
  out.put8('M');
  out.put32(headersSize + imageSize);
  out.put32(0);
  // Where the pixels start, directly after the two headers, since a 24-bit bitmap has no palette.
  out.put32(headersSize);
  putInfoHeader(out, bitmap.width, bitmap.height, 24, imageSize, 2835);
  for (int y = bitmap.height - 1; y >= 0; --y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const Rgb& p = bitmap.at(x, y);
      out.put8(p.blue);
      out.put8(p.green);
      out.put8(p.red);
    }
    out.putZeros(rowPadding);
  }
  return out.bytes();
}

// A Windows icon file holding one 32 x 32 image with 16 colours and a transparency mask.
std::vector<std::uint8_t> encodeIcon(const IconImage& icon) {
  // Four bits a pixel make 512 bytes. The mask takes one bit a pixel, 4 bytes a row and 128 in
  // all. With header and palette the image is 40 + 64 + 512 + 128 = 744 bytes.
  const std::uint32_t xorSize = iconSize * iconSize / 2;
  const std::uint32_t andSize = iconSize * 4;
  const std::uint32_t imageSize = 40 + 16 * 4 + xorSize + andSize;

  ByteWriter out;
  out.put16(0);
  out.put16(1);
  out.put16(1);

  out.put8(iconSize);
  out.put8(iconSize);
  out.put8(16);
  out.put8(0);
  out.put16(1);
  out.put16(4);
  out.put32(imageSize);
  // The image follows the 6-byte file header and its single 16-byte directory entry.
  out.put32(6 + 16);

  // The height is doubled because an icon's header counts the colour rows and the mask rows
  // together. The directory entry above keeps the real height.
  putInfoHeader(out, iconSize, iconSize * 2, 4, xorSize + andSize, 0);
  for (const Rgb& colour : icon.palette) {
    out.put8(colour.blue);
    out.put8(colour.green);
    out.put8(colour.red);
    out.put8(0);
  }
  // Two pixels a byte, the left one in the high half. A row takes 16 bytes, already a multiple of
  // four, so no padding is needed.
  for (int y = iconSize - 1; y >= 0; --y)
    for (int x = 0; x < iconSize; x += 2)
      out.put8(unsigned(icon.indices[std::size_t(y * iconSize + x)]) << 4 |
               icon.indices[std::size_t(y * iconSize + x + 1)]);
  for (int y = iconSize - 1; y >= 0; --y) {
    for (int x = 0; x < iconSize; x += 8) {
      // The leftmost pixel goes into the highest bit. With columns 0 to 2 and 29 to 31
      // transparent, a row's first byte is E0 and its last is 07.
      unsigned bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (icon.transparent[std::size_t(y * iconSize + x + bit)]) bits |= 0x80u >> bit;
      out.put8(bits);
    }
  }
  return out.bytes();
}

std::string gifErrorText(int code) {
  // Returns null for codes the library does not know, hence the fallback to the number.
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "error " + std::to_string(code);
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing before the test flushes the buffer, so a full disk is noticed here. A failed open
  // leaves the stream in error too and ends in the same exception.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Output callback for giflib: UserData is the vector handed to EGifOpen. Returning anything but
// count would make the library report a write error.
int appendGifBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// A GIF87a with one image and a global colour table built from the picture's own colours.
std::vector<std::uint8_t> encodeGif(const Bitmap& bitmap) {
  // Sorted and without duplicates, the colours serve as the table itself: a colour's position
  // found by binary search is its index in the GIF.
  std::vector<Rgb> colours(bitmap.pixels);
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  if (colours.size() > 256)
    throw std::logic_error("the banner has " + std::to_string(colours.size()) + " colours, more than a GIF holds");
  // GIF tables have a power of two as their size, at least 2. With 100 colours the table has 128
  // entries, the unused ones black.
  int tableSize = 2;
  while (tableSize < int(colours.size())) tableSize *= 2;

  std::vector<GifColorType> table(std::size_t(tableSize), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size(); ++i) table[i] = {colours[i].red, colours[i].green, colours[i].blue};
  ColorMapObject* colourMap = GifMakeMapObject(tableSize, table.data());
  if (colourMap == nullptr) throw std::runtime_error("cannot make the GIF colour table");

  std::vector<std::uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, appendGifBytes, &error);
  if (gif == nullptr) {
    GifFreeMapObject(colourMap);
    throw std::runtime_error("cannot start a GIF: " + gifErrorText(error));
  }
  // Has to come before the screen description, which writes the version into the file.
  EGifSetGifVersion(gif, false);
  const auto fail = [&](const std::string& step) {
    // The code is read first because closing frees gif. The colour map belongs to this function
    // and must be freed on each way out.
    const int code = gif->Error;
    EGifCloseFile(gif, nullptr);
    GifFreeMapObject(colourMap);
    throw std::runtime_error("cannot encode the GIF " + step + ": " + gifErrorText(code));
  };
  // An exact match as long as the banner still shows plain window blue; the search itself would
  // return the next larger colour instead.
  const auto background = std::lower_bound(colours.begin(), colours.end(), toRgb(windowBlue)) - colours.begin();
  if (EGifPutScreenDesc(gif, bitmap.width, bitmap.height, 8, int(background), colourMap) == GIF_ERROR)
    fail("screen description");
  // No colour table of its own, so the image uses the global one.
  if (EGifPutImageDesc(gif, 0, 0, bitmap.width, bitmap.height, false, nullptr) == GIF_ERROR) fail("image description");
  std::vector<GifPixelType> line(std::size_t(bitmap.width));
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x)
      line[std::size_t(x)] =
          GifPixelType(std::lower_bound(colours.begin(), colours.end(), bitmap.at(x, y)) - colours.begin());
    if (EGifPutLine(gif, line.data(), bitmap.width) == GIF_ERROR) fail("pixels");
  }
  // Finishes the file and releases gif, so a failure is reported through error instead of
  // gif->Error.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) {
    GifFreeMapObject(colourMap);
    throw std::runtime_error("cannot finish the GIF: " + gifErrorText(error));
  }
  GifFreeMapObject(colourMap);
  return bytes;
}

// Draws and writes the pictures one after another, replacing existing files. An exception stops
// the run and leaves the files already written in place.
void writeResources(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  writeBytes(folder / "skin.bmp", encodeBmp(drawSkin()));
  writeBytes(folder / "colour.bmp", encodeBmp(drawColourButton()));
  writeBytes(folder / "export.bmp", encodeBmp(drawExportButton()));
  writeBytes(folder / "about.bmp", encodeBmp(drawAboutButton()));
  writeBytes(folder / "close.bmp", encodeBmp(drawCloseButton()));
  writeBytes(folder / "banner.gif", encodeGif(drawBanner()));
  writeBytes(folder / "pellimo.ico", encodeIcon(drawIcon()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pellimo-make-resources OUTDIR\n";
    return 2;
  }
  // Drawing checks, encoding and file errors all arrive here as exceptions and end with status 1;
  // wrong usage gives 2.
  try {
    writeResources(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "pellimo-make-resources: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
