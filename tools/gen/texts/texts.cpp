// The texts of the program folder: the hand-written files of the source
// folder, the log's style sheet and the splash configuration.
#include "texts/texts.h"

#include <stdexcept>

#include "core/files.h"
#include "core/xml_writer.h"

namespace {

// The style sheet a browser uses to show the game's log. A fixed document
// with text content, kept as it is written.
const char* kLogXsl =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:template match=\"/\">\n"
    "<html>\n"
    "<head><title>Lumo log</title>\n"
    "<style type=\"text/css\">\n"
    "body { background: #fff4d8; color: #3a2214; font-family: sans-serif; font-size: 13px; }\n"
    "h1 { color: #c7532e; }\n"
    "td { padding: 2px 8px; border-bottom: 1px solid #f3dda8; }\n"
    "tr.error td { color: #b01010; font-weight: bold; }\n"
    "tr.warning td { color: #a06000; }\n"
    "tr.divider td { background: #f4b844; font-weight: bold; }\n"
    "</style></head>\n"
    "<body>\n"
    "<h1>Lumo log</h1>\n"
    "<table>\n"
    "<xsl:for-each select=\"//*[@text or text()]\">\n"
    "<tr>\n"
    "<xsl:attribute name=\"class\"><xsl:value-of select=\"name()\"/></xsl:attribute>\n"
    "<td><xsl:value-of select=\"name()\"/></td>\n"
    "<td><xsl:value-of select=\"@category\"/></td>\n"
    "<td><xsl:value-of select=\"@text\"/><xsl:value-of select=\"text()\"/></td>\n"
    "</tr>\n"
    "</xsl:for-each>\n"
    "</table>\n"
    "</body>\n"
    "</html>\n"
    "</xsl:template>\n"
    "</xsl:stylesheet>\n";

}  // namespace

void WriteTexts(const std::string& programDir, const std::string& sourceDir, const std::vector<std::string>& skip) {
    // Hand-written data: <source>/<x> becomes <program folder>/data/<x>.
    if (!CopyTree(sourceDir, programDir + "/data", skip)) throw std::runtime_error("the hand-written files are not all copied");
    if (!WriteText(programDir + "/log.xsl", kLogXsl)) throw std::runtime_error("cannot write log.xsl");

    // The splash configuration, read loose, outside the index.
    TXmlWriter branding;
    branding.Open("branding")
        .Leaf("logo", {{"image", "screenbranding/lumo_logo.png"},
                       {"r", "40"},
                       {"g", "24"},
                       {"b", "16"},
                       {"time", "1500"},
                       {"scale", "1"},
                       {"skip", "1"}})
        .Close();
    if (!WriteXml(programDir + "/screenbranding/config.xml", branding))
        throw std::runtime_error("cannot write the splash configuration");
}

void CopySourceFolder(const std::string& programDir, const std::string& sourceDir, const std::string& folder) {
    if (!CopyTree(sourceDir + "/" + folder, programDir + "/data/" + Lower(folder)))
        throw std::runtime_error("the files of " + folder + " are not all copied");
}
