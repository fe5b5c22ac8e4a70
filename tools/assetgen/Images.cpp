// Every image and sprite sheet of the game, by kind.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "Art.h"

namespace ag {

namespace {

// The order matters, because bright() picks by position and callers step through it with fixed
// factors. Moving an entry recolours the keys, tiles, title letters, number bubbles, flowers and
// catalogue items together, and the 8 in bright() has to match the number of entries.
const Rgb kBright[] = {pal::red, pal::orange, pal::gold, pal::green, pal::teal, pal::blue, pal::purple, pal::pink};
// The second remainder handles negative numbers, since C++ gives -1 % 8 as -1: adding 8 makes it
// 7, so -1 yields pink. A large index wraps round, so 13 gives entry 5, blue.
Rgb bright(int i) { return kBright[((i % 8) + 8) % 8]; }

// Sets just the fill colour and the outline. The other fields keep TextStyle's own defaults, and
// callers that need another alignment, a shadow or a line spacing set it on the returned copy.
TextStyle bold(Rgb c, double outline = 0, Rgb oc = pal::ink) {
    TextStyle s;
    s.color = c;
    s.outlineWidth = outline;
    s.outline = oc;
    return s;
}

// ---- backdrops -----------------------------------------------------------

void skyScene(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, double ground, Rgb hill1, Rgb hill2) {
    verticalGradient(cr, 0, 0, w, h, top, bottom);
    sunBurst(cr, w * 0.12, h * 0.16, h * 0.07, pal::sun);
    cloud(cr, w * 0.32, h * 0.14, h * 0.09, 0.85);
    cloud(cr, w * 0.70, h * 0.10, h * 0.07, 0.8);
    cloud(cr, w * 0.88, h * 0.30, h * 0.06, 0.7);
    // The far ridge goes first so that the near one covers its foot. ground is a height in canvas
    // units, not a fraction: with h = 1000 and ground = 700 the far ridge is placed at 650 and the
    // near one at 700.
    hills(cr, w, h, ground - h * 0.05, hill1, h * 0.03, 0.7);
    hills(cr, w, h, ground, hill2, h * 0.025, 2.1);
}

void dots(cairo_t* cr, double w, double h, Rgb c, double a, double step) {
    // Rows lie at half a step plus whole steps, so y / step truncates to the row number and odd
    // rows start half a step further right. With step 96 the first row starts at x = 48 and the
    // second, at y = 144, at x = 96. The step must be above zero or the loops never end.
    for (double y = step / 2; y < h; y += step)
        for (double x = step / 2 + (static_cast<int>(y / step) % 2) * step / 2; x < w; x += step)
            circle(cr, x, y, step * 0.08, c, a);
}

void backdrop(cairo_t* cr, const std::string& which, double w, double h) {
    if (which == "quiz") {
        skyScene(cr, w, h, pal::sky, pal::skyLight, h * 0.70, pal::grass, pal::grassDark);
        // a calm bar along the top keeps the white score and clock legible
        roundRectPath(cr, -40, -40, w + 80, 150, 40);
        // The bar starts 40 units outside the canvas at the left, right and top, and its corners
        // have a radius of 40, so the rounding falls outside too. What shows is a band across the
        // full width, from 0 down to 110.
        setColor(cr, pal::navy, 0.55);
        cairo_fill(cr);
    } else if (which == "menu") {
        skyScene(cr, w, h, mix(pal::sky, pal::blue, 0.3), pal::skyLight, h * 0.80, pal::sand, pal::sandDark);
    } else if (which == "white") {
        verticalGradient(cr, 0, 0, w, h, pal::white, pal::cream);
    } else if (which == "splash") {
        verticalGradient(cr, 0, 0, w, h, mix(pal::sun, pal::cream, 0.5), mix(pal::orange, pal::pink, 0.3));
        // The multiples wrapped by fmod scatter the circles without random numbers, so each run
        // paints the same picture. Radii cycle through 120, 190 and 260.
        for (int i = 0; i < 9; ++i)
            circle(cr, std::fmod(i * 419.0, w), std::fmod(i * 263.0 + 120, h), 120 + (i % 3) * 70, pal::white, 0.18);
        dots(cr, w, h, pal::white, 0.25, 96);
    } else if (which == "score") {
        verticalGradient(cr, 0, 0, w, h, mix(pal::purple, pal::navy, 0.4), pal::purple);
        for (int i = 0; i < 40; ++i) {
            // Wrapping y at 90% of the height keeps the star centres out of the bottom tenth. As
            // with the splash circles, the positions depend on nothing but i and the canvas size.
            double x = std::fmod(i * 367.3, w), y = std::fmod(i * 211.7, h * 0.9);
            starPath(cr, x, y, 10 + (i % 4) * 5, 5 + (i % 4) * 2, 5);
            setColor(cr, pal::gold, 0.5);
            cairo_fill(cr);
        }
    } else if (which == "credits") {
        verticalGradient(cr, 0, 0, w, h, mix(pal::teal, pal::navy, 0.35), pal::teal);
        dots(cr, w, h, pal::white, 0.10, 128);
        for (int i = 0; i < 36; ++i) {
            double x = std::fmod(i * 331.7, w), y = std::fmod(i * 197.3, h);
            starPath(cr, x, y, 14 + (i % 4) * 6, 6 + (i % 4) * 2, 5, i * 13);
            // Each star whose number divides by three is white and the other two of the three are
            // gold, so the 36 stars split into 12 white and 24 gold.
            setColor(cr, i % 3 ? pal::gold : pal::white, 0.45);
            cairo_fill(cr);
        }
    } else if (which == "catalogue") {
        verticalGradient(cr, 0, 0, w, h, pal::sky, pal::skyLight);
        dots(cr, w, h, pal::white, 0.4, 110);
        // These two boxes use fixed units and do not follow w and h. The cream panel covers x 500
        // to 1550 and y 240 to 1390; the white area inside it runs from 540 to 1510 and 490 to
        // 1350, which leaves a free cream strip of 250 units at the top. A canvas of another size
        // needs new numbers here.
        bubbleBox(cr, 500, 240, 1050, 1150, 60, pal::cream, 16);
        roundRectPath(cr, 540, 490, 970, 860, 36);
        setColor(cr, pal::white);
        cairo_fill(cr);
    } else {  // portal
        // This branch also catches every name not listed above, so a mistyped backdrop name gives
        // this picture and no error.
        verticalGradient(cr, 0, 0, w, h, mix(pal::blue, pal::purple, 0.3), pal::sky);
        dots(cr, w, h, pal::white, 0.15, 120);
    }
}

// ---- buttons and icons ---------------------------------------------------

void roundButton(cairo_t* cr, double w, double h, Rgb c, const std::string& ic) {
    // Taking the shorter side keeps the button a true circle on a canvas that is not square.
    double s = std::min(w, h);
    // The face sits 2% above the middle and the dark disc 4% below the face, which together just
    // fill the canvas. With s = 200 the face starts at y = 4 and the dark disc ends at 196; the
    // rim of 7 adds 3.5 outside the face, so half a unit is left at the top. A larger radius would
    // be cut off.
    double r = s * 0.46, cx = w / 2, cy = h / 2 - s * 0.02;
    circle(cr, cx, cy + s * 0.04, r, darker(c, 0.65));
    // Starts a fresh sub-path, so that cairo does not join an earlier current point to the start
    // of the arc with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The inner circle is shifted up and to the left, which puts the light spot there. It still
    // lies wholly inside the outer one: the shift is 0.5 r and its own radius 0.1 r.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    Rgb l = mix(c, pal::white, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can go as soon as the fill is
    // done. The path was preserved because the white rim below strokes the same circle.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, std::max(2.0, s * 0.035));
    setColor(cr, pal::white);
    cairo_stroke(cr);
    // The gloss comes before the icon so that it tints the face and not the symbol.
    ellipse(cr, cx, cy - r * 0.55, r * 0.55, r * 0.22, pal::white, 0.3);
    icon(cr, ic, cx, cy, s * 0.52, pal::white);
}

void closeButton(cairo_t* cr, double w, double h, double d) {
    // Moves the origin so that a d by d button stands in the middle of a larger canvas, whose
    // remainder stays unpainted. On a 400 by 400 canvas with d = 220 the button starts at 90, 90.
    cairo_save(cr);
    cairo_translate(cr, (w - d) / 2, (h - d) / 2);
    roundButton(cr, d, d, pal::red, "x");
    cairo_restore(cr);
}

}  // namespace

// Draws one symbol around the point (cx, cy), with all measures as fractions of s, so it scales
// freely. Save and restore keep the round caps, joins and colours from leaking into the caller's
// later strokes. An unknown name paints nothing and reports nothing, which leaves a button with a
// blank face.
void icon(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, c);
    if (name == "home") {
        cairo_move_to(cr, cx - s * 0.5, cy - s * 0.02);
        cairo_line_to(cr, cx, cy - s * 0.48);
        cairo_line_to(cr, cx + s * 0.5, cy - s * 0.02);
        cairo_set_line_width(cr, s * 0.13);
        cairo_stroke(cr);
        roundRectPath(cr, cx - s * 0.33, cy - s * 0.08, s * 0.66, s * 0.54, s * 0.06);
        cairo_fill(cr);
        roundRectPath(cr, cx - s * 0.09, cy + s * 0.14, s * 0.18, s * 0.32, s * 0.05);
        // The door is a translucent dark layer over the wall, so it takes on a shade of whatever
        // colour the icon was asked for.
        setColor(cr, pal::ink, 0.35);
        cairo_fill(cr);
    } else if (name == "star") {
        starPath(cr, cx, cy, s * 0.52, s * 0.22, 5);
        cairo_fill(cr);
    } else if (name == "?" || name == "i") {
        TextStyle st = bold(c);
        // The glyph's box is centred on the point: 0.7 s to each side and 0.75 s above and below,
        // which is larger than the nominal s by s.
        fitText(cr, name, cx - s * 0.7, cy - s * 0.75, s * 1.4, s * 1.5, s * 2.2, st);
    } else if (name == "share") {
        double r = s * 0.13;
        double px[3] = {cx - s * 0.32, cx + s * 0.30, cx + s * 0.30}, py[3] = {cy, cy - s * 0.32, cy + s * 0.32};
        cairo_set_line_width(cr, s * 0.09);
        // One path runs from the upper right dot through the left dot to the lower right one. The
        // dots are painted afterwards, so they cover the line ends and the bend.
        cairo_move_to(cr, px[1], py[1]);
        cairo_line_to(cr, px[0], py[0]);
        cairo_line_to(cr, px[2], py[2]);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) circle(cr, px[i], py[i], r, c);
    } else if (name == "again") {
        cairo_set_line_width(cr, s * 0.14);
        cairo_new_sub_path(cr);
        // The arc runs clockwise on screen from -63 to 243 degrees, a sweep of 306, and leaves a
        // gap of 54 degrees near the top for the arrowhead.
        cairo_arc(cr, cx, cy, s * 0.34, -M_PI * 0.35, M_PI * 1.35);
        cairo_stroke(cr);
        // This angle must equal the start of the arc above, or the arrowhead comes loose from the
        // ring. With s = 100 the point lies about 15 right of the centre and 30 above it, and the
        // three corners are offsets from there.
        double a = -M_PI * 0.35, ax = cx + s * 0.34 * std::cos(a), ay = cy + s * 0.34 * std::sin(a);
        cairo_move_to(cr, ax + s * 0.20, ay - s * 0.05);
        cairo_line_to(cr, ax - s * 0.02, ay + s * 0.22);
        cairo_line_to(cr, ax - s * 0.14, ay - s * 0.16);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (name == "play") {
        cairo_move_to(cr, cx - s * 0.28, cy - s * 0.40);
        cairo_line_to(cr, cx + s * 0.42, cy);
        cairo_line_to(cr, cx - s * 0.28, cy + s * 0.40);
        cairo_close_path(cr);
        cairo_set_line_width(cr, s * 0.08);
        // Stroking the outline first with round joins gives the triangle soft corners; the fill
        // then closes the middle.
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    } else if (name == "x") {
        cairo_set_line_width(cr, s * 0.18);
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
        // A second move_to starts a new sub-path, so both bars of the cross go into one stroke and
        // their crossing is not painted twice, which would show with a translucent colour.
        cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
        cairo_stroke(cr);
    } else if (name == "back") {
        cairo_set_line_width(cr, s * 0.16);
        cairo_move_to(cr, cx + s * 0.35, cy);
        // The shaft stops at 0.30 s, short of the tip at 0.36 s. Its round end reaches 0.38 s,
        // while the arrowhead's line reaches 0.44 s, so the shaft never sticks out in front.
        cairo_line_to(cr, cx - s * 0.30, cy);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.05, cy - s * 0.32);
        cairo_line_to(cr, cx - s * 0.36, cy);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.32);
        cairo_stroke(cr);
    } else if (name == "check") {
        cairo_set_line_width(cr, s * 0.18);
        cairo_move_to(cr, cx - s * 0.36, cy + s * 0.02);
        cairo_line_to(cr, cx - s * 0.10, cy + s * 0.28);
        cairo_line_to(cr, cx + s * 0.38, cy - s * 0.30);
        cairo_stroke(cr);
    } else if (name == "lamp") {
        circle(cr, cx, cy - s * 0.10, s * 0.30, c);
        roundRectPath(cr, cx - s * 0.15, cy + s * 0.16, s * 0.30, s * 0.24, s * 0.05);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

namespace {

// ---- quiz page -----------------------------------------------------------

void keyCap(cairo_t* cr, double w, double h, const std::string& letter) {
    // Expects a capital letter. The factor 3 shares no divisor with the 8 colours, so neighbours
    // differ and eight letters in a row get eight colours: A is 0, red; B is 3, green; C is 6,
    // purple; D is 9, which wraps to 1, orange. tile() uses the same formula, so a letter keeps
    // its hue on key and tile; change both together.
    int idx = letter[0] - 'A';
    Rgb c = bright(idx * 3);
    bubbleBox(cr, 3, 3, w - 6, h - 6, 24, c, 10);
    TextStyle st = bold(pal::white, 4, darker(c, 0.45));
    // The text box leaves 8 units above and 22 below, so the letter stands a little above the
    // middle of the cap.
    fitText(cr, letter, 12, 8, w - 24, h - 30, 100, st);
}

void tile(cairo_t* cr, double w, double h, const std::string& letter) {
    Rgb c = bright((letter[0] - 'A') * 3);
    // The white outline is 5% of the shorter side but at least 2 units: a tile 100 wide and 120
    // high gets 5, and one of 30 by 30 would get 1.5 and is raised to 2.
    TextStyle st = bold(darker(c, 0.95), std::max(2.0, std::min(w, h) * 0.05), pal::white);
    glyphFill(cr, letter, 0, 0, w, h, st);
}

// The letter boxes of a strip stand one under each tile place: the row's
// param lists their centres, in the strip's own units.
constexpr double kBoxW = 147;      // from the outer edge of the border to the other
// The border counts as part of the box width, so the path that strip() strokes is inset by half of
// this on each side.
constexpr double kBoxBorder = 5;
constexpr double kBoxMinW = 120;   // still wider than any letter tile
constexpr double kBoxMargin = 1;   // left empty along the strip's edges
// kBoxLipBottom is the distance from the bottom of the strip up to the middle of the border line.
// The border therefore ends at h - 9.5, and the shadow, which goes on to h - 2, shows below it as
// a lip.
constexpr double kBoxTop = kBoxMargin, kBoxLipBottom = 12, kBoxRadius = 26;

// The tile places of the outermost letters come close to the strip's ends,
// some closer than half a box: such a box keeps its inner side and has its
// outer side pulled in, so that its border shows whole inside the picture.
// Only a box that would be left too narrow is moved in instead.
struct LetterBox {
    // centre stays the tile's place even when the box around it is trimmed or moved, so it is not
    // always the middle of left and right. The letter's mark is placed by centre.
    double centre, left, right;  // left and right: the outer edges of the border
};

// Turns the comma-separated centres into box edges in strip units. An empty list is valid and
// gives no boxes. On false, err is set and boxes may already hold the entries before the bad one,
// so the caller should not use them.
bool stripBoxes(double w, const std::string& centres, std::vector<LetterBox>& boxes, std::string& err) {
    std::stringstream ss(centres);
    std::string part;
    // getline yields no extra part after a trailing comma, so "10,20," gives two centres, but
    // "10,,20" gives an empty part in the middle, which is refused below.
    while (std::getline(ss, part, ',')) {
        char* end = nullptr;
        double x = std::strtod(part.c_str(), &end);
        // Three separate cases: an empty part would otherwise be read as 0, leftover characters
        // catch entries such as "12px", and isfinite catches "inf" and "nan", which strtod accepts
        // as numbers.
        if (part.empty() || *end != '\0' || !std::isfinite(x)) {
            err = "bad letter box centre \"" + part + "\"";
            return false;
        }
        // Example with w = 1000: a centre at 60 would span -13.5 to 133.5, so the left side is cut
        // to 1. The box is then 132.5 wide and stays as it is.
        double left = std::max(x - kBoxW / 2, kBoxMargin);
        double right = std::min(x + kBoxW / 2, w - kBoxMargin);
        // A centre at 30 leaves 1 to 103.5, only 102.5 wide, so the right side is pushed out to
        // 121. At the other end a centre at 970 leaves 896.5 to 999 and the left side goes back to
        // 879.
        if (right - left < kBoxMinW) {
            // The exact comparison works because max() hands back kBoxMargin itself when it trims
            // the left side; no rounding comes between.
            if (left == kBoxMargin)
                right = left + kBoxMinW;
            else
                left = right - kBoxMinW;
        }
        // Tested after the widening, since that can push a box over the opposite edge. With w =
        // 100 a centre at 50 gives 1 to 99, gets widened to 121 and is refused. Centres outside
        // the strip are refused here too.
        if (x < kBoxMargin || x > w - kBoxMargin || left < kBoxMargin || right > w - kBoxMargin) {
            err = "the letter box at " + part + " does not fit the strip";
            return false;
        }
        boxes.push_back({x, left, right});
    }
    return true;
}

bool strip(cairo_t* cr, double w, double h, const std::string& centres, std::string& err) {
    std::vector<LetterBox> boxes;
    // All centres are checked before the first stroke, so a bad list leaves the canvas untouched.
    if (!stripBoxes(w, centres, boxes, err)) return false;
    const double half = kBoxBorder / 2;
    for (const auto& [centre, left, right] : boxes) {
        // the border's path runs along the middle of the line
        const double bx = left + half, bw = right - left - kBoxBorder;
        // Insetting by half the border keeps its outer edge on the computed box. For a box from 1
        // to 133.5 the path starts at 3.5 and is 127.5 wide, ending at 131; the line adds 2.5 on
        // each side.
        const double top = kBoxTop + half, bh = h - kBoxLipBottom - top;
        // The shadow goes first and reaches 10 units lower than the border's path, so only its
        // lower edge stays in view below the almost opaque white face.
        roundRectPath(cr, bx, 10, bw, h - 12, kBoxRadius);
        setColor(cr, pal::navy, 0.25);
        cairo_fill(cr);
        roundRectPath(cr, bx, top, bw, bh, kBoxRadius);
        setColor(cr, pal::white, 0.95);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, kBoxBorder);
        setColor(cr, pal::blue);
        cairo_stroke(cr);
        // a short line where the letter will stand
        roundRectPath(cr, centre - 39, h - 36, 78, 6, 3);
        setColor(cr, pal::skyLight, 0.8);
        cairo_fill(cr);
    }
    return true;
}

void keyboardBack(cairo_t* cr, double w, double h) {
    roundRectPath(cr, 4, 10, w - 8, h - 12, 60);
    setColor(cr, pal::navy, 0.25);
    cairo_fill(cr);
    // The plate ends at h - 10 and the shadow at h - 2, which leaves a lip of 8 units. The plate
    // is translucent, so shadow and backdrop also show faintly through it.
    roundRectPath(cr, 4, 4, w - 8, h - 14, 60);
    setColor(cr, pal::white, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, pal::white, 0.9);
    cairo_stroke(cr);
}

void heart(cairo_t* cr, double w, double h) {
    // the hearts stand so high that their top rows are off the canvas: keep
    // the heart in the lower part of the picture so it shows whole
    cairo_translate(cr, 0, h * 0.15);
    // Must follow the translation, which needs the full height. From here on h is the reduced
    // height, and the drawing area covers 15% to 99% of the picture. The shift is not undone on
    // return, so anything drawn on this canvas afterwards would be moved down as well.
    h *= 0.84;
    heartPath(cr, w / 2, h / 2 + 4, w * 0.98, h * 0.86);
    setColor(cr, darker(pal::red, 0.6));
    cairo_fill(cr);
    heartPath(cr, w / 2, h / 2, w * 0.96, h * 0.84);
    setColor(cr, pal::red);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, pal::white);
    cairo_stroke(cr);
    ellipse(cr, w * 0.32, h * 0.33, w * 0.12, h * 0.08, pal::white, 0.6);
}

