#pragma once
#include <map>
#include <string>

#include "Canvas.h"
#include "Inventory.h"

namespace ag {

struct ArtData {
    std::map<std::string, Prophet> prophets;
    std::string credits;
};

// Draws one image or sprite sheet of the inventory into a canvas of the
// size it should have. False for a kind it does not know.
bool drawItem(const Item& it, const ArtData& data, Canvas& cv, std::string& err);

// The symbolic drawing of one prophet's story (never a person), drawn into
// the box x, y, w, h. False for an unknown key.
bool drawStory(cairo_t* cr, const std::string& key, double x, double y, double w, double h);

// Small pictograms used on buttons, drawn in a square of side s about cx, cy.
void icon(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c);

}  // namespace ag
