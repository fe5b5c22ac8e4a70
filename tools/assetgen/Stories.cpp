// The story pictures of the quiz pages. Out of respect for the tradition no
// prophet, no person and no face is ever drawn: each picture shows a thing
// or a moment of the story (the ark, the big fish, the parted sea...).
#include <cmath>
#include <functional>
#include <map>

#include "Art.h"

namespace ag {

namespace {

// The order matters to the rows of flowers, which step through this table by index. A change in
// length has to be matched by the 8 in bright().
const Rgb kBright[] = {pal::red, pal::orange, pal::gold, pal::green, pal::teal, pal::blue, pal::purple, pal::pink};
// Wraps an index of either sign into 0 to 7. The inner % of a negative number is negative in C++,
// so 8 is added before the second one: -1 gives -1, then 7, which is pink, and 8 gives 0, which is
// red.
Rgb bright(int i) { return kBright[((i % 8) + 8) % 8]; }

// Fills the current path and, as cairo_fill does, clears it, so the next shape starts from
// nothing. An open subpath is closed by a straight line for the fill, which is why several shapes
// below skip cairo_close_path.
void fillPath(cairo_t* cr, Rgb c, double a = 1) {
    setColor(cr, c, a);
    cairo_fill(cr);
}

// Strokes the current path and clears it, like fillPath. An open path stays open here, so a
// missing side is not drawn. The width is measured in the coordinate system in force at the
// stroke, and the width, cap and join stay set on the context until drawStory restores it.
void outline(cairo_t* cr, Rgb c, double wdt) {
    cairo_set_line_width(cr, wdt);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, c);
    cairo_stroke(cr);
}

// Chooses the gradient in backdrop and, for Night, stars in place of clouds.
enum class Sky { Day, Dusk, Night, Desert };

// The backdrop fills the whole box; the stage is a 600 x 400 area in its
// middle where the thing of the story stands (design units).
void backdrop(cairo_t* cr, double w, double h, Sky sky) {
    // There is no default case: a Sky value added without its own case would get no gradient, and
    // the clouds or stars would go straight onto what was there before.
    switch (sky) {
        case Sky::Day: verticalGradient(cr, 0, 0, w, h, pal::sky, pal::skyLight); break;
        case Sky::Dusk: verticalGradient(cr, 0, 0, w, h, mix(pal::orange, pal::pink, 0.4), pal::cream); break;
        case Sky::Night: verticalGradient(cr, 0, 0, w, h, pal::navy, mix(pal::navy, pal::purple, 0.6)); break;
        case Sky::Desert: verticalGradient(cr, 0, 0, w, h, mix(pal::sky, pal::sand, 0.25), pal::cream); break;
    }
    if (sky == Sky::Night) {
        // Spreads 30 stars without a random source, so the same box gives the same sky on each
        // run. The steps are in units, not shares of the box: with w = 600 and h = 400, star 10
        // lies at 1379 mod 600 = 179 and 713 mod 280 = 153. The 0.7 keeps the centres out of the
        // lowest part, and w and h must not be zero, as fmod would then give NaN.
        for (int i = 0; i < 30; ++i) {
            double x = std::fmod(i * 137.9, w), y = std::fmod(i * 71.3, h * 0.7);
            circle(cr, x, y, 2 + (i % 3), pal::white, 0.8);
        }
    } else {
        cloud(cr, w * 0.18, h * 0.18, h * 0.10, 0.8);
        cloud(cr, w * 0.82, h * 0.12, h * 0.08, 0.7);
    }
}

// The top is a y position measured down from the upper edge of the box, not a height. Note that
// the colour comes before the top here but after it in the call to hills. The pictures mostly
// place the feet of their objects a little below this line, so that they stand in the ground and
// not on its edge.
void groundBand(cairo_t* cr, double w, double h, Rgb c, double top) { hills(cr, w, h, top, c, h * 0.02, 1.0); }

// Fills from top down to the lower edge of the box, then strokes four wave lines over it. Objects
// meant to float or swim must be drawn after this call, or the water covers them.
void sea(cairo_t* cr, double w, double h, double top) {
    cairo_rectangle(cr, 0, top, w, h - top);
    fillPath(cr, pal::sea);
    for (int row = 0; row < 4; ++row) {
        // Spaces the rows by a quarter of the depth: with top = 180 and h = 400 they lie at 192,
        // 247, 302 and 357. The 12 leaves room for the wave height of 8 and half the stroke of 5,
        // so the first row stays inside the water.
        double y = top + 12 + row * (h - top) / 4;
        cairo_new_path(cr);
        // Both 0 and 40 are included, so the line runs from x = 0 to exactly x = w. At 1.3 radians
        // a step this gives about eight waves across whatever the width, and adding the row to the
        // angle shifts the crests from row to row.
        for (int i = 0; i <= 40; ++i) {
            double x = w * i / 40.0;
            double yy = y + 8 * std::sin(i * 1.3 + row);
            if (i == 0)
                cairo_move_to(cr, x, yy);
            else
                cairo_line_to(cr, x, yy);
        }
        outline(cr, pal::seaLight, 5);
    }
}

void palm(cairo_t* cr, double x, double base, double s) {
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x + s * 0.1, base - s * 0.5, x - s * 0.05, base - s * 0.8, x + s * 0.05, base - s);
    outline(cr, pal::brown, s * 0.08);
    for (int i = 0; i < 5; ++i) {
        // Fans the leaves at -160, -125, -90, -55 and -20 degrees. The y axis points down in
        // cairo, so -90 is straight up and the five spread over the upper side.
        double a = (-160 + i * 35) * M_PI / 180;
        cairo_save(cr);
        // The translation comes before the rotation, so that each leaf turns about the top of the
        // trunk. In the other order the leaves would swing around the corner of the box.
        cairo_translate(cr, x + s * 0.05, base - s);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, s * 0.2, -s * 0.12, s * 0.4, -s * 0.05, s * 0.5, s * 0.1);
        cairo_curve_to(cr, s * 0.35, s * 0.02, s * 0.2, s * 0.04, 0, 0);
        fillPath(cr, pal::green);
        cairo_restore(cr);
    }
}

// Here s is a scale and not the exact height: the middle disc of the crown is centred at 0.75 s
// with a radius of 0.32 s, so the tree reaches 1.07 s above the base. The crown is drawn after the
// trunk and hides its upper end, which lies at 0.55 s inside the leaves.
void tree(cairo_t* cr, double x, double base, double s, Rgb leaf) {
    roundRectPath(cr, x - s * 0.06, base - s * 0.55, s * 0.12, s * 0.55, s * 0.04);
    fillPath(cr, pal::brown);
    circle(cr, x, base - s * 0.75, s * 0.32, leaf);
    circle(cr, x - s * 0.25, base - s * 0.6, s * 0.22, leaf);
    circle(cr, x + s * 0.25, base - s * 0.6, s * 0.22, leaf);
}

// A new moon: a disc less a smaller one, cut out so the sky shows through.
void crescent(cairo_t* cr, double x, double y, double r, Rgb c, Rgb) {
    cairo_save(cr);
    cairo_new_path(cr);
    // With the even-odd rule a point inside both circles counts as outside, which removes the
    // overlap. The rule and the clip set below belong to the saved state, so cairo_restore takes
    // both away again.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    // Without a new subpath cairo would join the end of the first circle to the start of the
    // second with a straight line, and that would spoil the shape.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + r * 0.38, y - r * 0.12, r * 0.82, 0, 2 * M_PI);
    // A clip is used because the smaller circle sticks out of the larger: its centre is about 0.40
    // r away and its radius is 0.82 r, so it reaches 1.22 r. A plain even-odd fill would also
    // paint that outer sliver, while filling the large disc through the clip leaves it bare.
    cairo_clip(cr);
    circle(cr, x, y, r, c);
    cairo_restore(cr);
}