void badge(cairo_t* cr, double w, double h) {
    // ribbon tails under a round medal
    for (int side = -1; side <= 1; side += 2) {
        // The tails are painted before the medal, so that it covers their upper ends. Their
        // sideways offsets are fixed units, while the heights follow h.
        cairo_move_to(cr, w / 2 + side * 18, h * 0.50);
        cairo_line_to(cr, w / 2 + side * 70, h * 0.98);
        cairo_line_to(cr, w / 2 + side * 40, h * 0.90);
        cairo_line_to(cr, w / 2 + side * 14, h * 0.99);
        cairo_line_to(cr, w / 2 - side * 6, h * 0.55);
        cairo_close_path(cr);
        setColor(cr, side < 0 ? pal::blue : pal::teal);
        cairo_fill(cr);
    }
    // The radius follows w but the centre height is fixed at 136. The disc shows whole at the top
    // as long as 0.47 w stays below 136, that is up to a width of about 289.
    double r = w * 0.47, cy = 136;
    circle(cr, w / 2, cy + 5, r, darker(pal::orange, 0.6));
    circle(cr, w / 2, cy, r, pal::gold);
    circle(cr, w / 2, cy, r * 0.82, pal::orange);
    ellipse(cr, w / 2, cy - r * 0.5, r * 0.5, r * 0.18, pal::white, 0.3);
}

