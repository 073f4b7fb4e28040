// The reader of the game's one-tag-per-line data files (level description,
// world, floor, bricks, trolley and blocks files, building lists, comic
// boxes). Each line is read on its own, so the files carry no nesting rules:
// closing tags are skipped and a reader decides which earlier line a line
// belongs to.
//
// A line, once trimmed, reads: "<", the tag, then attributes each written as
// one blank, name, "=", a double-quoted value without blanks or quotes,
// optionally "/", then ">". Values come back exactly as written between
// their quotes; an empty value reads like a missing attribute ("").
#pragma once

#include <string>

#include "platform/stream.h"

// The next line that is not empty, not a one-line comment "<!-- ... -->" and
// not a closing tag, trimmed of characters with codes up to 32; "" at the end
// of the stream, and "" with a log line at a line longer than
// kPackMaxLineBytes (read past, so the next call goes on after it). A line
// holding more than one tag (its file ends lines in a CR alone) or whose tag
// is followed by a tab is returned as read, with a log line.
std::string ReadTagLine(TStream& stream);
std::string ReadTagLine(const TStreamPtr& stream);
// The lower-cased text after "<" up to the first blank or ">"; "" unless the
// line starts with "<" and ends with ">".
std::string GetLineTag(const std::string& line);
// The value of the attribute called name (names compared without regard to
// case, once name occurs in the line as written); "" when there is none.
std::string GetLineAttribute(const std::string& line, const std::string& name);
// Whether the line writes the attribute called name (found as
// GetLineAttribute finds it) with a value GetLineAttribute cannot give back:
// one holding a blank, such as " nan", which reads as missing.
bool LineAttributeUnreadable(const std::string& line, const std::string& name);
