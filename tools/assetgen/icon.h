// The application icon for the desktop, drawn from the cabinet's emblem.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

// The icon in a size x size square at the origin; under 24 pixels a plainer
// drawing that stays readable.
void draw_icon(cairo_t* cr, double size);

// DIR/<n>x<n>/apps/NAME.png for every size the desktop uses and
// DIR/scalable/apps/NAME.svg. False on failure.
bool write_icons(const std::string& dir, const std::string& name);

}  // namespace assetgen