void scoreIcon(cairo_t* cr, double w, double h) {
    // Both radii come from w, so the canvas has to be at least about as high as it is wide. The
    // darker star lies 4 units lower and shows as an edge under the gold one.
    starPath(cr, w / 2, h / 2 + 4, w * 0.50, w * 0.22, 5);
    setColor(cr, darker(pal::gold, 0.6));
    cairo_fill(cr);
    starPath(cr, w / 2, h / 2, w * 0.50, w * 0.22, 5);
    setColor(cr, pal::gold);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::white);
    cairo_stroke(cr);
}

void hintButton(cairo_t* cr, double w, double h, const std::string& which) {
    // Only "i" gives the lamp, with the letter laid over its bulb; any other value, empty
    // included, gives the question mark.
    if (which == "i") {
        roundButton(cr, w, h, pal::gold, "lamp");
        TextStyle st = bold(pal::orange);
        fitText(cr, "i", w * 0.38, h * 0.20, w * 0.24, h * 0.36, 80, st);
    } else {
        roundButton(cr, w, h, pal::purple, "?");
    }
}

void checkMark(cairo_t* cr, double w, double h) { roundButton(cr, w, h, pal::green, "check"); }

void panel(cairo_t* cr, double w, double h, const std::string& text) {
    bubbleBox(cr, 10, 10, w - 20, h - 20, 70, pal::cream, 22);
    // Only the heading bar, down to y = 280, is filled in. The cream area below stays blank.
    roundRectPath(cr, 40, 40, w - 80, 240, 50);
    setColor(cr, pal::orange);
    cairo_fill(cr);
    TextStyle st = bold(pal::white, 5, darker(pal::orange, 0.5));
    fitText(cr, text, 70, 50, w - 140, 220, 120, st);
}

void textButton(cairo_t* cr, double w, double h, const std::string& text) {
    // The label decides the colour by exact comparison: "TIDAK" is red and everything else green.
    // Rewording or changing the case of that label also changes its colour.
    Rgb c = text == "YA" ? pal::green : text == "TIDAK" ? pal::red : pal::green;
    // the yes and no buttons stand 367 units apart: keep each well inside
    double bw = h < 120 ? w * 0.92 : w * 0.80, bh = std::min(h * 0.92, w * 0.55);
    // Low buttons use nearly the whole canvas, taller ones are kept from growing too high for
    // their width. 300 by 100 gives 276 by 94; 300 by 200 gives 240 wide and min(184, 165) = 165
    // high.
    if (h < 120) bh = h * 0.94;
    bubbleBox(cr, (w - bw) / 2, (h - bh) / 2, bw, bh, std::min(bw, bh) * 0.3, c);
    TextStyle st = bold(pal::white, std::max(2.0, bh * 0.03), darker(c, 0.45));
    fitText(cr, text, (w - bw) / 2 + bw * 0.1, (h - bh) / 2 + bh * 0.12, bw * 0.8, bh * 0.62, bh * 0.6, st);
}