// Starts and ends at the middle of the foot, with the tip at base - s. The right side is drawn by
// two curves and the left by one, so the flame is uneven on purpose of shape: flames laid over
// each other with the same x keep the same lean.
void flame(cairo_t* cr, double x, double base, double s, Rgb c) {
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x - s * 0.5, base, x - s * 0.45, base - s * 0.5, x, base - s);
    cairo_curve_to(cr, x + s * 0.1, base - s * 0.6, x + s * 0.5, base - s * 0.5, x + s * 0.4, base - s * 0.2);
    cairo_curve_to(cr, x + s * 0.35, base, x + s * 0.1, base, x, base);
    fillPath(cr, c);
}

// Here s is the distance from the centre to the middle of a petal, not the size of the flower:
// with petals of 0.7 s the flower reaches 1.7 s. The petals leave a hole of about 0.3 s in the
// middle, which the gold disc covers, so it has to come last.
void flower(cairo_t* cr, double x, double y, double s, Rgb c) {
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5;
        circle(cr, x + s * std::cos(a), y + s * std::sin(a), s * 0.7, c);
    }
    circle(cr, x, y, s * 0.6, pal::gold);
}

// Two wing strokes that meet at (x, y), giving a span of 2 s. The path is stroked and not filled,
// so the colour shows as a line that grows with the bird.
void bird(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x - s, y);
    cairo_curve_to(cr, x - s * 0.5, y - s * 0.6, x - s * 0.1, y - s * 0.4, x, y);
    cairo_curve_to(cr, x + s * 0.1, y - s * 0.4, x + s * 0.5, y - s * 0.6, x + s, y);
    outline(cr, c, s * 0.18);
}

// Like the other uses of starPath, this needs a fill after it, since starPath takes no colour,
// unlike circle and ellipse.
void sparkle(cairo_t* cr, double x, double y, double s, Rgb c) {
    starPath(cr, x, y, s, s * 0.3, 4, 0);
    fillPath(cr, c);
}

// The box given is the sheet of paper. The two rollers go beyond it, by 14 at each side and 10
// above and below, so a caller must leave that margin free. They are drawn after the sheet to
// cover its ends.
void scroll(cairo_t* cr, double x, double y, double w, double h) {
    roundRectPath(cr, x, y, w, h, 18);
    fillPath(cr, pal::cream);
    roundRectPath(cr, x - 14, y - 10, w + 28, 28, 14);
    fillPath(cr, pal::brownLight);
    roundRectPath(cr, x - 14, y + h - 18, w + 28, 28, 14);
    fillPath(cr, pal::brownLight);
    // Writes four lines whose lengths alternate between w - 60 and w - 100. With h = 195 they
    // start at 45, 73.75, 102.5 and 131.25 below y, and the last ends at 141.25, clear of the
    // lower roller at 177. The fixed margins need a sheet wider than 100 and higher than 80.
    for (int i = 0; i < 4; ++i) {
        roundRectPath(cr, x + 30, y + 45 + i * (h - 80) / 4, w - 60 - (i % 2) * 40, 10, 5);
        fillPath(cr, pal::grey, 0.7);
    }
}

