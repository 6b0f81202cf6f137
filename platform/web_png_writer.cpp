// Screenshots in the web page: the page has no PNG library, and a person sees
// the canvas itself, so a script's shot there fails as any unwritable file does.

#include "platform/png_writer.h"

namespace vetlan {

bool writePng(const GraphicsDevice&, const std::string&) { return false; }

bool readPng(const std::string&, PngImage&) { return false; }

}  // namespace vetlan
