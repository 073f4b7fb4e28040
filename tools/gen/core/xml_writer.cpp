/*
 * Builds an XML document as text while tracking the open elements and the first mistake. Open,
 * Leaf and Close can be called without checking each result, because an error is remembered and
 * WriteXml refuses the document at the end. The stack of open tags gives the indentation, the
 * closing names and the check that everything was closed.
 */
#include "core/xml_writer.h"

#include <cstdio>

#include "core/files.h"

TXmlWriter::TXmlWriter(bool declaration) {
    if (declaration) out_ = "<?xml version=\"1.0\"?>\n";
}

bool TXmlWriter::ValidName(const std::string& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        bool more = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // Digits, '-' and '.' are accepted after the first character: "end2" passes, "2end" does
        // not.
        if (!letter && (i == 0 || !more)) return false;
    }
    return true;
}

bool TXmlWriter::Escape(const std::string& value, std::string& out) {
    // Tested as unsigned, so bytes above 127, such as those of UTF-8 text, pass unchanged. Tabs
    // and line breaks are below 32 and are refused.
    for (char ch : value) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                if (c < 32 || c == 127) return false;
                out += ch;
        }
    }
    return true;
}

void TXmlWriter::Fail(const std::string& why) {
    // Keeps the first error, since later ones may just follow from it.
    if (error_.empty()) error_ = why;
}

void TXmlWriter::Tag(const std::string& tag, const TXmlAttrs& attrs, bool leaf) {
    if (!ValidName(tag)) Fail("\"" + tag + "\" is not an element name");
    // The depth is taken before Open pushes its own tag: with two elements open, the new one is
    // indented by four spaces.
    std::string line(open_.size() * 2, ' ');
    line += "<" + tag;
    for (const auto& [name, value] : attrs) {
        if (!ValidName(name)) Fail("\"" + name + "\" is not an attribute name (in <" + tag + ">)");
        line += " " + name + "=\"";
        if (!Escape(value, line)) Fail("attribute " + name + " of <" + tag + "> holds a control character");
        line += "\"";
    }
    out_ += line + (leaf ? "/>\n" : ">\n");
}

TXmlWriter& TXmlWriter::Open(const std::string& tag, const TXmlAttrs& attrs) {
    Tag(tag, attrs, false);
    open_.push_back(tag);
    // Kept apart from error_, as an open element is normal while building; Error() reports it when
    // nothing else failed.
    unclosed_ = "<" + tag + "> is never closed";
    return *this;
}

TXmlWriter& TXmlWriter::Leaf(const std::string& tag, const TXmlAttrs& attrs) {
    Tag(tag, attrs, true);
    return *this;
}

TXmlWriter& TXmlWriter::Close() {
    if (open_.empty()) {
        Fail("Close() without an open element");
        return *this;
    }
    std::string tag = open_.back();
    open_.pop_back();
    // The tag is popped first, so the closing line gets the same indent as its opening line.
    out_ += std::string(open_.size() * 2, ' ') + "</" + tag + ">\n";
    if (!open_.empty()) unclosed_ = "<" + open_.back() + "> is never closed";
    return *this;
}

bool WriteXml(const std::string& path, const TXmlWriter& xml) {
    if (!xml.Ok()) {
        std::fprintf(stderr, "lumo-gen: %s is not written: %s\n", path.c_str(), xml.Error().c_str());
        return false;
    }
    if (!WriteText(path, xml.Text())) {
        std::fprintf(stderr, "lumo-gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string XmlNum(double v) {
    char buf[32];
    // "%g" keeps six significant digits, so 1234567 becomes 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
