/*
 * Turns the XML index into resource records without loading any of the files it names.
 * LoadResourceDescriptions hands each matching child of the root to ParseResourceScope, which
 * walks that element's children in order and passes each known kind to gResManager. Order matters
 * within an element, as a setdefaults affects only the siblings after it. The manager must exist
 * first, or nothing is registered.
 */
#include "framework/resources/res_index.h"

#include "framework/text/log.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"

namespace {

// Passed as the default to XMLGetAttr, so that an absent attribute can be told from an empty one,
// which clears the prefix.
const char* const kKeepPrefix = "#NONE#";

bool TagIs(const nxXMLnodePtr& node, const char* tag) { return LowerCase(node->Tag) == tag; }

}  // namespace

int LoadResourceDescriptions(const std::string& path) {
    nxXMLnodePtr root = XMLLoad(path);
    if (!root) {
        LogWrite("resource index " + path + " is missing or holds no element", LOG_ERROR);
        return 0;
    }
    // The root's own tag is not checked, and only its direct children are searched. A missing id
    // gives the empty scope.
    for (nxXMLnodePtr node = root->firstchild; node; node = XMLNextNode(node))
        if (TagIs(node, "resources")) ParseResourceScope(node, LowerCase(XMLGetAttr(node, "id", "")));
    return 0;
}

int ParseResourceScope(const nxXMLnodePtr& element, const std::string& scope) {
    if (!element || !gResManager) return 0;
    TResManager& rm = *gResManager;
    std::string pathPrefix, idPrefix;
    for (nxXMLnodePtr n = element->firstchild; n; n = XMLNextNode(n)) {
        const std::string tag = LowerCase(n->Tag);
        if (tag == "setdefaults") {
            const std::string path = XMLGetAttr(n, "path", kKeepPrefix);
            const std::string prefix = XMLGetAttr(n, "idprefix", kKeepPrefix);
            if (path != kKeepPrefix) pathPrefix = path;
            if (prefix != kKeepPrefix) idPrefix = prefix;
            continue;
        }
        // With prefixes "data/gfx/" and "IMAGE_", path "flash.png" and id "FLASH" become
        // "data/gfx/flash.png" and "IMAGE_FLASH"; ResAddData lowercases both.
        const std::string file = pathPrefix + XMLGetAttr(n, "path", "");
        const std::string id = idPrefix + XMLGetAttr(n, "id", "");
        if (tag == "image") {
            // Without a mask attribute the mask becomes, for example, "data/gfx/0".
            // LoadImageRecord finds no extension there and loads the picture without that mask.
            rm.ResLoadImage(file, id, scope, XMLGetAttrInt(n, "midhandle", 0), XMLGetAttrInt(n, "handlex", 0),
                            XMLGetAttrInt(n, "handley", 0), pathPrefix + XMLGetAttr(n, "mask", "0"),
                            XMLGetAttrInt(n, "mipmapped", 0));
        } else if (tag == "sound") {
            rm.ResLoadSound(file, id, XMLGetAttrInt(n, "loop", 0), scope);
        } else if (tag == "music") {
            rm.ResLoadMusic(file, id, scope);
        } else if (tag == "bmfont") {
            rm.ResLoadImageFont(file, id, scope, XMLGetAttrInt(n, "size", 12));
        } else if (tag == "effect") {
            rm.ResLoadEffect(file, id, scope);
        } else if (tag == "animimage") {
            rm.ResLoadAnimImage(file, id, XMLGetAttrInt(n, "width", 0), XMLGetAttrInt(n, "height", 0),
                                XMLGetAttrInt(n, "frames", 0), XMLGetAttrInt(n, "animspeed", -1),
                                XMLGetAttrInt(n, "midhandle", 0), scope, XMLGetAttrInt(n, "handlex", 0),
                                XMLGetAttrInt(n, "handley", 0), XMLGetAttrInt(n, "mipmapped", 0));
        }
    }
    return 0;
}