void rays(cairo_t* cr, double w, double h, const std::string& which) {
    Rgb a = which == "orange" ? pal::orange : pal::purple;
    Rgb b = mix(a, pal::white, 0.35);
    // R is the full diagonal, twice the distance from the centre to a corner, so the straight
    // outer edges of the wedges stay well outside the picture.
    double cx = w / 2, cy = h / 2, R = std::hypot(w, h);
    bool clipRound = which != "orange";
    if (clipRound) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, std::min(w, h) / 2, 0, 2 * M_PI);
        // The clip stays in force until the method returns, so it also bounds the final paint.
        // Without it the glow and rays would spill out of the circle into the corners.
        cairo_clip(cr);
    }
    circle(cr, cx, cy, R, b);
    const int n = 24;
    // Stepping by two paints every second of the 24 sectors: 12 wedges of 15 degrees, with the
    // lighter disc showing through between them.
    for (int i = 0; i < n; i += 2) {
        double a0 = i * 2 * M_PI / n, a1 = (i + 1) * 2 * M_PI / n;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + R * std::cos(a0), cy + R * std::sin(a0));
        cairo_line_to(cr, cx + R * std::cos(a1), cy + R * std::sin(a1));
        cairo_close_path(cr);
        setColor(cr, a);
        cairo_fill(cr);
    }
    // White fades from 75% at the centre to nothing at 35% of the radius. Past the last stop a
    // gradient keeps its end colour, here fully transparent, so painting the whole surface
    // brightens just the middle.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::min(w, h) / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void banner(cairo_t* cr, double w, double h, const std::string& text) {
    // The wording picks the variant: a text containing "BERHASIL" gets the green banner and the
    // praise below, any other the blue one and the encouragement. A change of the title text has
    // to keep that word.
    bool win = text.find("BERHASIL") != std::string::npos;
    Rgb c = win ? pal::green : pal::blue;
    // ribbon ends
    for (int side = -1; side <= 1; side += 2) {
        double ex = side < 0 ? 40 : w - 40;
        cairo_move_to(cr, w / 2 + side * (w * 0.36), h * 0.42);
        cairo_line_to(cr, ex, h * 0.46);
        // The middle point lies 90 units further in than the two corners, at 130 on the left and w
        // - 130 on the right, and cuts the swallowtail. The inner ends lie at 14% and 86% of the
        // width, where the main box, painted next from 12% to 88%, hides them.
        cairo_line_to(cr, ex + side * -90, h * 0.62);
        cairo_line_to(cr, ex, h * 0.78);
        cairo_line_to(cr, w / 2 + side * (w * 0.36), h * 0.74);
        cairo_close_path(cr);
        setColor(cr, darker(c, 0.7));
        cairo_fill(cr);
    }
    bubbleBox(cr, w * 0.12, h * 0.30, w * 0.76, h * 0.42, 90, c, 26);
    TextStyle st = bold(pal::white, 10, darker(c, 0.45));
    st.shadow = true;
    fitText(cr, text, w * 0.16, h * 0.32, w * 0.68, h * 0.34, 260, st);
    for (int i = 0; i < 7; ++i) {
        // Seven stars go from 18% to about 82% of the width, with the odd ones slightly higher, so
        // that they form a zigzag above the ribbon.
        double x = w * (0.18 + i * 0.107), y = h * (i % 2 ? 0.16 : 0.20);
        starPath(cr, x, y, 52 - (i % 3) * 10, 22 - (i % 3) * 4, 5, -90 + i * 9);
        setColor(cr, i % 2 ? pal::gold : pal::pink);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        setColor(cr, pal::white);
        cairo_stroke(cr);
    }
    roundRectPath(cr, w * 0.13, h * 0.80, w * 0.74, h * 0.14, h * 0.07);
    setColor(cr, pal::navy, 0.75);
    cairo_fill(cr);
    if (!win) {
        TextStyle s2 = bold(pal::white, 6, pal::navy);
        fitText(cr, "Jangan menyerah, ayo main lagi!", w * 0.15, h * 0.80, w * 0.7, h * 0.14, 90, s2);
    } else {
        TextStyle s2 = bold(pal::white, 6, darker(pal::green, 0.45));
        fitText(cr, "Kamu hebat! Semua nama nabi sudah dieja.", w * 0.12, h * 0.80, w * 0.76, h * 0.14, 90, s2);
    }
}

// ---- splash --------------------------------------------------------------

void pawPrint(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    ellipse(cr, cx, cy + s * 0.18, s * 0.34, s * 0.28, c);
    for (int i = 0; i < 4; ++i) {
        // Toe angles are -150, -110, -70 and -30 degrees. Since y grows downwards, -90 points up,
        // so the toes fan out evenly above the pad.
        double a = (-150 + i * 40) * M_PI / 180;
        ellipse(cr, cx + s * 0.46 * std::cos(a), cy + s * 0.18 + s * 0.52 * std::sin(a), s * 0.12, s * 0.15, c);
    }
}

void imprint(cairo_t* cr, double w, double h) {
    bubbleBox(cr, 10, 20, w - 20, h - 40, 80, pal::white, 16);
    pawPrint(cr, 150, h * 0.44, 180, pal::orange);
    TextStyle st = bold(pal::navy);
    st.align = Align::Left;
    // The text starts at 270 to clear the paw: its outermost toe ends at about 243, which is 150
    // for the centre, 72 for the toe's offset and 22 for its half width.
    fitText(cr, "TEMBARA", 270, 70, w - 310, 190, 170, st);
    TextStyle s2 = bold(pal::orange);
    s2.align = Align::Left;
    fitText(cr, "studio permainan anak", 276, 265, w - 320, 90, 70, s2);
}

void openingBox(cairo_t* cr, double w, double h) {
    // a big gift box with a bow: the cat will pop out of it
    Rgb c = pal::blue;
    // Order gives the depth: body, then the lid over its upper edge, the ribbon over both, the bow
    // loops, and last the knot over their inner ends.
    bubbleBox(cr, 60, 300, w - 120, h - 330, 80, c, 30);
    roundRectPath(cr, 20, 200, w - 40, 200, 60);
    setColor(cr, mix(c, pal::white, 0.2));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 10);
    setColor(cr, darker(c, 0.55));
    cairo_stroke(cr);
    // The ribbon runs from the top of the lid at 200 to h - 30, which is also the bottom of the
    // body; these numbers belong together.
    roundRectPath(cr, w / 2 - 80, 200, 160, h - 230, 20);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + side * 130, 130);
        cairo_rotate(cr, side * 0.35);
        ellipse(cr, 0, 0, 150, 85, pal::gold);
        ellipse(cr, side * 20, 0, 70, 35, darker(pal::gold, 0.8));
        cairo_restore(cr);
    }
    circle(cr, w / 2, 170, 60, darker(pal::gold, 0.85));
    // Star centres run from x = 170 to 995 in fixed steps, so the box needs a canvas more than
    // 1039 units wide to show the last one whole.
    for (int i = 0; i < 6; ++i) {
        starPath(cr, 170 + i * 165, 560 + (i % 2) * 140, 44, 18, 5);
        setColor(cr, pal::white, 0.8);
        cairo_fill(cr);
    }
}

