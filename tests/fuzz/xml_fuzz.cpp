// Feeds arbitrary bytes to the XML reader, then walks, searches, reads and
// writes the tree it built.
#include <cstddef>
#include <cstdint>

#include "framework/text/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream in(std::vector<uint8_t>(data, data + size));
    nxXMLnodePtr root = XMLLoad(in);
    if (!root) return 0;
    XMLGetAttrInt(root, "x", 0);
    XMLGetAttrFloat(root, "y", 0);
    XMLGetAttrVector(root, "v", nullptr);
    XMLGetAttrColor(root, "c", nullptr);
    XMLGetPathValueFloat(root, "a/");
    for (auto e = XMLFindNodes(root, "a/", 1); e; e = e->NextNode) XMLGetPathAttr(e->NODE, "b/", "n", "");
    TMemoryStream out;
    XMLWriteNode(out, root, "");
    if (root->firstchild) XMLDeleteNode(root->firstchild);
    return 0;
}
