// The one writer of every XML file the generator makes: elements indented by
// two spaces a level, attributes in the order given, values escaped. Names
// that are not XML names, values with control characters and unbalanced
// elements make the document invalid; Text() then returns nothing and
// Error() says why.
#pragma once

#include <string>
#include <utility>
#include <vector>

using TXmlAttrs = std::vector<std::pair<std::string, std::string>>;

class TXmlWriter {
public:
    // With a declaration the document starts with <?xml version="1.0"?>.
    explicit TXmlWriter(bool declaration = false);

    // <tag a="v">, children follow until Close().
    TXmlWriter& Open(const std::string& tag, const TXmlAttrs& attrs = {});
    // <tag a="v"/>
    TXmlWriter& Leaf(const std::string& tag, const TXmlAttrs& attrs = {});
    // </tag> of the innermost open element.
    TXmlWriter& Close();

    bool Ok() const { return error_.empty() && open_.empty(); }
    const std::string& Error() const { return error_.empty() && !open_.empty() ? unclosed_ : error_; }
    // The document, or "" when it is not valid.
    std::string Text() const { return Ok() ? out_ : std::string(); }

    // Appends `value` with & < > " as entities; false for a control character.
    static bool Escape(const std::string& value, std::string& out);
    static bool ValidName(const std::string& name);

private:
    void Tag(const std::string& tag, const TXmlAttrs& attrs, bool leaf);
    void Fail(const std::string& why);

    std::string out_;
    std::string error_;
    std::string unclosed_;
    std::vector<std::string> open_;
};

// Writes a finished document to a file of the program folder, or prints why
// it cannot. False on any failure.
bool WriteXml(const std::string& path, const TXmlWriter& xml);

// A number as "%g" prints it: 0.5, 12, 1e+06.
std::string XmlNum(double v);