// The cat: a round orange cartoon cat, frame f of n, drawn in a w x h box.
void cat(cairo_t* cr, double w, double h, int f, int n) {
    // t runs from 0 up to, but not including, 1. The bob, head and tail use whole sine periods of
    // it, so frame n would equal frame 0 and the loop closes without a jump. The tail swings twice
    // while the body bobs once.
    double t = double(f) / n;
    double bob = std::sin(t * 2 * M_PI) * h * 0.02;
    // The figure is laid out for a box 600 units high and scaled by height alone; the width only
    // centres it. A narrow frame would therefore cut off the tail rather than shrink the cat.
    double s = h / 600.0;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.53 + bob);
    cairo_scale(cr, s, s);
    Rgb fur = pal::orange, dark = darker(pal::orange, 0.6);
    // tail
    double tail = std::sin(t * 4 * M_PI) * 0.5;
    cairo_save(cr);
    cairo_translate(cr, 130, 110);
    // The origin was moved to the root of the tail first, so the tail swings about that point and
    // not about the middle of the cat.
    cairo_rotate(cr, -0.6 + tail);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 44);
    setColor(cr, dark);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 90, -20, 130, -120, 90, -190);
    // The same curve is stroked twice, 44 wide in the dark shade and then 32 in the fur colour,
    // which leaves an outline of 6 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 32);
    setColor(cr, fur);
    cairo_stroke(cr);
    cairo_restore(cr);
    // body
    ellipse(cr, 0, 120, 165, 115, dark);
    ellipse(cr, 0, 112, 155, 105, fur);
    ellipse(cr, 0, 140, 90, 65, pal::cream);
    // paws; one waves in the middle frames
    double wave = (f >= 4 && f <= 10) ? std::sin((f - 4) / 6.0 * 2 * M_PI) * 40 : 0;
    ellipse(cr, -70, 215, 48, 30, pal::cream);
    // Taking the absolute value makes one sine period lift the paw twice, around frames 5 and 6
    // and again around 8 and 9, with a rest at 7. At frame 5 the sine is 0.87, wave about 35 and
    // the lift about 42. These frame numbers do not scale with n, so the sheet needs at least 11
    // frames for the whole wave.
    ellipse(cr, 70, 215 - std::fabs(wave) * 1.2, 48, 30, pal::cream);
    // head
    cairo_save(cr);
    // From here to the matching restore the ears, face and whiskers are drawn in the tilted frame,
    // so they all move with the head.
    cairo_rotate(cr, std::sin(t * 2 * M_PI) * 0.06);
    for (int side = -1; side <= 1; side += 2) {
        // Only the right ear twitches, in frames 2 and 9, when its tilt drops from 0.35 to 0.10.
        double twitch = (side > 0 && (f == 2 || f == 9)) ? -0.25 : 0;
        cairo_save(cr);
        cairo_translate(cr, side * 100, -160);
        cairo_rotate(cr, side * 0.35 + twitch * side);
        cairo_move_to(cr, -65, 50);
        cairo_line_to(cr, 0, -100);
        cairo_line_to(cr, 65, 50);
        cairo_close_path(cr);
        setColor(cr, dark);
        cairo_fill(cr);
        cairo_move_to(cr, -36, 30);
        cairo_line_to(cr, 0, -55);
        cairo_line_to(cr, 36, 30);
        cairo_close_path(cr);
        setColor(cr, pal::pink);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    ellipse(cr, 0, -80, 175, 140, dark);
    ellipse(cr, 0, -86, 165, 130, fur);
    // stripes
    for (int i = -1; i <= 1; ++i) {
        roundRectPath(cr, i * 38 - 9, -215, 18, 60, 9);
        setColor(cr, dark);
        cairo_fill(cr);
    }
    ellipse(cr, 0, -30, 90, 60, pal::cream);
    // Like the wave, these are fixed frame numbers; the second blink appears only in a sheet of 13
    // or more frames.
    bool blink = (f == 6 || f == 12);
    for (int side = -1; side <= 1; side += 2) {
        if (blink) {
            cairo_set_line_width(cr, 10);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, pal::ink);
            cairo_move_to(cr, side * 62 - 25, -95);
            cairo_curve_to(cr, side * 62 - 10, -80, side * 62 + 10, -80, side * 62 + 25, -95);
            cairo_stroke(cr);
        } else {
            ellipse(cr, side * 62, -100, 30, 38, pal::ink);
            circle(cr, side * 62 + 9, -112, 11, pal::white);
        }
        ellipse(cr, side * 105, -40, 24, 14, pal::pink, 0.7);
        cairo_set_line_width(cr, 5);
        setColor(cr, pal::ink);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, side * 70, -35 + k * 12);
            cairo_line_to(cr, side * 165, -45 + k * 22);
            cairo_stroke(cr);
        }
    }
    // nose and smile
    cairo_move_to(cr, -14, -55);
    cairo_line_to(cr, 14, -55);
    cairo_line_to(cr, 0, -40);
    cairo_close_path(cr);
    setColor(cr, pal::pink);
    cairo_fill(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, pal::ink);
    cairo_move_to(cr, 0, -40);
    cairo_curve_to(cr, -5, -20, -30, -18, -38, -32);
    // Going back to the foot of the nose starts the second half of the smile, so both halves share
    // one stroke.
    cairo_move_to(cr, 0, -40);
    cairo_curve_to(cr, 5, -20, 30, -18, 38, -32);
    cairo_stroke(cr);
    // Ends the head's tilt; the next restore ends the cat's own scale and position, giving the
    // caller its frame back.
    cairo_restore(cr);
    cairo_restore(cr);
}

// ---- menu and game start -------------------------------------------------

void logo(cairo_t* cr, double w, double h, const std::string& text) {
    // a soft cloud plate behind the title
    double s = h / 724.0;
    cairo_save(cr);
    // The cloud is laid out on a plate of 1204 by 724 and stretched to the canvas in both
    // directions. After the restore the title and the subtitle use fractions of w and h instead.
    cairo_scale(cr, w / 1204.0, s);
    // a fluffy cloud: one flat body and a row of puffs, drawn as one shape
    cairo_push_group(cr);
    ellipse(cr, 602, 430, 570, 170, pal::white);
    const double puffs[][3] = {{170, 390, 130}, {330, 300, 180}, {560, 250, 210}, {800, 290, 190}, {1010, 380, 140}};
    for (const auto& p : puffs) circle(cr, p[0], p[1], p[2], pal::white);
    cairo_pop_group_to_source(cr);
    // Inside the group the shapes are opaque, so overlaps leave no trace, and the transparency is
    // applied once to the result. Painting each puff at 0.9 would show denser patches where they
    // cross.
    cairo_paint_with_alpha(cr, 0.9);
    cairo_restore(cr);
    TextStyle st = bold(pal::orange, h * 0.018, pal::white);
    st.shadow = true;
    // the title letters in the game's colours, one after another
    std::string letters = text;
    // Each byte of the title gets a slot of equal width, so the text has to consist of single-byte
    // characters; a space uses a slot as well. Eight letters on a width of 1200 get 120 each,
    // starting at x = 120.
    double lw = w * 0.80 / letters.size();
    for (size_t i = 0; i < letters.size(); ++i) {
        // The step of 2 from 1 visits the entries 1, 3, 5 and 7, so the letters go orange, green,
        // blue, pink and then start again.
        TextStyle li = bold(bright(static_cast<int>(i) * 2 + 1), h * 0.016, pal::white);
        li.shadow = true;
        double x = w * 0.10 + i * lw;
        double y = h * 0.18 + (i % 2 ? h * 0.03 : 0);
        fitText(cr, std::string(1, letters[i]), x, y, lw, h * 0.46, h * 0.5, li);
    }
    TextStyle sub = bold(pal::white, h * 0.008, pal::navy);
    roundRectPath(cr, w * 0.17, h * 0.70, w * 0.66, h * 0.17, h * 0.085);
    setColor(cr, pal::navy);
    cairo_fill(cr);
    fitText(cr, "Ayo Eja Nama Nabi", w * 0.20, h * 0.715, w * 0.60, h * 0.14, h * 0.12, sub);
}

// The score screen's title: it lies over the top of the score board, so it
// keeps to the upper part of its image.
void scoreLogo(cairo_t* cr, double w, double h, const std::string& text) {
    // Same slot layout as in logo(), but all heights are squeezed into the upper part: the
    // subtitle's plate ends at 56% of the height. The plate is painted after the letters and lies
    // over the lower edge of their boxes.
    double lw = w * 0.80 / text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        TextStyle li = bold(bright(static_cast<int>(i) * 2 + 1), h * 0.02, pal::white);
        li.shadow = true;
        fitText(cr, std::string(1, text[i]), w * 0.10 + i * lw, h * 0.02 + (i % 2 ? h * 0.03 : 0), lw, h * 0.40, h * 0.42, li);
    }
    roundRectPath(cr, w * 0.25, h * 0.43, w * 0.50, h * 0.13, h * 0.065);
    setColor(cr, pal::gold);
    cairo_fill(cr);
    TextStyle sub = bold(pal::white, h * 0.006, darker(pal::orange, 0.6));
    fitText(cr, "SKOR KAMU", w * 0.28, h * 0.44, w * 0.44, h * 0.11, h * 0.1, sub);
}

