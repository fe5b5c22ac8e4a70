#pragma once
// Drawing helpers over cairo and pango: the game's palette, rounded shapes,
// and text that fits a box.
#include <cairo.h>

#include <string>

namespace ag {

struct Rgb {
    double r, g, b;
};

// One palette for the whole game.
namespace pal {
constexpr Rgb sky{0.55, 0.82, 0.98}, skyLight{0.85, 0.95, 1.0}, grass{0.45, 0.78, 0.33}, grassDark{0.30, 0.62, 0.25};
constexpr Rgb sand{0.98, 0.86, 0.55}, sandDark{0.90, 0.70, 0.38}, sun{1.0, 0.82, 0.20}, orange{1.0, 0.60, 0.18};
constexpr Rgb red{0.93, 0.27, 0.30}, pink{1.0, 0.55, 0.70}, purple{0.55, 0.38, 0.82}, blue{0.22, 0.50, 0.90};
constexpr Rgb navy{0.16, 0.22, 0.45}, teal{0.18, 0.70, 0.68}, green{0.30, 0.72, 0.36}, white{1, 1, 1};
constexpr Rgb cream{1.0, 0.97, 0.88}, brown{0.55, 0.36, 0.20}, brownLight{0.76, 0.56, 0.34}, grey{0.60, 0.62, 0.68};
constexpr Rgb ink{0.20, 0.16, 0.30}, gold{0.98, 0.74, 0.16}, sea{0.16, 0.52, 0.80}, seaLight{0.42, 0.74, 0.95};
}  // namespace pal

Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double k = 0.75);

// An ARGB surface of w x h pixels with its context.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    int w() const { return w_; }
    int h() const { return h_; }
    bool save(const std::string& path);  // PNG

private:
    cairo_surface_t* s_;
    cairo_t* cr_;
    int w_, h_;
};

void setColor(cairo_t* cr, Rgb c, double a = 1);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Filled rounded box with a darker lip below it, a white gloss and an
// outline: the look of every button and board of the game.
void bubbleBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double lip = -1);
void circle(cairo_t* cr, double cx, double cy, double r, Rgb c, double a = 1);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double a = 1);
void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg = -90);
void heartPath(cairo_t* cr, double cx, double cy, double w, double h);
void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);
void cloud(cairo_t* cr, double cx, double cy, double s, double a = 0.95);
void hills(cairo_t* cr, double w, double h, double top, Rgb c, double wave, double phase);
void sunBurst(cairo_t* cr, double cx, double cy, double r, Rgb c);

enum class Align { Left, Center, Right };

struct TextStyle {
    std::string family = "Andika";
    bool bold = true;
    Rgb color = pal::white;
    Rgb outline = pal::ink;
    double outlineWidth = 0;  // in pixels; 0 = none
    bool shadow = false;
    Align align = Align::Center;
    double lineSpacing = 1.0;
};

// Draw text, as large as fits the box (at most maxSize pixels), centred
// vertically. Wraps at word boundaries when wrap is set. Returns the size used.
double fitText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double maxSize,
               const TextStyle& st, bool wrap = false);
// Whether the font families the art is drawn in are installed (pango would
// quietly fall back to another face and change every picture). Names the
// missing family in err.
bool fontsInstalled(std::string& err);

// One glyph stretched to fill the box exactly (the letter tiles).
void glyphFill(cairo_t* cr, const std::string& letter, double x, double y, double w, double h, const TextStyle& st);

}  // namespace ag
