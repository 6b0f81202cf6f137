#pragma once
// The program's own modules (the window, the PNG coder), loaded when first
// needed so that a start that needs neither loads none of their libraries.

#include <string>
#include <string_view>

namespace vetlan {

// Loads the module `name` ("vetlan_png.so") from beside the running program
// (the build's programs), else from ../bin/ (the build's tools, in a folder of
// their own), else from ../lib/vetlan/modules/ (an installed copy). A module
// stays loaded to the end of the process; loading it again gives the same one.
// Null with `why` holding the loader's word on the last place tried when it
// cannot be loaded.
void* loadModule(std::string_view name, std::string& why);

}  // namespace vetlan