void playButton(cairo_t* cr, double w, double h) { roundButton(cr, w, h, pal::green, "play"); }

void playShadow(cairo_t* cr, double w, double h) {
    // Up to 30% of the width the glow has its full strength, and it reaches zero at 50%, just at
    // the left and right edges, so no hard border shows.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, w * 0.30, w / 2, h / 2, w * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.8, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void instructions(cairo_t* cr, double w, double h) {
    // the board fits inside the canvas part of this wide image
    double bx = 235, by = 60, bw = w - 470, bh = h - 120;
    bubbleBox(cr, bx, by, bw, bh, 80, pal::cream, 24);
    roundRectPath(cr, bx + 40, by + 36, bw - 80, 180, 60);
    setColor(cr, pal::purple);
    cairo_fill(cr);
    TextStyle t = bold(pal::white, 6, darker(pal::purple, 0.5));
    fitText(cr, "Cara Bermain", bx + 60, by + 46, bw - 120, 160, 130, t);
    const char* lines[] = {
        "Lihat gambarnya, lalu tebak nama nabinya.",
        "Ketuk huruf di papan ketik untuk mengeja nama itu.",
        "Huruf salah? Satu hati hilang. Tiga hati hilang, coba lagi!",
        "Tombol ? membuka satu huruf. Lampu: cerita nabi.",
        "Waktumu 60 detik untuk semua nabi. Ayo cepat!",
    };
    Rgb icons[] = {pal::orange, pal::blue, pal::red, pal::purple, pal::green};
    // The count has to match both arrays above, lines and icons.
    for (int i = 0; i < 5; ++i) {
        // Rows start at y = 320 and follow every 185 units, the last at 1060. Its text box ends at
        // 1200, so the board, which ends at h - 60, needs a canvas higher than 1260. The number's
        // 100 by 100 box has the same centre as its disc, bx + 130 and y + 70.
        double y = by + 260 + i * 185;
        circle(cr, bx + 130, y + 70, 58, icons[i]);
        TextStyle n = bold(pal::white);
        fitText(cr, std::to_string(i + 1), bx + 80, y + 20, 100, 100, 90, n);
        TextStyle l = bold(pal::ink);
        l.align = Align::Left;
        fitText(cr, lines[i], bx + 220, y + 10, bw - 280, 130, 74, l);
    }
}

void basmala(cairo_t* cr, double w, double h) {
    verticalGradient(cr, 0, 0, w, h, mix(pal::teal, pal::navy, 0.5), pal::teal);
    for (int i = 0; i < 14; ++i) {
        // The 14 stars stand at x from 150 to 1905 and the text lines below at heights down to
        // 1300, all in fixed units, so this picture is tied to a canvas at least that large.
        double x = 150 + i * 135;
        starPath(cr, x, 80 + (i % 2) * 30, 18, 8, 8);
        setColor(cr, pal::gold, 0.7);
        cairo_fill(cr);
    }
    roundRectPath(cr, 160, 150, w - 320, 400, 120);
    setColor(cr, pal::white, 0.16);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    setColor(cr, pal::gold);
    cairo_stroke(cr);
    TextStyle ar;
    // This text needs a font with Arabic letters and vowel marks, so the default family is
    // replaced.
    ar.family = "Amiri";
    ar.color = pal::white;
    ar.outlineWidth = 4;
    ar.outline = darker(pal::teal, 0.5);
    // The code points stand in reading order, with each vowel mark after the letter it belongs to,
    // as Unicode requires. The pieces are joined into one string by the compiler, and the spaces
    // at their ends separate the words.
    fitText(cr, "\u0628\u0650\u0633\u0652\u0645\u0650 \u0671\u0644\u0644\u0651\u064E\u0647\u0650 "
                "\u0671\u0644\u0631\u0651\u064E\u062D\u0652\u0645\u064E\u0670\u0646\u0650 "
                "\u0671\u0644\u0631\u0651\u064E\u062D\u0650\u064A\u0645\u0650",
            220, 170, w - 440, 360, 260, ar);
    TextStyle lat = bold(pal::white, 4, pal::navy);
    fitText(cr, "Bismillahirrahmanirrahim", 300, 1040, w - 600, 140, 110, lat);
    TextStyle sub = bold(pal::gold, 3, pal::navy);
    fitText(cr, "Dengan nama Allah, Yang Maha Pengasih, Maha Penyayang", 260, 1190, w - 520, 110, 70, sub);
}