// Every drawing works in its own box of w x h (already translated there).
const std::map<std::string, std::function<void(cairo_t*, double, double)>>& stories() {
    // Built once, on the first call, and shared by later ones. The lambdas capture nothing and
    // paint from back to front, starting with the backdrop. A new picture has to end each path
    // with a fill or a stroke, or the points left over join the next shape. Sizes taken from the
    // smaller of a width and a height term keep an object in proportion in narrow and wide boxes
    // alike.
    static const std::map<std::string, std::function<void(cairo_t*, double, double)>> m = {
        // The Kaaba in Makkah, with the new moon above it.
        {"muhammad",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Dusk);
             groundBand(cr, w, h, pal::sandDark, h * 0.78);
             // Solves y from the bottom: the walls end at y + 0.9 s, which is h * 0.80, just below
             // the top of the ground. In a box of 600 x 400 the smaller term is 520, so s is
             // 218.4, x is 190.8 and y about 123.
             double s = std::min(w, h * 1.3) * 0.42, x = w / 2 - s / 2, y = h * 0.80 - s * 0.9;
             cairo_move_to(cr, x, y + s * 0.12);
             cairo_line_to(cr, x + s * 0.5, y);
             cairo_line_to(cr, x + s, y + s * 0.12);
             cairo_line_to(cr, x + s, y + s * 0.9);
             cairo_line_to(cr, x, y + s * 0.9);
             cairo_close_path(cr);
             fillPath(cr, pal::ink);
             cairo_rectangle(cr, x, y + s * 0.22, s, s * 0.1);
             fillPath(cr, pal::gold);
             // The door reaches from 0.52 s to 0.90 s, so its foot lies on the same line as the
             // foot of the walls. Change both together.
             roundRectPath(cr, x + s * 0.62, y + s * 0.52, s * 0.16, s * 0.38, 4);
             fillPath(cr, pal::gold);
             crescent(cr, w * 0.80, h * 0.22, h * 0.10, pal::white, mix(pal::orange, pal::pink, 0.4));
             palm(cr, w * 0.14, h * 0.82, h * 0.45);
         }},
        // The she-camel that came out of the rock.
        {"shaleh",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Desert);
             // rocky mountain
             cairo_move_to(cr, w * 0.50, h * 0.85);
             cairo_line_to(cr, w * 0.62, h * 0.25);
             cairo_line_to(cr, w * 0.72, h * 0.40);
             cairo_line_to(cr, w * 0.82, h * 0.18);
             cairo_line_to(cr, w * 1.0, h * 0.85);
             cairo_close_path(cr);
             fillPath(cr, pal::brownLight);
             // Drawn after the mountain, whose foot is at h * 0.85, so that the ground overlaps
             // it.
             groundBand(cr, w, h, pal::sandDark, h * 0.80);
             // camel
             double s = h * 0.5, x = w * 0.32, y = h * 0.78;
             Rgb c = pal::brown;
             ellipse(cr, x, y - s * 0.55, s * 0.42, s * 0.22, c);
             circle(cr, x - s * 0.05, y - s * 0.78, s * 0.18, c);
             // The legs start at 0.5 s, close to the middle of the body at 0.55 s, so their upper
             // ends are lost in the same colour and no joint shows.
             for (int i = 0; i < 4; ++i) {
                 roundRectPath(cr, x - s * 0.32 + i * s * 0.2, y - s * 0.5, s * 0.07, s * 0.5, s * 0.03);
                 fillPath(cr, c);
             }
             // The neck is a thick stroke and not a filled shape. Its round caps blend into the
             // body at one end and the head at the other.
             cairo_move_to(cr, x + s * 0.35, y - s * 0.6);
             cairo_curve_to(cr, x + s * 0.55, y - s * 0.8, x + s * 0.5, y - s * 1.0, x + s * 0.62, y - s * 1.05);
             outline(cr, c, s * 0.12);
             ellipse(cr, x + s * 0.70, y - s * 1.05, s * 0.13, s * 0.08, c);
             circle(cr, x + s * 0.72, y - s * 1.08, s * 0.02, pal::ink);
         }},
        // The garden with its tree and fruit.
        {"adam",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             groundBand(cr, w, h, pal::grass, h * 0.80);
             double s = std::min(w * 1.2, h) * 0.75;
             tree(cr, w / 2, h * 0.86, s, pal::green);
             // The different factors 1.1 and 1.7 scatter the fruit, where equal ones would set it
             // on a ring. Fruit 3, for example, lands about 0.25 s to the left and 0.19 s up from
             // the middle, still within the crown. The middle uses the same w / 2 and h * 0.86 as
             // the tree and must move with it.
             for (int i = 0; i < 6; ++i)
                 circle(cr, w / 2 + std::cos(i * 1.1) * s * 0.25, h * 0.86 - s * 0.72 + std::sin(i * 1.7) * s * 0.2,
                        s * 0.04, pal::red);
             for (int i = 0; i < 5; ++i) flower(cr, w * (0.12 + i * 0.19), h * 0.9, h * 0.025, bright(i));
         }},
        // The well, and the dream of eleven stars, the sun and the moon.
        {"yusuf",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Night);
             groundBand(cr, w, h, pal::sandDark, h * 0.80);
             for (int i = 0; i < 11; ++i) {
                 // Dividing by 10, one less than the number of stars, puts a star at both ends of
                 // the arc: the angle runs from 18 degrees through 90 to 162. The minus before the
                 // cosine makes it go from left to right, and star 5 stands at the top, at h *
                 // 0.13.
                 double a = M_PI * (0.1 + 0.8 * i / 10.0);
                 starPath(cr, w / 2 - std::cos(a) * w * 0.38, h * 0.55 - std::sin(a) * h * 0.42, h * 0.035, h * 0.015, 5);
                 fillPath(cr, pal::gold);
             }
             circle(cr, w * 0.40, h * 0.30, h * 0.07, pal::sun);
             crescent(cr, w * 0.60, h * 0.30, h * 0.07, pal::white, pal::navy);
             double s = h * 0.34, x = w / 2;
             roundRectPath(cr, x - s * 0.6, h * 0.84 - s * 0.5, s * 1.2, s * 0.5, s * 0.08);
             fillPath(cr, pal::grey);
             // Four stones at a step of 0.30 s fill the wall of 1.2 s, and their width of 0.28 s
             // leaves the grey wall visible as a joint. They cover the upper 0.22 s of the wall.
             for (int i = 0; i < 4; ++i) {
                 roundRectPath(cr, x - s * 0.6 + i * s * 0.3, h * 0.84 - s * 0.5, s * 0.28, s * 0.22, 4);
                 fillPath(cr, mix(pal::grey, pal::white, 0.3));
             }
             // The frame rises from the top of the wall, goes across and comes down. It is left
             // open, so the stroke draws three sides and no line along the wall.
             cairo_move_to(cr, x - s * 0.5, h * 0.84 - s * 0.5);
             cairo_line_to(cr, x - s * 0.5, h * 0.84 - s * 1.1);
             cairo_line_to(cr, x + s * 0.5, h * 0.84 - s * 1.1);
             cairo_line_to(cr, x + s * 0.5, h * 0.84 - s * 0.5);
             outline(cr, pal::brown, s * 0.07);
         }},
        // The harp of the Psalms, with birds and mountains singing along.
        {"daud",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             cairo_move_to(cr, 0, h);
             cairo_line_to(cr, w * 0.2, h * 0.45);
             cairo_line_to(cr, w * 0.4, h);
             // A second cairo_move_to starts a new subpath, so one fill paints both mountains and
             // closes each along the bottom without joining them.
             cairo_move_to(cr, w * 0.6, h);
             cairo_line_to(cr, w * 0.82, h * 0.40);
             cairo_line_to(cr, w, h);
             fillPath(cr, pal::grassDark);
             double s = h * 0.7, x = w / 2, y = h * 0.88;
             cairo_move_to(cr, x - s * 0.3, y);
             cairo_curve_to(cr, x - s * 0.45, y - s * 0.5, x - s * 0.2, y - s * 0.9, x + s * 0.2, y - s * 0.95);
             cairo_curve_to(cr, x + s * 0.3, y - s * 0.8, x + s * 0.25, y - s * 0.75, x + s * 0.3, y - s * 0.6);
             cairo_line_to(cr, x + s * 0.3, y);
             cairo_close_path(cr);
             outline(cr, pal::gold, s * 0.07);
             // The strings get longer to the right, from 0.55 s to 0.80 s, to follow the rising
             // neck of the frame. They start 0.05 s above its foot, clear of the bottom bar, whose
             // stroke is 0.035 s to either side.
             for (int i = 0; i < 6; ++i) {
                 double sx = x - s * 0.22 + i * s * 0.09;
                 cairo_move_to(cr, sx, y - s * 0.05);
                 cairo_line_to(cr, sx, y - s * (0.55 + i * 0.05));
                 outline(cr, pal::white, 3);
             }
             bird(cr, w * 0.2, h * 0.2, h * 0.06, pal::ink);
             bird(cr, w * 0.3, h * 0.28, h * 0.05, pal::ink);
             bird(cr, w * 0.78, h * 0.22, h * 0.06, pal::ink);
             for (int i = 0; i < 3; ++i) sparkle(cr, w * (0.68 + i * 0.05), h * (0.55 - i * 0.1), h * 0.03, pal::purple);
         }},
        // The spring of Zamzam in the dry valley.
        {"ismail",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Desert);
             groundBand(cr, w, h, pal::sandDark, h * 0.72);
             double x = w / 2, y = h * 0.82;
             ellipse(cr, x, y, w * 0.22, h * 0.08, pal::sea);
             // The middle jet, i = 0, rises and falls along one vertical line, and the others land
             // up to 0.2 w away, inside the pool. A Bezier curve stays short of its control
             // points: these at 0.35 h and 0.30 h give a top of only about 0.25 h.
             for (int i = -2; i <= 2; ++i) {
                 cairo_move_to(cr, x, y - h * 0.02);
                 cairo_curve_to(cr, x + i * w * 0.03, y - h * 0.35, x + i * w * 0.08, y - h * 0.30, x + i * w * 0.1,
                                y - h * 0.05);
                 outline(cr, pal::seaLight, h * 0.025);
             }
             // Subtracting 2.5 centres six drops on the spring, from -0.125 w to 0.125 w. At 0.40
             // h and 0.45 h they float above the tops of the jets.
             for (int i = 0; i < 6; ++i) circle(cr, x + (i - 2.5) * w * 0.05, y - h * (0.40 + (i % 2) * 0.05), h * 0.015, pal::seaLight);
             // The feet of both mountains lie at h * 0.72, the same value as the top of the ground
             // band. They are drawn after the band, so a change to one height needs the other
             // changed too.
             cairo_move_to(cr, 0, h * 0.72);
             cairo_line_to(cr, w * 0.18, h * 0.30);
             cairo_line_to(cr, w * 0.32, h * 0.72);
             fillPath(cr, pal::brownLight);
             cairo_move_to(cr, w * 0.70, h * 0.72);
             cairo_line_to(cr, w * 0.86, h * 0.35);
             cairo_line_to(cr, w, h * 0.72);
             fillPath(cr, pal::brownLight);
         }},
        // Two lamps side by side under Mount Sinai: the two brothers' mission.
        {"harun",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Dusk);
             cairo_move_to(cr, w * 0.15, h);
             cairo_line_to(cr, w * 0.5, h * 0.30);
             cairo_line_to(cr, w * 0.85, h);
             fillPath(cr, pal::brownLight);
             // Stepping by 2 gives k = -1 and k = 1, one lamp on each side. The distance from the
             // middle is taken from h, as is the size of the lamps, so the pair keeps its look
             // when the box gets wider.
             for (int k = -1; k <= 1; k += 2) {
                 double x = w / 2 + k * h * 0.28, y = h * 0.88, s = h * 0.32;
                 roundRectPath(cr, x - s * 0.35, y - s * 0.25, s * 0.7, s * 0.25, s * 0.08);
                 fillPath(cr, pal::gold);
                 ellipse(cr, x, y - s * 0.55, s * 0.32, s * 0.36, pal::white, 0.75);
                 // The flames come after the half-clear glass, so that its white does not pale
                 // them. The small bright one goes over the large one, with its foot 0.03 s higher
                 // so an orange rim stays below it.
                 flame(cr, x, y - s * 0.3, s * 0.45, pal::orange);
                 flame(cr, x, y - s * 0.33, s * 0.25, pal::sun);
             }
             starPath(cr, w / 2, h * 0.18, h * 0.06, h * 0.025, 5);
             fillPath(cr, pal::white);
         }},
        // The big fish in the sea, and the gourd plant on the shore.
        {"yunus",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             sea(cr, w, h, h * 0.45);
             // The fish faces left: the eye is at -0.38 s and the tail ends near 0.95 s. In a box
             // of 600 x 400 the smaller term is 440, so s is 220.
             double x = w * 0.48, y = h * 0.66, s = std::min(w * 0.8, h * 1.1) * 0.5;
             ellipse(cr, x, y, s * 0.62, s * 0.30, pal::blue);
             ellipse(cr, x, y + s * 0.10, s * 0.50, s * 0.17, pal::seaLight);
             // The tail starts at 0.55 s, inside the body, so that no water shows between the two.
             cairo_move_to(cr, x + s * 0.55, y);
             cairo_line_to(cr, x + s * 0.95, y - s * 0.30);
             cairo_line_to(cr, x + s * 0.90, y + s * 0.25);
             cairo_close_path(cr);
             fillPath(cr, pal::blue);
             circle(cr, x - s * 0.38, y - s * 0.08, s * 0.06, pal::white);
             circle(cr, x - s * 0.37, y - s * 0.08, s * 0.03, pal::ink);
             // The bubbles drift right as they rise and grow by 3 units at each step, on top of a
             // first radius that follows the size of the fish.
             for (int i = 0; i < 3; ++i) circle(cr, x - s * 0.2 + i * s * 0.06, y - s * (0.45 + i * 0.12), s * 0.03 + i * 3, pal::white, 0.8);
             // shore with the gourd plant
             ellipse(cr, w * 0.92, h * 0.50, w * 0.16, h * 0.08, pal::sand);
             for (int i = 0; i < 3; ++i) ellipse(cr, w * (0.86 + i * 0.05), h * (0.40 - (i % 2) * 0.05), h * 0.06, h * 0.04, pal::green);
         }},
        // A lantern lit on the road out of the town, by night.
        {"luth",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Night);
             groundBand(cr, w, h, mix(pal::sandDark, pal::navy, 0.4), h * 0.75);
             // Houses of 0.08 w at a step of 0.09 w leave narrow gaps, and their heights alternate
             // between 0.22 h and 0.30 h. Their feet at h * 0.78 are below the top of the ground.
             // The window has 0.025 w of wall on either side, which centres it.
             for (int i = 0; i < 4; ++i) {
                 double x = w * 0.08 + i * w * 0.09, bh = h * (0.22 + (i % 2) * 0.08);
                 cairo_rectangle(cr, x, h * 0.78 - bh, w * 0.08, bh);
                 fillPath(cr, mix(pal::brownLight, pal::navy, 0.4));
                 cairo_rectangle(cr, x + w * 0.025, h * 0.78 - bh * 0.7, w * 0.03, bh * 0.2);
                 fillPath(cr, pal::gold, 0.8);
             }
             // The road is 0.18 w wide at the lower edge and narrows towards the right, which
             // gives it depth. The path goes along the upper side to the far end and comes back
             // along the lower one, and the fill closes it at the bottom.
             cairo_move_to(cr, w * 0.42, h);
             cairo_curve_to(cr, w * 0.55, h * 0.85, w * 0.7, h * 0.8, w * 0.98, h * 0.74);
             cairo_line_to(cr, w, h * 0.8);
             cairo_curve_to(cr, w * 0.75, h * 0.88, w * 0.62, h * 0.95, w * 0.6, h);
             fillPath(cr, pal::sand, 0.8);
             double x = w * 0.78, y = h * 0.62, s = h * 0.25;
             // The glow is drawn before the lantern, faint enough for the night to show through.
             // Drawn later, it would tint the lantern and the flame.
             circle(cr, x, y, s * 0.7, pal::gold, 0.25);
             roundRectPath(cr, x - s * 0.22, y - s * 0.3, s * 0.44, s * 0.6, s * 0.1);
             fillPath(cr, pal::gold);
             flame(cr, x, y + s * 0.15, s * 0.35, pal::orange);
             crescent(cr, w * 0.85, h * 0.18, h * 0.08, pal::white, pal::navy);
         }},
        // The bird shaped from clay that flew away by God's leave.
        {"isa",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             groundBand(cr, w, h, pal::grass, h * 0.80);
             double x = w * 0.30, y = h * 0.86, s = h * 0.3;
             // The path draws a rounded pot with a straight rim, which comes from closing it
             // between its two upper corners.
             cairo_move_to(cr, x - s * 0.3, y - s * 0.5);
             cairo_curve_to(cr, x - s * 0.5, y - s * 0.2, x - s * 0.3, y, x, y);
             cairo_curve_to(cr, x + s * 0.3, y, x + s * 0.5, y - s * 0.2, x + s * 0.3, y - s * 0.5);
             cairo_close_path(cr);
             fillPath(cr, pal::brownLight);
             // the bird rising with a trail of light
             for (int i = 0; i < 5; ++i) sparkle(cr, x + i * w * 0.06, y - s * 0.6 - i * h * 0.08, h * 0.025, pal::gold);
             double bx = w * 0.66, by = h * 0.30, bs = h * 0.18;
             ellipse(cr, bx, by, bs * 0.9, bs * 0.45, pal::white);
             circle(cr, bx + bs * 0.8, by - bs * 0.25, bs * 0.32, pal::white);
             circle(cr, bx + bs * 0.9, by - bs * 0.3, bs * 0.06, pal::ink);
             cairo_move_to(cr, bx + bs * 1.1, by - bs * 0.3);
             cairo_line_to(cr, bx + bs * 1.4, by - bs * 0.2);
             cairo_line_to(cr, bx + bs * 1.1, by - bs * 0.15);
             fillPath(cr, pal::orange);
             // The wing is drawn last so that it lies over the body, and it is tinted with the sky
             // colour because white on white would not be seen.
             cairo_move_to(cr, bx - bs * 0.2, by - bs * 0.1);
             cairo_curve_to(cr, bx - bs * 0.4, by - bs * 1.2, bx + bs * 0.4, by - bs * 1.2, bx + bs * 0.3, by - bs * 0.2);
             fillPath(cr, mix(pal::white, pal::sky, 0.3));
         }},
        // The ark on the waves of the flood.
        {"nuh",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             for (int i = 0; i < 14; ++i) {
                 // Wraps fixed steps into the box as the night stars do, with the starts held
                 // between 0.10 h and 0.35 h. With h = 400, drop 2 starts at 40 + (106 mod 100) =
                 // 46. The slant and length of the stroke are in units and do not grow with the
                 // picture.
                 double x = std::fmod(i * 97.0, w), y = h * 0.1 + std::fmod(i * 53.0, h * 0.25);
                 cairo_move_to(cr, x, y);
                 cairo_line_to(cr, x - 8, y + 26);
                 outline(cr, pal::blue, 4);
             }
             // The sea comes before the ark, so the whole hull shows in front of the waves,
             // although its lower part lies below the waterline.
             sea(cr, w, h, h * 0.68);
             // The line y is a reference inside the hull: the deck is 0.16 s above it and the
             // bottom 0.1 s below. In a box of 600 x 400, s is 420, which puts the deck at about
             // 221 and the bottom at 330, around a waterline of 272.
             double s = std::min(w, h * 1.6) * 0.7, x = w / 2, y = h * 0.72;
             cairo_move_to(cr, x - s * 0.5, y - s * 0.16);
             cairo_line_to(cr, x + s * 0.5, y - s * 0.16);
             cairo_curve_to(cr, x + s * 0.42, y + s * 0.05, x + s * 0.3, y + s * 0.1, x + s * 0.2, y + s * 0.1);
             cairo_line_to(cr, x - s * 0.2, y + s * 0.1);
             cairo_curve_to(cr, x - s * 0.3, y + s * 0.1, x - s * 0.42, y + s * 0.05, x - s * 0.5, y - s * 0.16);
             fillPath(cr, pal::brown);
             // The planks get shorter downwards because the hull narrows. The first runs from
             // -0.46 s to 0.46 s, the third from -0.40 s to 0.36 s.
             for (int i = 0; i < 3; ++i) {
                 cairo_move_to(cr, x - s * 0.46 + i * 0.03 * s, y - s * 0.08 + i * s * 0.06);
                 cairo_line_to(cr, x + s * 0.46 - i * 0.05 * s, y - s * 0.08 + i * s * 0.06);
                 outline(cr, pal::brownLight, 4);
             }
             // The cabin ends at y - 0.16 s, exactly on the deck line. The roof below starts at
             // its top, 0.36 s up, and stands out by 0.04 s on both sides.
             roundRectPath(cr, x - s * 0.28, y - s * 0.36, s * 0.56, s * 0.2, s * 0.03);
             fillPath(cr, pal::brownLight);
             cairo_move_to(cr, x - s * 0.32, y - s * 0.36);
             cairo_line_to(cr, x, y - s * 0.50);
             cairo_line_to(cr, x + s * 0.32, y - s * 0.36);
             cairo_close_path(cr);
             fillPath(cr, pal::red);
             for (int i = 0; i < 4; ++i) {
                 circle(cr, x - s * 0.18 + i * s * 0.12, y - s * 0.26, s * 0.03, pal::cream);
             }
             bird(cr, w * 0.78, h * 0.35, h * 0.05, pal::white);
         }},
        // The cool spring that rose where he struck the ground: patience rewarded.
        {"ayyub",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             groundBand(cr, w, h, pal::grass, h * 0.70);
             double x = w / 2, y = h * 0.78;
             ellipse(cr, x, y, w * 0.20, h * 0.07, pal::sea);
             for (int i = 0; i < 3; ++i) {
                 // Opens a fresh subpath, so that cairo_arc is not joined by a line to an earlier
                 // point.
                 cairo_new_sub_path(cr);
                 cairo_save(cr);
                 cairo_translate(cr, x, y);
                 cairo_scale(cr, 1, 0.35);
                 cairo_arc(cr, 0, 0, w * (0.06 + i * 0.05), 0, 2 * M_PI);
                 // The flattening must end before the stroke. Cairo has already placed the points
                 // of the path, so the ring stays an ellipse after the restore, while the pen is
                 // round again. A stroke under the scale would come out thinner at the top and
                 // bottom than at the sides.
                 cairo_restore(cr);
                 outline(cr, pal::seaLight, 4);
             }
             for (int i = -1; i <= 1; ++i) {
                 cairo_move_to(cr, x + i * w * 0.02, y - h * 0.02);
                 cairo_curve_to(cr, x + i * w * 0.04, y - h * 0.4, x + i * w * 0.1, y - h * 0.4, x + i * w * 0.14, y - h * 0.1);
                 outline(cr, pal::seaLight, h * 0.03);
             }
             // Starting at colour 2, the row runs past the end of the table: flower 5 is pink, and
             // flowers 6 and 7 wrap to red and orange.
             for (int i = 0; i < 8; ++i) flower(cr, w * (0.08 + i * 0.12), h * (0.88 + (i % 2) * 0.05), h * 0.025, bright(i + 2));
             sunBurst(cr, w * 0.85, h * 0.2, h * 0.08, pal::sun);
         }},
        // The sun rising over the mountains: the light he called his people to.
        {"ilyas",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Dusk);
             // The sun is drawn before the mountains so they cover its lower part. Its centre at h
             // * 0.62 is above the ridge, which in the middle of the box is at about h * 0.68, so
             // more than half of it stays visible.
             sunBurst(cr, w / 2, h * 0.62, h * 0.20, pal::sun);
             cairo_move_to(cr, 0, h);
             cairo_line_to(cr, w * 0.25, h * 0.45);
             cairo_line_to(cr, w * 0.45, h * 0.75);
             cairo_line_to(cr, w * 0.62, h * 0.50);
             cairo_line_to(cr, w, h);
             fillPath(cr, mix(pal::purple, pal::navy, 0.3));
             groundBand(cr, w, h, pal::grassDark, h * 0.88);
         }},
        // The Book, held firmly, with light around it.
        {"yahya",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             double x = w / 2, y = h * 0.58, s = std::min(w, h * 1.4) * 0.36;
             // Twelve rays at steps of 30 degrees, on an ellipse wider than high to suit the open
             // book. The pages are drawn later and hide the inner ends of some: the ray at 30
             // degrees starts at about 0.69 s across and 0.30 s down, which is behind a page.
             for (int i = 0; i < 12; ++i) {
                 double a = i * M_PI / 6;
                 cairo_move_to(cr, x + std::cos(a) * s * 0.8, y + std::sin(a) * s * 0.6);
                 cairo_line_to(cr, x + std::cos(a) * s * 1.2, y + std::sin(a) * s * 0.9);
                 outline(cr, pal::gold, 6);
             }
             // Draws the left page with side = -1 and the right one as its mirror image. Both
             // begin and end at x, where they share the spine.
             for (int side = -1; side <= 1; side += 2) {
                 cairo_move_to(cr, x, y - s * 0.35);
                 cairo_curve_to(cr, x + side * s * 0.3, y - s * 0.5, x + side * s * 0.7, y - s * 0.45, x + side * s * 0.8, y - s * 0.4);
                 cairo_line_to(cr, x + side * s * 0.8, y + s * 0.4);
                 cairo_curve_to(cr, x + side * s * 0.6, y + s * 0.35, x + side * s * 0.3, y + s * 0.38, x, y + s * 0.5);
                 cairo_close_path(cr);
                 setColor(cr, pal::white);
                 // Keeps the path, which a plain fill would clear, so that the outline below can
                 // follow the same edge. It comes after the fill because the fill would otherwise
                 // cover the inner half of the line.
                 cairo_fill_preserve(cr);
                 outline(cr, pal::green, 6);
                 // The lines of text rise by 0.03 s towards the outer edge, following the upper
                 // edge of the page, and stay 0.15 s away from both the spine and the side.
                 for (int k = 0; k < 4; ++k) {
                     cairo_move_to(cr, x + side * s * 0.15, y - s * 0.22 + k * s * 0.16);
                     cairo_line_to(cr, x + side * s * 0.65, y - s * 0.25 + k * s * 0.16);
                     outline(cr, pal::grey, 4);
                 }
             }
         }},
        // The pen and the written scroll: the first to write with a pen.
        {"idris",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Night);
             double s = std::min(w * 0.6, h * 0.75);
             scroll(cr, w / 2 - s * 0.55, h * 0.28, s * 0.9, s * 0.65);
             cairo_save(cr);
             cairo_translate(cr, w / 2 + s * 0.45, h * 0.45);
             // The pen is drawn upright around its own origin and then leans by 0.6 radians, about
             // 34 degrees clockwise. This swings its lower end left: the point at 0.5 s lands
             // about 0.17 s right of the middle of the box, while the sheet reaches to 0.35 s, so
             // the pen touches the paper.
             cairo_rotate(cr, 0.6);
             cairo_move_to(cr, 0, -s * 0.45);
             cairo_curve_to(cr, s * 0.18, -s * 0.2, s * 0.12, s * 0.15, 0, s * 0.35);
             cairo_curve_to(cr, -s * 0.12, s * 0.15, -s * 0.18, -s * 0.2, 0, -s * 0.45);
             fillPath(cr, pal::white);
             // The shaft goes on to 0.5 s, past the end of the feather at 0.35 s, and this bare
             // piece is the point that writes.
             cairo_move_to(cr, 0, -s * 0.4);
             cairo_line_to(cr, 0, s * 0.5);
             outline(cr, pal::grey, 4);
             cairo_restore(cr);
             for (int i = 0; i < 5; ++i) sparkle(cr, w * (0.1 + i * 0.2), h * (0.12 + (i % 2) * 0.08), h * 0.035, pal::gold);
         }},
        // The olive tree and the rain that brings green land.
        {"ilyasa",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             groundBand(cr, w, h, pal::grass, h * 0.80);
             double s = h * 0.7;
             tree(cr, w * 0.45, h * 0.86, s, mix(pal::green, pal::grassDark, 0.5));
             // olives
             for (int i = 0; i < 7; ++i)
                 ellipse(cr, w * 0.45 + std::cos(i * 0.9) * s * 0.25, h * 0.86 - s * 0.72 + std::sin(i * 1.3) * s * 0.18,
                         s * 0.035, s * 0.025, mix(pal::grassDark, pal::ink, 0.5));
             {
                 // a grey rain cloud
                 double cx = w * 0.76, cy = h * 0.24, cs = h * 0.13;
                 // One flat colour at full strength makes the overlapping parts run into a single
                 // cloud. A see-through colour would show darker patches where they meet.
                 ellipse(cr, cx, cy + cs * 0.10, cs * 0.95, cs * 0.32, pal::grey);
                 circle(cr, cx - cs * 0.45, cy, cs * 0.32, pal::grey);
                 circle(cr, cx + cs * 0.05, cy - cs * 0.18, cs * 0.45, pal::grey);
                 circle(cr, cx + cs * 0.52, cy + cs * 0.02, cs * 0.30, pal::grey);
             }
             // The drops start in two alternating rows, at 0.36 h and 0.42 h, and spread from 0.68
             // w to 0.805 w under the cloud.
             for (int i = 0; i < 6; ++i) {
                 double x = w * 0.68 + i * w * 0.025, y = h * 0.36 + (i % 2) * h * 0.06;
                 cairo_move_to(cr, x, y);
                 cairo_line_to(cr, x - 6, y + h * 0.08);
                 outline(cr, pal::blue, 5);
             }
         }},
        // The staff and the sea parted into two walls of water.
        {"musa",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             // The walls and the sea bed are measured from mid in shares of gap, so changing gap
             // widens or narrows the whole passage.
             double mid = w / 2, gap = w * 0.10;
             for (int side = -1; side <= 1; side += 2) {
                 // For side = -1 the outer edge is 0, for side = 1 it is w. The other points are
                 // mirrored by the sign, so one path serves for both walls.
                 cairo_move_to(cr, side < 0 ? 0 : w, h * 0.40);
                 cairo_curve_to(cr, mid + side * gap * 3, h * 0.38, mid + side * gap * 1.4, h * 0.30, mid + side * gap, h * 0.32);
                 cairo_line_to(cr, mid + side * gap * 0.7, h);
                 cairo_line_to(cr, side < 0 ? 0 : w, h);
                 cairo_close_path(cr);
                 fillPath(cr, pal::sea);
                 // The lines start further out the lower they are, at 1.0, 1.6 and 2.2 gaps from
                 // the middle, and end at the outer edge 0.05 h lower than they began.
                 for (int k = 0; k < 3; ++k) {
                     cairo_move_to(cr, mid + side * (gap * (1.0 + k * 0.6)), h * (0.40 + k * 0.15));
                     cairo_line_to(cr, side < 0 ? 0 : w, h * (0.45 + k * 0.15));
                     outline(cr, pal::seaLight, 5);
                 }
             }
             cairo_move_to(cr, mid - gap * 0.7, h);
             cairo_line_to(cr, mid - gap * 0.9, h * 0.34);
             cairo_line_to(cr, mid + gap * 0.9, h * 0.34);
             cairo_line_to(cr, mid + gap * 0.7, h);
             fillPath(cr, pal::sand);
             // the staff
             cairo_move_to(cr, mid + gap * 0.1, h * 0.95);
             cairo_line_to(cr, mid - gap * 0.1, h * 0.22);
             cairo_curve_to(cr, mid - gap * 0.15, h * 0.10, mid + gap * 0.35, h * 0.10, mid + gap * 0.30, h * 0.2);
             // Shaft and crook are one path, so a single stroke carries the bend without a seam.
             // Its width follows h, while the lean and the size of the crook across follow w.
             outline(cr, pal::brown, h * 0.04);
             sparkle(cr, mid + gap * 0.5, h * 0.14, h * 0.04, pal::gold);
         }},
        // The tall pillars of 'Ad and the mighty wind.
        {"hud",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Desert);
             groundBand(cr, w, h, pal::sandDark, h * 0.82);
             for (int i = 0; i < 4; ++i) {
                 // The pillars stand at h * 0.86, below the top of the ground, and alternate
                 // between 0.5 h and 0.6 h. The capital below is 0.01 w wider on each side, and
                 // starts 14 above the shaft with a height of 20, so 6 of it overlap and no gap
                 // can open.
                 double x = w * (0.14 + i * 0.11), ph = h * (0.50 + (i % 2) * 0.1);
                 roundRectPath(cr, x, h * 0.86 - ph, w * 0.06, ph, 6);
                 fillPath(cr, pal::brownLight);
                 roundRectPath(cr, x - w * 0.01, h * 0.86 - ph - 14, w * 0.08, 20, 6);
                 fillPath(cr, pal::brown);
             }
             for (int i = 0; i < 4; ++i) {
                 double y = h * (0.22 + i * 0.14);
                 cairo_move_to(cr, w * 0.62, y);
                 // The first curve sweeps right and back, and the second turns in under it, ending
                 // on the starting height at 0.80 w. The path is stroked open, so it reads as a
                 // curl of wind.
                 cairo_curve_to(cr, w * 0.72, y - h * 0.08, w * 0.86, y + h * 0.04, w * 0.78, y + h * 0.05);
                 cairo_curve_to(cr, w * 0.74, y + h * 0.06, w * 0.74, y, w * 0.80, y);
                 outline(cr, pal::white, h * 0.025);
             }
         }},
        // The fire that was made cool and safe, with flowers at its feet.
        {"ibrahim",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             groundBand(cr, w, h, pal::grass, h * 0.80);
             double s = std::min(w, h) * 0.55, x = w / 2, y = h * 0.84;
             // The order sets the layers: the tallest flame at the back, two lower ones beside it,
             // and a bright core of half the height in front. All four share the foot line y.
             flame(cr, x, y, s, pal::orange);
             flame(cr, x - s * 0.25, y, s * 0.7, mix(pal::orange, pal::red, 0.4));
             flame(cr, x + s * 0.22, y, s * 0.65, pal::sun);
             flame(cr, x, y, s * 0.5, pal::sun);
             // The flowers come after the fire, so they stand in front of it. The colours start at
             // index 4, so the fifth to seventh wrap to red, orange and gold.
             for (int i = 0; i < 7; ++i) flower(cr, w * (0.14 + i * 0.12), h * (0.86 + (i % 2) * 0.05), h * 0.03, bright(i + 4));
             for (int i = 0; i < 4; ++i) sparkle(cr, w * (0.2 + i * 0.2), h * (0.3 + (i % 2) * 0.1), h * 0.03, pal::skyLight);
         }},
        // The prayer niche with fruit provided out of season.
        {"zakariya",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Dusk);
             // The factor 0.8 leaves headroom: the arch is 1.1 s high, so at most 0.88 h, and from
             // a foot at h * 0.92 its tip stays at or below h * 0.04.
             double s = std::min(w, h * 0.8), x = w / 2, y = h * 0.92;
             cairo_move_to(cr, x - s * 0.38, y);
             cairo_line_to(cr, x - s * 0.38, y - s * 0.6);
             // The last control point is straight below the tip, and the next curve leaves by the
             // same point. Both sides therefore meet steeply, which makes the arch pointed and not
             // round.
             cairo_curve_to(cr, x - s * 0.38, y - s * 0.95, x, y - s * 1.02, x, y - s * 1.1);
             cairo_curve_to(cr, x, y - s * 1.02, x + s * 0.38, y - s * 0.95, x + s * 0.38, y - s * 0.6);
             cairo_line_to(cr, x + s * 0.38, y);
             cairo_close_path(cr);
             fillPath(cr, pal::teal);
             // The inner arch lies over the outer one and leaves a teal border, 0.10 s wide at the
             // sides and 0.14 s at the tip.
             cairo_move_to(cr, x - s * 0.28, y);
             cairo_line_to(cr, x - s * 0.28, y - s * 0.58);
             cairo_curve_to(cr, x - s * 0.28, y - s * 0.85, x, y - s * 0.9, x, y - s * 0.96);
             cairo_curve_to(cr, x, y - s * 0.9, x + s * 0.28, y - s * 0.85, x + s * 0.28, y - s * 0.58);
             cairo_line_to(cr, x + s * 0.28, y);
             cairo_close_path(cr);
             fillPath(cr, pal::cream);
             // The dish goes first and the fruit over it, so that the fruit seems to lie on top.
             ellipse(cr, x, y - s * 0.12, s * 0.22, s * 0.08, pal::brownLight);
             circle(cr, x - s * 0.1, y - s * 0.2, s * 0.07, pal::red);
             circle(cr, x + s * 0.06, y - s * 0.22, s * 0.07, pal::orange);
             circle(cr, x - s * 0.02, y - s * 0.3, s * 0.06, pal::green);
             // The cord hangs from the tip of the inner arch, at 0.96 s, down to the top of the
             // lamp at 0.78 s.
             cairo_move_to(cr, x, y - s * 0.96);
             cairo_line_to(cr, x, y - s * 0.78);
             outline(cr, pal::gold, 3);
             roundRectPath(cr, x - s * 0.04, y - s * 0.78, s * 0.08, s * 0.1, 4);
             fillPath(cr, pal::gold);
         }},
        // The tent under a sky full of stars: the good news of a son.
        {"ishaq",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Night);
             groundBand(cr, w, h, mix(pal::sandDark, pal::navy, 0.3), h * 0.82);
             double x = w / 2, y = h * 0.86, s = h * 0.45;
             // Here s is half the width of the tent, and the peak is 0.9 s high. That puts the
             // peak at about h * 0.455, below the lowest row of stars at h * 0.32.
             cairo_move_to(cr, x - s, y);
             cairo_line_to(cr, x, y - s * 0.9);
             cairo_line_to(cr, x + s, y);
             cairo_close_path(cr);
             fillPath(cr, pal::cream);
             cairo_move_to(cr, x - s * 0.22, y);
             cairo_line_to(cr, x, y - s * 0.55);
             cairo_line_to(cr, x + s * 0.22, y);
             cairo_close_path(cr);
             fillPath(cr, pal::gold, 0.9);
             for (int i = 0; i < 9; ++i) {
                 // Nine stars run from 0.08 w to 0.92 w, and i % 3 drops them through three
                 // heights, 0.12 h, 0.22 h and 0.32 h, over and over.
                 starPath(cr, w * (0.08 + i * 0.105), h * (0.12 + (i % 3) * 0.1), h * 0.03, h * 0.012, 5);
                 fillPath(cr, pal::gold);
             }
             crescent(cr, w * 0.86, h * 0.42, h * 0.07, pal::white, mix(pal::navy, pal::purple, 0.3));
         }},
        // The ants in the valley and the hoopoe bird.
        {"sulaiman",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             groundBand(cr, w, h, pal::grass, h * 0.72);
             for (int i = 0; i < 5; ++i) {
                 double x = w * (0.10 + i * 0.11), y = h * 0.84 + (i % 2) * h * 0.04, s = h * 0.07;
                 // The three discs of the ant step to the right and slightly up, so the row of
                 // ants walks to the right.
                 circle(cr, x, y, s * 0.5, pal::ink);
                 circle(cr, x + s * 0.8, y - s * 0.1, s * 0.4, pal::ink);
                 circle(cr, x + s * 1.5, y - s * 0.25, s * 0.45, pal::ink);
                 for (int k = 0; k < 3; ++k) {
                     cairo_move_to(cr, x + s * (0.5 + k * 0.3), y);
                     cairo_line_to(cr, x + s * (0.3 + k * 0.4), y + s * 0.7);
                     outline(cr, pal::ink, 2.5);
                 }
             }
             double bx = w * 0.72, by = h * 0.40, s = h * 0.34;
             ellipse(cr, bx, by, s * 0.8, s * 0.45, pal::orange);
             // The five crest feathers share a pivot on the bird's head. Each is drawn above it
             // and then turned, from -0.9 to 0.1 radians in steps of 0.25, which opens a fan that
             // leans to the left, the side the beak is on.
             for (int k = 0; k < 5; ++k) {
                 cairo_save(cr);
                 cairo_translate(cr, bx - s * 0.4, by - s * 0.45);
                 cairo_rotate(cr, -0.9 + k * 0.25);
                 ellipse(cr, 0, -s * 0.35, s * 0.08, s * 0.32, k % 2 ? pal::ink : pal::orange);
                 cairo_restore(cr);
             }
             circle(cr, bx - s * 0.5, by - s * 0.25, s * 0.07, pal::ink);
             cairo_move_to(cr, bx - s * 0.75, by - s * 0.2);
             cairo_line_to(cr, bx - s * 1.3, by - s * 0.05);
             outline(cr, pal::ink, s * 0.06);
             for (int k = 0; k < 3; ++k) {
                 roundRectPath(cr, bx - s * 0.1 + k * s * 0.2, by - s * 0.05, s * 0.12, s * 0.4, s * 0.05);
                 fillPath(cr, k % 2 ? pal::white : pal::ink);
             }
             // a small crown of the king
             double cx = w * 0.25, cy = h * 0.30, cs = h * 0.17;
             cairo_move_to(cr, cx - cs, cy + cs * 0.5);
             cairo_line_to(cr, cx - cs, cy - cs * 0.3);
             cairo_line_to(cr, cx - cs * 0.5, cy + cs * 0.1);
             cairo_line_to(cr, cx, cy - cs * 0.5);
             cairo_line_to(cr, cx + cs * 0.5, cy + cs * 0.1);
             cairo_line_to(cr, cx + cs, cy - cs * 0.3);
             cairo_line_to(cr, cx + cs, cy + cs * 0.5);
             cairo_close_path(cr);
             fillPath(cr, pal::gold);
         }},
        // The shirt that was brought home, and the bright morning it brought.
        {"yaqub",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Day);
             groundBand(cr, w, h, pal::grass, h * 0.82);
             sunBurst(cr, w * 0.82, h * 0.25, h * 0.10, pal::sun);
             // The line is drawn before the shirt, which hangs in front of it. Its sag brings it
             // to about h * 0.33 near the middle, just above the shoulders at h * 0.34, so the two
             // must move together.
             cairo_move_to(cr, w * 0.1, h * 0.25);
             cairo_curve_to(cr, w * 0.4, h * 0.35, w * 0.6, h * 0.35, w * 0.72, h * 0.28);
             outline(cr, pal::brown, 4);
             double x = w * 0.42, y = h * 0.34, s = h * 0.45;
             cairo_move_to(cr, x - s * 0.2, y);
             cairo_line_to(cr, x - s * 0.5, y + s * 0.15);
             cairo_line_to(cr, x - s * 0.4, y + s * 0.35);
             cairo_line_to(cr, x - s * 0.28, y + s * 0.3);
             cairo_line_to(cr, x - s * 0.28, y + s * 0.95);
             cairo_line_to(cr, x + s * 0.28, y + s * 0.95);
             cairo_line_to(cr, x + s * 0.28, y + s * 0.3);
             cairo_line_to(cr, x + s * 0.4, y + s * 0.35);
             cairo_line_to(cr, x + s * 0.5, y + s * 0.15);
             cairo_line_to(cr, x + s * 0.2, y);
             cairo_curve_to(cr, x + s * 0.1, y + s * 0.1, x - s * 0.1, y + s * 0.1, x - s * 0.2, y);
             cairo_close_path(cr);
             // The fill keeps the path for the blue edge that follows. Without that edge the white
             // shirt would stand out little from the pale sky.
             setColor(cr, pal::white);
             cairo_fill_preserve(cr);
             outline(cr, pal::blue, 5);
             for (int i = 0; i < 3; ++i) sparkle(cr, x + s * (0.45 + i * 0.15), y + s * (0.5 - i * 0.2), h * 0.03, pal::gold);
         }},
        // The fair balance of Madyan: give full measure.
        {"syuaib",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Desert);
             groundBand(cr, w, h, pal::sandDark, h * 0.86);
             // The limits keep the pans in the box: they reach 0.72 s from the middle, and as s is
             // at most 0.48 w, that is about 0.35 w. In a box of 600 x 400 both terms are 480 and
             // s is 288.
             double x = w / 2, top = h * 0.22, s = std::min(w * 0.8, h * 1.2) * 0.6;
             cairo_move_to(cr, x, h * 0.88);
             cairo_line_to(cr, x, top);
             outline(cr, pal::brown, s * 0.05);
             roundRectPath(cr, x - s * 0.2, h * 0.84, s * 0.4, h * 0.06, 6);
             fillPath(cr, pal::brown);
             cairo_move_to(cr, x - s * 0.55, top + s * 0.05);
             cairo_line_to(cr, x + s * 0.55, top + s * 0.05);
             outline(cr, pal::gold, s * 0.04);
             for (int side = -1; side <= 1; side += 2) {
                 // Both pans hang at the same py, so the balance is level. The cords start on the
                 // beam at 0.5 s, a little inside its ends at 0.55 s.
                 double px = x + side * s * 0.5, py = top + s * 0.45;
                 cairo_move_to(cr, px, top + s * 0.05);
                 cairo_line_to(cr, px - s * 0.18, py);
                 cairo_move_to(cr, px, top + s * 0.05);
                 cairo_line_to(cr, px + s * 0.18, py);
                 outline(cr, pal::grey, 3);
                 cairo_move_to(cr, px - s * 0.22, py);
                 // The curve dips to about 0.11 s, three quarters of the 0.15 s of its control
                 // points, and closing the path gives the pan its flat rim.
                 cairo_curve_to(cr, px - s * 0.15, py + s * 0.15, px + s * 0.15, py + s * 0.15, px + s * 0.22, py);
                 cairo_close_path(cr);
                 fillPath(cr, pal::gold);
                 circle(cr, px, py - s * 0.05, s * 0.06, side < 0 ? pal::red : pal::green);
             }
             // Drawn last to cover the upper end of the post, where the beam crosses it.
             circle(cr, x, top, s * 0.05, pal::gold);
         }},
        // The lamp of the night prayer that is kept, as he kept every promise.
        {"dzulkifli",
         [](cairo_t* cr, double w, double h) {
             backdrop(cr, w, h, Sky::Night);
             crescent(cr, w * 0.18, h * 0.25, h * 0.10, pal::white, pal::navy);
             double x = w * 0.55, y = h * 0.55, s = h * 0.55;
             // The two glows add up: where they overlap, the gold covers 1 - 0.82 * 0.80, about
             // 0.34 of what is behind, against 0.18 in the outer ring, so the light fades outwards
             // in two steps.
             circle(cr, x, y, s * 0.65, pal::gold, 0.18);
             circle(cr, x, y, s * 0.45, pal::gold, 0.2);
             // The chain ends at 0.45 s, a little below the peak of the cap at 0.48 s. The cap is
             // drawn over it and hides the end.
             cairo_move_to(cr, x, y - s * 0.75);
             cairo_line_to(cr, x, y - s * 0.45);
             outline(cr, pal::gold, 4);
             cairo_move_to(cr, x - s * 0.25, y - s * 0.3);
             cairo_line_to(cr, x, y - s * 0.48);
             cairo_line_to(cr, x + s * 0.25, y - s * 0.3);
             cairo_close_path(cr);
             fillPath(cr, pal::gold);
             roundRectPath(cr, x - s * 0.22, y - s * 0.3, s * 0.44, s * 0.55, s * 0.08);
             fillPath(cr, pal::white, 0.85);
             flame(cr, x, y + s * 0.12, s * 0.35, pal::orange);
             flame(cr, x, y + s * 0.1, s * 0.18, pal::sun);
             roundRectPath(cr, x - s * 0.28, y + s * 0.25, s * 0.56, s * 0.08, 4);
             fillPath(cr, pal::gold);
         }},
    };
    return m;
}

}  // namespace

// Draws the picture for key with its upper left corner at (x, y). An unknown key returns false
// before the context is touched, so the caller can draw something else there. True says that a
// picture was found and run; cairo keeps drawing errors in the status of cr. No clip is set: the
// first night star, centred on the corner, reaches past the box, so a caller that needs a hard
// edge must clip first.
bool drawStory(cairo_t* cr, const std::string& key, double x, double y, double w, double h) {
    auto& m = stories();
    // the picture file of Sulaiman is spelled the older way
    auto it = m.find(key == "sulaeman" ? "sulaiman" : key);
    if (it == m.end()) return false;
    // The pair of save and restore takes back the translation and also the colours, line widths
    // and caps that the picture leaves set, so one picture cannot affect what is drawn next.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    it->second(cr, w, h);
    cairo_restore(cr);
    return true;
}

}  // namespace ag
