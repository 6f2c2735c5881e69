#pragma once
#include <cairo.h>

#include <string>

namespace artgen {

// Both return false when the file cannot be written.
bool writePng(cairo_surface_t* surface, const std::string& path);
// Writes an opaque picture as a baseline JPEG (libjpeg); alpha is dropped.
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality = 88);

} // namespace artgen
