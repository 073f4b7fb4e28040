// The resource index res.xml: read once at start-up, it registers every
// resource with gResManager under its scope.
//
//   <anything>
//     <resources id="Init">
//       <setdefaults path="data/gfx/" idprefix="IMAGE_"/>
//       <image id="FLASH" path="flash.png" midhandle="1"/>
//       ...
//
// Elements: setdefaults (path, idprefix), image, sound, music, bmfont,
// effect, animimage; others are ignored. A setdefaults attribute that is
// absent or "#NONE#" keeps its prefix, any other value (also "") replaces it;
// each resources element starts from empty prefixes.
#pragma once

#include <string>

#include "framework/text/xml.h"

// Reads the index at path (a plain file, never an archive member). A missing
// or empty index registers nothing (and logs it). Returns 0.
int LoadResourceDescriptions(const std::string& path);
// Registers the children of one resources element under scope. Returns 0.
int ParseResourceScope(const nxXMLnodePtr& element, const std::string& scope);
