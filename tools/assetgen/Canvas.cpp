/*
 * Draws shapes and text on a cairo image surface and writes the result out as a PNG. A Canvas owns
 * the surface and its context; the free functions take just the context, so a caller passes cr()
 * along and saves when the drawing is done. The functions whose names end in Path only build an
 * outline and leave the painting to the caller, while the drawing helpers fill what they build and
 * so use the path up. Text is laid out by pango, measured, and then turned into a path too, which
 * lets one routine paint outline and fill. Later painting covers earlier, so each picture is built
 * from back to front.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace ag {

// Linear per channel: t = 0 gives a, t = 1 gives b, and t is not clamped. A channel of 0.5 mixed
// with white at 0.28 becomes 0.64.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb darker(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
    s_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(s_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(s_);
}

bool Canvas::save(const std::string& path) {
    // Drawing still pending in cairo must reach the surface before its pixels are read.
    cairo_surface_flush(s_);
    return cairo_surface_write_to_png(s_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void setColor(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap. A 100 x 20 box asked
    // for r = 30 gets 10, so its ends become half circles.
    r = std::min({r, w / 2, h / 2});
    // Without a fresh sub-path the first arc would be joined by a line to whatever point was
    // current. The arcs run clockwise from the top right, and cairo_arc itself adds the straight
    // edges between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void bubbleBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double lip) {
    // A negative lip asks for one in proportion to the box: 200 x 60 gives a lip of 4.2 and a line
    // of 1.8. The face is shorter by the lip, so both together fill the height h.
    if (lip < 0) lip = std::max(2.0, std::min(w, h) * 0.07);
    double line = std::max(1.5, std::min(w, h) * 0.03);
    // the lip below
    roundRectPath(cr, x, y + lip, w, h - lip, r);
    setColor(cr, darker(c, 0.68));
    cairo_fill(cr);
    // the face
    roundRectPath(cr, x, y, w, h - lip, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h - lip);
    Rgb top = mix(c, pal::white, 0.28);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    // The path is kept so that the stroke can follow the same edge. The stroke is centred on that
    // edge, so half its width falls outside the box.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, darker(c, 0.55));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // gloss
    double gx = x + w * 0.12, gy = y + (h - lip) * 0.08, gw = w * 0.76, gh = (h - lip) * 0.26;
    roundRectPath(cr, gx, gy, gw, gh, std::min(r * 0.7, gh / 2));
    setColor(cr, pal::white, 0.35);
    cairo_fill(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r, Rgb c, double a) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, c, a);
    cairo_fill(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double a) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Turns a unit circle into the ellipse. Neither radius may be zero, since cairo rejects such a
    // matrix and the context then stays in an error state.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path is not part of the saved state, so it keeps its stretched shape while the caller's
    // transformation comes back.
    cairo_restore(cr);
    setColor(cr, c, a);
    cairo_fill(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at half the angle between points. Five points from -90
        // degrees give an outer corner at the top, an inner one at -54, the next outer one at -18.
        double a = (rotDeg + i * 180.0 / points) * M_PI / 180;
        double r = (i % 2 == 0) ? rOut : rIn;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double w, double h) {
    // The notch between the lobes; with h = 100 it lies 30 above cy and the tip 50 below. The
    // outline climbs the left side from the tip to the notch and returns mirrored.
    double top = cy - h * 0.30;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + h * 0.5);
    cairo_curve_to(cr, cx - w * 0.55, cy + h * 0.05, cx - w * 0.62, top - h * 0.28, cx - w * 0.26, top - h * 0.20);
    cairo_curve_to(cr, cx - w * 0.10, top - h * 0.17, cx, top - h * 0.05, cx, top);
    cairo_curve_to(cr, cx, top - h * 0.05, cx + w * 0.10, top - h * 0.17, cx + w * 0.26, top - h * 0.20);
    cairo_curve_to(cr, cx + w * 0.62, top - h * 0.28, cx + w * 0.55, cy + h * 0.05, cx, cy + h * 0.5);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void cloud(cairo_t* cr, double cx, double cy, double s, double a) {
    Rgb c = pal::white;
    ellipse(cr, cx, cy + s * 0.10, s * 0.95, s * 0.32, c, a);
    circle(cr, cx - s * 0.45, cy, s * 0.32, c, a);
    circle(cr, cx + s * 0.05, cy - s * 0.18, s * 0.45, c, a);
    circle(cr, cx + s * 0.52, cy + s * 0.02, s * 0.30, c, a);
}

void hills(cairo_t* cr, double w, double h, double top, Rgb c, double wave, double phase) {
    // Drops any path left over in the context, which would otherwise be filled along with the
    // hills.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 64; ++i) {
        double x = w * i / 64.0;
        // The two waves add up to at most 1.4 * wave either side of top. w must not be zero, as x
        // is divided by it.
        double y = top + wave * std::sin(phase + x / w * 2 * M_PI * 1.5) + wave * 0.4 * std::sin(phase * 2 + x / w * 9);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void sunBurst(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 6);
        // Each ray runs from 1.15 r to 1.57 r along the turned x axis, so the whole sun needs 1.57
        // r around its centre.
        roundRectPath(cr, r * 1.15, -r * 0.09, r * 0.42, r * 0.18, r * 0.09);
        setColor(cr, c, 0.9);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circle(cr, cx, cy, r, c);
    circle(cr, cx - r * 0.25, cy - r * 0.25, r * 0.45, mix(c, pal::white, 0.5), 0.6);
}

namespace {
// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const TextStyle& st, double size) {
    PangoLayout* lay = pango_cairo_create_layout(cr);
    // Fixed rendering options, whatever the desktop says: the same pixels
    // on every machine.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(lay), fo);
    cairo_font_options_destroy(fo);
    // The layout has to be told that its context's options changed after it was created.
    pango_layout_context_changed(lay);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, st.family.c_str());
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units rather than points, so size means pixels here.
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(lay, fd);
    pango_font_description_free(fd);
    pango_layout_set_alignment(lay, st.align == Align::Left     ? PANGO_ALIGN_LEFT
                                    : st.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_CENTER);
    if (st.lineSpacing != 1.0) pango_layout_set_line_spacing(lay, static_cast<float>(st.lineSpacing));
    return lay;
}

// Paints the current text path: its outline first, when the style has one,
// then its fill.
void outlineAndFill(cairo_t* cr, const TextStyle& st) {
    if (st.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Half of the stroke lies inside the letter and is covered by the fill, so a width of 4 is
        // stroked at 8 to leave 4 showing.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        setColor(cr, st.outline);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, st.color);
    cairo_fill(cr);
}

void paintLayout(cairo_t* cr, PangoLayout* lay, double x, double y, const TextStyle& st) {
    if (st.shadow) {
        cairo_move_to(cr, x + 3, y + 5);
        pango_cairo_layout_path(cr, lay);
        setColor(cr, pal::ink, 0.35);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, lay);
    outlineAndFill(cr, st);
}
}  // namespace

double fitText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double maxSize,
               const TextStyle& st, bool wrap) {
    double size = maxSize;
    PangoLayout* lay = nullptr;
    PangoRectangle ink, logical;
    // Each try is 6% smaller: 100, 94, 88.36 and so on. When no try fits, the last layout is drawn
    // all the same.
    for (int tries = 0; tries < 60; ++tries) {
        if (lay) g_object_unref(lay);
        lay = makeLayout(cr, st, size);
        if (wrap) {
            pango_layout_set_width(lay, static_cast<int>((w - 2 * st.outlineWidth) * PANGO_SCALE));
            pango_layout_set_wrap(lay, PANGO_WRAP_WORD);
        }
        pango_layout_set_text(lay, text.c_str(), -1);
        pango_layout_get_pixel_extents(lay, &ink, &logical);
        // The outline lies outside the measured text, so it counts once on each side.
        double tw = logical.width + 2 * st.outlineWidth, th = logical.height + 2 * st.outlineWidth;
        if (tw <= w && th <= h) break;
        size *= 0.94;
    }
    double ox;
    // A wrapped layout has a width and aligns its lines within it; an unwrapped one has none, so
    // its alignment is worked out here from the measured extents.
    if (wrap)
        ox = x + st.outlineWidth;
    else if (st.align == Align::Left)
        ox = x + st.outlineWidth - logical.x;
    else if (st.align == Align::Right)
        ox = x + w - st.outlineWidth - logical.width - logical.x;
    else
        ox = x + (w - logical.width) / 2 - logical.x;
    // centre the ink (not the line box) vertically: capitals sit in the middle
    double oy = y + (h - ink.height) / 2 - ink.y;
    if (wrap) oy = y + (h - logical.height) / 2 - logical.y;
    paintLayout(cr, lay, ox, oy, st);
    g_object_unref(lay);
    return size;
}

bool fontsInstalled(std::string& err) {
    struct Need {
        const char* family;
        const char* package;
    };
    const Need needs[] = {{"Andika", "fonts-sil-andika"}, {"Amiri", "fonts-hosny-amiri"}};
    PangoFontMap* fm = pango_cairo_font_map_new();
    PangoContext* ctx = pango_font_map_create_context(fm);
    bool ok = true;
    for (const Need& n : needs) {
        PangoFontDescription* want = pango_font_description_from_string(n.family);
        PangoFont* f = pango_font_map_load_font(fm, ctx, want);
        std::string got;
        if (f) {
            PangoFontDescription* d = pango_font_describe(f);
            // The family name belongs to the description, so it is copied before that is freed.
            if (const char* fam = pango_font_description_get_family(d)) got = fam;
            pango_font_description_free(d);
            g_object_unref(f);
        }
        pango_font_description_free(want);
        // Pango may hand back a substitute face, so a successful load proves nothing; only the
        // family name does. Every missing family is added to err, not just the first.
        if (got != n.family) {
            err += std::string(err.empty() ? "" : "; ") + "font " + n.family + " not installed (package " + n.package +
                   "), found \"" + got + "\"";
            ok = false;
        }
    }
    g_object_unref(ctx);
    g_object_unref(fm);
    return ok;
}

void glyphFill(cairo_t* cr, const std::string& letter, double x, double y, double w, double h, const TextStyle& st) {
    const double size = 200;
    PangoLayout* lay = makeLayout(cr, st, size);
    pango_layout_set_text(lay, letter.c_str(), -1);
    PangoRectangle ink, logical;
    // Taken in pango units rather than whole pixels, so that rounding does not spoil the exact
    // fit.
    pango_layout_get_extents(lay, &ink, &logical);
    double ix = ink.x / double(PANGO_SCALE), iy = ink.y / double(PANGO_SCALE);
    // The lower bound avoids a division by zero for a glyph without ink, such as a space.
    double iw = std::max(1.0, ink.width / double(PANGO_SCALE)), ih = std::max(1.0, ink.height / double(PANGO_SCALE));
    double pad = st.outlineWidth;
    // The axes scale separately, so proportions are not kept: ink of 100 x 150 in a 120 x 120 box
    // with a pad of 10 gets 1.0 across and 0.67 down. The reference size cancels out. The box must
    // be larger than twice the outline.
    double sx = (w - 2 * pad) / iw, sy = (h - 2 * pad) / ih;
    cairo_save(cr);
    cairo_translate(cr, x + pad, y + pad);
    cairo_scale(cr, sx, sy);
    // Shifts the ink's top left corner, rather than the layout's, to the origin.
    cairo_move_to(cr, -ix, -iy);
    pango_cairo_layout_path(cr, lay);
    // Restored before painting so that the outline is not stretched with the glyph and keeps an
    // even width.
    cairo_restore(cr);
    outlineAndFill(cr, st);
    g_object_unref(lay);
}

}  // namespace ag