// The loading bar of the game start: frame f of n fills f twelfths.
void loadingFrame(cairo_t* cr, double w, double h, int f, int n) {
    double s = h / 430.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    // Everything is laid out 430 units high, and W is the canvas width in those units. A wider
    // canvas gets a longer bar, not a thicker one.
    double W = w / s;
    double bx = 120, by = 170, bw = W - 240, bh = 120;
    roundRectPath(cr, bx, by, bw, bh, 60);
    setColor(cr, pal::navy, 0.5);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 10);
    setColor(cr, pal::white);
    cairo_stroke(cr);
    // Frame f fills (f + 1) / n of the bar: with 12 frames the first shows one twelfth and the
    // last a full bar. No frame shows an empty bar.
    double fill = (bw - 30) * (f + 1) / n;
    roundRectPath(cr, bx + 15, by + 15, fill, bh - 30, 45);
    // The gradient spans the whole bar and not just the filled part, so a given spot keeps its
    // colour from frame to frame while the bar grows.
    cairo_pattern_t* g = cairo_pattern_create_linear(bx, 0, bx + bw, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::gold.r, pal::gold.g, pal::gold.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::orange.r, pal::orange.g, pal::orange.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // One star for each step reached so far, above the middle of its step. The newest is larger,
    // gold and 25 units higher, so it seems to hop along with the bar.
    for (int i = 0; i <= f; ++i) {
        double x = bx + 15 + (bw - 30) * (i + 0.5) / n;
        starPath(cr, x, by - 60 - (i == f ? 25 : 0), i == f ? 40 : 26, i == f ? 17 : 11, 5);
        setColor(cr, i == f ? pal::gold : pal::white, 0.95);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// ---- number bubbles ------------------------------------------------------

void bubble(cairo_t* cr, double w, double h, int number) {
    // The factor 5 shares no divisor with 8, so eight numbers in a row get eight colours: 1 is
    // blue, 2 gold (10 wraps to 2) and 3 pink (15 wraps to 7).
    Rgb c = bright(number * 5);
    double rx = w / 2 - 4, ry = h / 2 - 4;
    ellipse(cr, w / 2, h / 2 + 3, rx, ry, darker(c, 0.6));
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 - 1);
    cairo_scale(cr, rx, ry - 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The unit circle became an ellipse through the scaling, and the path keeps its shape after
    // the restore. Stroking must wait until here, or the pen would be scaled too and the white
    // border would be hugely wide and uneven.
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.38, h * 0.30, 2, w / 2, h / 2, std::max(rx, ry));
    Rgb l = mix(c, pal::white, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 5);
    setColor(cr, pal::white);
    cairo_stroke(cr);
    ellipse(cr, w * 0.36, h * 0.26, rx * 0.32, ry * 0.14, pal::white, 0.55);
    TextStyle st = bold(pal::white, 5, darker(c, 0.45));
    fitText(cr, std::to_string(number), w * 0.18, h * 0.16, w * 0.64, h * 0.66, h * 0.6, st);
}

// ---- score screen --------------------------------------------------------

void board(cairo_t* cr, double w, double h) {
    bubbleBox(cr, 10, 10, w - 20, h - 20, 90, pal::cream, 26);
    roundRectPath(cr, 50, 50, w - 100, h - 120, 70);
    cairo_set_line_width(cr, 8);
    setColor(cr, pal::gold, 0.8);
    cairo_stroke(cr);
}

void scoreBox(cairo_t* cr, double w, double h) { bubbleBox(cr, 6, 6, w - 12, h - 12, 70, pal::purple, 18); }

void bigStar(cairo_t* cr, double w, double h) {
    starPath(cr, w / 2, h / 2 + 6, w * 0.48, w * 0.21, 5);
    setColor(cr, darker(pal::gold, 0.6));
    cairo_fill(cr);
    starPath(cr, w / 2, h / 2, w * 0.48, w * 0.21, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.93, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::gold.r, pal::gold.g * 0.9, pal::gold.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 7);
    setColor(cr, pal::white);
    // Round joins hold the outline at the star's points to half the pen width, 3.5 units. The
    // default mitred join would draw them out into longer spikes.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// ---- credits -------------------------------------------------------------

void creditRoll(cairo_t* cr, double w, double h, const std::string& credits) {
    std::vector<std::string> lines;
    std::stringstream ss(credits);
    std::string l;
    while (std::getline(ss, l)) lines.push_back(l);
    // spread the lines over the whole roll: headings, lines and gaps in
    // proportion 1.6 : 1 : 0.9
    double units = 0;
    // First of two passes: it adds up the heights so that the drawing loop can spread them. A line
    // starting with '=' is a heading, and an empty line is a gap; a line holding just a space
    // counts as text.
    for (const auto& line : lines) units += line.empty() ? 0.9 : line[0] == '=' ? 1.6 : 1.0;
    // The 320 is the margin of 160 at the top and the same at the bottom. With h = 4000 and 75
    // units a line gets about 49; with 5 units it would get 736 and is held at 130, so short
    // credits end well above the bottom. The lower limit of 1 avoids dividing by zero for an empty
    // text.
    double unit = std::min(130.0, (h - 320) / std::max(1.0, units));
    roundRectPath(cr, 30, 20, w - 60, h - 40, 80);
    setColor(cr, pal::navy, 0.55);
    cairo_fill(cr);
    double y = 160;
    for (const auto& line : lines) {
        if (line.empty()) {
            // The weights 0.9, 1.6 and 1.0 in this loop have to match those of the first pass, or
            // the last lines miss the bottom margin.
            y += unit * 0.9;
            continue;
        }
        bool head = line[0] == '=';
        std::string text = head ? line.substr(1) : line;
        double lh = unit * (head ? 1.6 : 1.0);
        TextStyle st = bold(head ? pal::gold : pal::white, head ? 6 : 0, pal::navy);
        fitText(cr, text, 90, y, w - 180, lh * 0.9, lh * 0.75, st);
        if (head) {
            starPath(cr, 150, y + lh * 0.45, 34, 14, 5);
            setColor(cr, pal::gold);
            cairo_fill(cr);
            // Filling clears the path but keeps the colour, so the second star is gold without
            // setting it again.
            starPath(cr, w - 150, y + lh * 0.45, 34, 14, 5);
            cairo_fill(cr);
        }
        y += lh;
    }
}

void ground(cairo_t* cr, double w, double h) {
    roundRectPath(cr, 0, 40, w, h - 40, 60);
    setColor(cr, pal::grassDark);
    cairo_fill(cr);
    // The light turf ends 40 units above the dark shape, which leaves a dark edge along the
    // bottom.
    roundRectPath(cr, 0, 30, w, h - 70, 60);
    setColor(cr, pal::grass);
    cairo_fill(cr);
    for (int i = 0; i < 18; ++i) {
        // Eighteen flowers at x from 60 to 1981, in three rows at 120, 165 and 210. They come
        // before the message, which is painted over those in the middle.
        double x = 60 + i * 113, y = 120 + (i % 3) * 45;
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5;
            circle(cr, x + 20 * std::cos(a), y + 20 * std::sin(a), 14, bright(i * 3), 0.95);
        }
        // Painted after the petals, to cover the place where their inner edges meet.
        circle(cr, x, y, 12, pal::gold);
    }
    TextStyle st = bold(pal::white, 5, pal::grassDark);
    fitText(cr, "Terima kasih sudah bermain!", w * 0.25, 180, w * 0.5, 110, 90, st);
}

void wave(cairo_t* cr, double w, double h) { hills(cr, w, h, h * 0.35, pal::seaLight, h * 0.15, 0.3); }

void homeGlow(cairo_t* cr, double w, double h) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h / 2, w * 0.45, 0, 2 * M_PI);
    // The pen reaches 3% of the width to either side of the path, so the ring covers radii from
    // 42% to 48% and stays inside the canvas.
    cairo_set_line_width(cr, w * 0.06);
    setColor(cr, pal::white);
    cairo_stroke(cr);
}

// ---- catalogue and portal ------------------------------------------------

void tab(cairo_t* cr, double w, double h, const std::string& text, bool selected) {
    Rgb c = selected ? pal::orange : pal::blue;
    if (selected) {
        // The gold line covers the outer 8 units and the face starts at 14, so a clear gap of 6
        // runs between them and the backdrop shows through.
        roundRectPath(cr, 4, 4, w - 8, h - 8, h * 0.4);
        cairo_set_line_width(cr, 8);
        setColor(cr, pal::gold);
        cairo_stroke(cr);
        roundRectPath(cr, 14, 14, w - 28, h - 28, h * 0.32);
        setColor(cr, c, 0.9);
        cairo_fill(cr);
    } else {
        bubbleBox(cr, 8, 8, w - 16, h - 16, h * 0.36, c, 10);
    }
    TextStyle st = bold(pal::white, 3, darker(c, 0.5));
    fitText(cr, text, 28, 26, w - 56, h - 56, 60, st);
}

void item(cairo_t* cr, double w, double h, const std::string& param) {
    std::string group = param.substr(0, param.find(':'));
    // The param has the form "group:number", such as "games:3". What follows the colon must begin
    // with digits: stoi throws otherwise, and the exception leaves drawItem() instead of coming
    // back through err.
    int n = std::stoi(param.substr(param.find(':') + 1));
    // Width alone marks the announcement item. It replaces the label below whatever the group, and
    // the number then affects just the colour.
    bool wide = w > 600;
    // The offset per group gives the same number different colours side by side: storybook 1 is
    // green, games 1 teal and apps 1 blue.
    Rgb c = bright(n * 3 + (group == "games" ? 1 : group == "apps" ? 2 : 0));
    bubbleBox(cr, 4, 4, w - 8, h - 8, std::min(w, h) * 0.16, pal::white, 8);
    roundRectPath(cr, 14, 14, w - 28, h * 0.62, std::min(w, h) * 0.12);
    setColor(cr, mix(c, pal::white, 0.2));
    cairo_fill(cr);
    double cx = w / 2, cy = 14 + h * 0.31, s = std::min(w, h) * 0.36;
    if (group == "storybook") {
        // an open book
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx, cy - s * 0.35);
            cairo_curve_to(cr, cx + side * s * 0.4, cy - s * 0.5, cx + side * s * 0.8, cy - s * 0.45, cx + side * s, cy - s * 0.4);
            cairo_line_to(cr, cx + side * s, cy + s * 0.45);
            cairo_curve_to(cr, cx + side * s * 0.8, cy + s * 0.4, cx + side * s * 0.4, cy + s * 0.4, cx, cy + s * 0.55);
            cairo_close_path(cr);
            setColor(cr, pal::white);
            cairo_fill(cr);
        }
    } else if (group == "games") {
        roundRectPath(cr, cx - s, cy - s * 0.45, 2 * s, s * 0.9, s * 0.4);
        setColor(cr, pal::white);
        cairo_fill(cr);
        circle(cr, cx + s * 0.45, cy - s * 0.1, s * 0.13, c);
        circle(cr, cx + s * 0.65, cy + s * 0.12, s * 0.13, c);
        roundRectPath(cr, cx - s * 0.75, cy - s * 0.07, s * 0.55, s * 0.14, s * 0.05);
        setColor(cr, c);
        cairo_fill(cr);
        // Both bars of the cross are centred on cx - 0.475 s: the flat one starts at -0.75 s and
        // is 0.55 s wide, the upright one starts at -0.545 s and is 0.14 s wide. Move them
        // together.
        roundRectPath(cr, cx - s * 0.545, cy - s * 0.28, s * 0.14, s * 0.56, s * 0.05);
        cairo_fill(cr);
    } else {
        starPath(cr, cx, cy, s * 0.7, s * 0.3, 5);
        setColor(cr, pal::white);
        cairo_fill(cr);
    }
    // Any group other than the first two is labelled and drawn as an application, without an
    // error.
    std::string label = group == "storybook" ? "Buku Cerita " : group == "games" ? "Permainan " : "Aplikasi ";
    label += std::to_string(n);
    if (wide) label = "Segera hadir: aplikasi baru!";
    TextStyle st = bold(darker(c, 0.7));
    fitText(cr, label, 14, h * 0.66 + 6, w - 28, h * 0.28, h * 0.16, st);
}

