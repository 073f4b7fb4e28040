// Level packs: one small pack file per level ("data/levels/level001.lvl" and
// onward) holding the level's description and its world, floor, bricks,
// trolley, blocks and path files. A pack has the archive's layout (see
// framework/resources/archive.h) with offsets counted from the pack's start,
// and may itself be a loose file or a member of the archive.
//
// `TPak` is one directory entry and, through its type functions, the reader;
// `TFile` is the writer for tools (the game never writes packs).
#pragma once

#include <memory>
#include <string>

#include "framework/text/xml.h"
#include "platform/list.h"
#include "platform/stream.h"

class TPak {
public:
    std::string FileName;  // the member's path, lower-cased and padded with spaces to 100
    int Size = 0;
    int Offset = 0;  // from the start of the pack

    // Reads the directory of gSmallPakName into gSmallPakList. A pack that
    // cannot be opened is left unread; a damaged directory is logged and
    // gives no members.
    static int Init();
    // A stream over the named member, or null: a loose file or archive entry
    // of that path wins over the pack. The stream ends at the member's last
    // byte and starts at position 0; the caller closes it. A member of more
    // than kPackMaxMemberBytes is refused (null) with a log line.
    static TStreamPtr PakSmall(const std::string& name);
    // n bytes, each taken back by the name shift.
    static std::string ReadString2(TStream& stream, int n);

private:
    friend void ResetLevelPacks();
    std::string pack_;  // the pack the entry was read from
};
using TPakPtr = std::shared_ptr<TPak>;

// The member stream when it holds at most kPackMaxMemberBytes; otherwise
// null, with a log line naming the member, and the stream closed. Every
// level member the game reads passes through here, as should a tool's.
TStreamPtr WithinMemberLimit(TStreamPtr member, const std::string& name);

// The root of the level's XML member `url` when it is a <tag> element; null,
// with an error line "[<who>] ..." in the log under `logSource`, when the member
// is missing or holds something else.
nxXMLnodePtr PakSmallXml(const std::string& url, const std::string& tag, const std::string& who,
                         const char* logSource);

class TFile {
public:
    std::string FileName;  // as TPak's
    int Size = 0;
    int Offset = 0;

    // Lists an existing file for the next Pack, under its own path.
    static int AddFile(const std::string& path);
    // Writes every listed file into a new pack at path and empties the list.
    // 0 when written; -1 (logged, nothing written) when a listed file can no
    // longer be read or the pack cannot be created.
    static int Pack(const std::string& path);
    // Each character written as its code plus the name shift.
    static int WriteString2(TStream& stream, const std::string& text);

private:
    std::string source_;  // the path given to AddFile
};
using TFilePtr = std::shared_ptr<TFile>;

extern std::string gSmallPakName;    // path of the current level pack
extern int gSmallPakLoaded;          // 1 once its directory has been read
extern TList<TPak> gSmallPakList;    // entries of every pack read so far
extern TList<TFile> gPackFileList;   // entries waiting to be packed

// Puts the level-pack globals back to their start values.
void ResetLevelPacks();