void card(cairo_t* cr, double w, double h) {
    bubbleBox(cr, 6, 6, w - 12, h - 12, 60, pal::white, 14);
    // The sky-coloured field covers y from 60 to 460 whatever the height; the white below it is
    // left blank.
    roundRectPath(cr, 60, 60, w - 120, 400, 50);
    setColor(cr, pal::skyLight);
    cairo_fill(cr);
}

void spinner(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        // Going clockwise, the dots grow from 5% to about 10.6% of the width and from 30% to 93%
        // opacity, which gives the ring a direction of turning.
        circle(cr, w / 2 + w * 0.34 * std::cos(a), h / 2 + h * 0.34 * std::sin(a), w * (0.05 + i * 0.008), pal::blue,
               0.3 + i * 0.09);
    }
}

}  // namespace

// Single entry point: the item's kind selects a drawing method, and param means something
// different to each, such as a label, a colour choice, a letter, a number, a list of centres or a
// key into the stories. False comes with a message in err, for an unknown kind, a bad strip list,
// or a missing story or drawing. The canvas may be partly painted by then. On success err is left
// alone.
bool drawItem(const Item& it, const ArtData& data, Canvas& cv, std::string& err) {
    cairo_t* cr = cv.cr();
    const double w = cv.w(), h = cv.h();
    const std::string& k = it.kind;
    const std::string& p = it.param;
    if (k == "backdrop") backdrop(cr, p, w, h);
    else if (k == "badge") badge(cr, w, h);
    else if (k == "hintbutton") hintButton(cr, w, h, p);
    else if (k == "scoreicon") scoreIcon(cr, w, h);
    else if (k == "keyboard") keyboardBack(cr, w, h);
    else if (k == "homebutton") roundButton(cr, w, h, pal::orange, "home");
    else if (k == "heart") heart(cr, w, h);
    else if (k == "panel") panel(cr, w, h, p);
    else if (k == "button") textButton(cr, w, h, p);
    else if (k == "check") checkMark(cr, w, h);
    else if (k == "rays") rays(cr, w, h, p);
    else if (k == "banner") banner(cr, w, h, p);
    else if (k == "imprint") imprint(cr, w, h);
    else if (k == "opening") openingBox(cr, w, h);
    else if (k == "basmala") basmala(cr, w, h);
    else if (k == "playshadow") playShadow(cr, w, h);
    else if (k == "playbutton") playButton(cr, w, h);
    else if (k == "roundicon") {
        // The param is both the icon's name and the key to its colour; names not listed here, such
        // as "again", get green.
        Rgb c = p == "star" ? pal::gold : p == "?" ? pal::purple : p == "home" ? pal::orange : p == "share" ? pal::blue : pal::green;
        roundButton(cr, w, h, c, p);
    } else if (k == "logo") logo(cr, w, h, p);
    else if (k == "scorelogo") scoreLogo(cr, w, h, p);
    else if (k == "instructions") instructions(cr, w, h);
    else if (k == "closebutton") closeButton(cr, w, h, std::min(w, h) > 300 ? 220 : std::min(w, h));
    else if (k == "board") board(cr, w, h);
    else if (k == "scorebox") scoreBox(cr, w, h);
    else if (k == "star") bigStar(cr, w, h);
    else if (k == "creditroll") creditRoll(cr, w, h, data.credits);
    else if (k == "wave") wave(cr, w, h);
    else if (k == "ground") ground(cr, w, h);
    else if (k == "homeglow") homeGlow(cr, w, h);
    else if (k == "tab") tab(cr, w, h, p, false);
    else if (k == "tabsel") tab(cr, w, h, p, true);
    else if (k == "backbutton") roundButton(cr, w, h, pal::orange, "back");
    else if (k == "card") card(cr, w, h);
    else if (k == "spinner") spinner(cr, w, h);
    else if (k == "key") keyCap(cr, w, h, p);
    else if (k == "tile") tile(cr, w, h, p);
    else if (k == "strip") {
        // Passed on as it is, because strip() has already written its own message.
        if (!strip(cr, w, h, p, err)) return false;
    }
    else if (k == "bubble") bubble(cr, w, h, std::stoi(p));
    else if (k == "item") item(cr, w, h, p);
    else if (k == "picture" || k == "infopanel") {
        // Both kinds need the story entry: the picture takes the Arabic name from it, the panel
        // the text as well. Looking it up first means nothing is painted when it is missing.
        auto f = data.prophets.find(p);
        if (f == data.prophets.end()) {
            err = "no story text for " + p;
            return false;
        }
        const Prophet& pr = f->second;
        if (k == "picture") {
            // the card, the drawing and the name in Arabic script beneath it
            bubbleBox(cr, 4, 4, w - 8, h - 8, std::min(w, h) * 0.12, pal::white, 12);
            // The name band takes 24% of the height but at most 130 units: 96 at h = 400, and 130
            // instead of 192 at h = 800. The drawing gets what is left.
            double band = std::min(h * 0.24, 130.0);
            cairo_save(cr);
            roundRectPath(cr, 18, 18, w - 36, h - 36 - band - 6, std::min(w, h) * 0.09);
            // Holds the drawing inside the rounded window, so that whatever reaches past its area
            // does not paint over the card's border or the name band.
            cairo_clip(cr);
            bool ok = drawStory(cr, p, 18, 18, w - 36, h - 36 - band - 6);
            // The clip is lifted before the result is tested, so the context is back in order on
            // the failing path as well.
            cairo_restore(cr);
            if (!ok) {
                err = "no drawing for " + p;
                return false;
            }
            TextStyle ar;
            ar.family = "Amiri";
            ar.color = pal::navy;
            // The name's box starts 6 units above the lower edge of the drawing, so it has to be
            // painted after it.
            fitText(cr, pr.arabic, 30, h - 18 - band - 12, w - 60, band, band * 0.85, ar);
        } else {
            bubbleBox(cr, 8, 8, w - 16, h - 16, 80, pal::cream, 24);
            roundRectPath(cr, 40, 36, w - 80, 190, 60);
            setColor(cr, pal::teal);
            cairo_fill(cr);
            TextStyle t = bold(pal::white, 5, darker(pal::teal, 0.5));
            t.align = Align::Left;
            fitText(cr, "Nabi " + pr.name, 90, 46, w * 0.55, 170, 120, t);
            TextStyle ar;
            ar.family = "Amiri";
            ar.color = pal::white;
            ar.align = Align::Right;
            fitText(cr, pr.arabic, w * 0.6, 40, w * 0.4 - 90, 180, 130, ar);
            std::string body;
            // Joins the pieces of the story with single spaces and none in front of the first.
            for (const auto& s : pr.story) body += (body.empty() ? "" : " ") + s;
            TextStyle b = bold(pal::ink);
            b.align = Align::Left;
            b.lineSpacing = 1.15;
            // The body ends at h - 140 and the closing hint starts at h - 120, so the two cannot
            // touch as long as the text stays in its box.
            fitText(cr, body, 90, 260, w - 180, h - 400, 60, b, true);
            TextStyle hint = bold(pal::grey);
            fitText(cr, "Ketuk untuk menutup", w * 0.3, h - 120, w * 0.4, 60, 44, hint);
        }
    } else if (k == "cat" || k == "loading") {
        SheetSize sz = sheetSize(it);
        for (int f = 0; f < it.frames; ++f) {
            // Saved for each frame because clips can only shrink: without the restore, the second
            // frame's cell would be intersected with the first one's and nothing would show.
            cairo_save(cr);
            // Frames lie side by side in one row. With a frame width of 300, frame 2 owns x from
            // 600 to 900. The clip stops a swinging tail or a large star from bleeding into the
            // neighbouring frame, and the translation lets the drawing methods work as if each
            // frame started at zero.
            cairo_rectangle(cr, f * sz.frameW, 0, sz.frameW, sz.frameH);
            cairo_clip(cr);
            cairo_translate(cr, f * sz.frameW, 0);
            if (k == "cat")
                cat(cr, sz.frameW, sz.frameH, f, it.frames);
            else
                loadingFrame(cr, sz.frameW, sz.frameH, f, it.frames);
            cairo_restore(cr);
        }
    } else {
        // Reached by misspelt kinds too, since the comparison is exact and case-sensitive.
        err = "unknown kind " + k;
        return false;
    }
    return true;
}

}  // namespace ag
