/*
 * Finds members of the current level pack for the game's readers and, for tools, builds new packs.
 * While gSmallPakLoaded is 0, PakSmall has Init read the directory of gSmallPakName, so the name
 * must be set before the first lookup. Entries gather in gSmallPakList, each remembering its own
 * pack, and PakSmallXml parses the stream a lookup returns. On the writing side, AddFile collects
 * paths in gPackFileList until Pack writes them out and empties it.
 */
#include "puzzle/level/level_pack.h"

#include <utility>
#include <vector>

#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "puzzle/level/pack_limits.h"

std::string gSmallPakName;
int gSmallPakLoaded = 0;
TList<TPak> gSmallPakList;
TList<TFile> gPackFileList;

void ResetLevelPacks() {
    gSmallPakName.clear();
    gSmallPakLoaded = 0;
    gSmallPakList.Clear();
    gPackFileList.Clear();
}

int TPak::Init() {
    TStreamPtr s = OpenResourceStream(gSmallPakName);
    if (!s) return 0;
    // A pack inside the archive starts at gPakOffset of the stream.
    const int64_t base = gPakOffset;
    std::vector<TPakFilePtr> entries;
    std::string error;
    const bool ok = ReadPakDirectoryFrom(*s, entries, error, base, kPackMaxMembers);
    CloseStream(s);
    // Set even when the directory is refused, so a damaged pack is parsed and logged once. A pack
    // that did not open returned earlier with 0 still in place, so the next PakSmall tries again.
    gSmallPakLoaded = 1;
    if (!ok) {
        LogWrite("[TPak ERROR : Init] Level pack " + gSmallPakName + " refused: " + error, LOG_ERROR);
        return 0;
    }
    // Entries are appended behind those of packs read before, and PakSmall takes the first match.
    for (const auto& e : entries) {
        auto entry = std::make_shared<TPak>();
        entry->FileName = std::move(e->FileName);
        entry->Size = e->Size;
        entry->Offset = e->Offset;
        entry->pack_ = gSmallPakName;
        gSmallPakList.AddLast(entry);
    }
    return 0;
}

TStreamPtr WithinMemberLimit(TStreamPtr member, const std::string& name) {
    // Exactly kPackMaxMemberBytes (4 << 20 = 4194304) still passes; one byte more is refused. A
    // null member goes straight through, so callers need not test first.
    if (!member || member->Size() <= kPackMaxMemberBytes) return member;
    LogWrite("[TPak ERROR : PakSmall] " + name + " holds more than " + std::to_string(kPackMaxMemberBytes) +
                 " bytes: refused",
             LOG_ERROR);
    CloseStream(member);
    return nullptr;
}

TStreamPtr TPak::PakSmall(const std::string& name) {
    if (!gSmallPakLoaded) Init();
    // Loose member files (or archive entries of the member's own path) win.
    if (TStreamPtr own = OpenResourceStream(name)) return WithinMemberLimit(own, name);
    // Directory names are stored lower-cased and padded, so the name asked for must take the same
    // form before comparing.
    const std::string key = PakKey(name);
    for (const auto& entry : gSmallPakList) {
        if (entry->FileName != key) continue;
        TStreamPtr pack = OpenResourceStream(entry->pack_);
        if (!pack) return nullptr;
        // Bounded to the member, so a reader that reads to the end stops at
        // the member's last byte instead of running into the next member.
        return WithinMemberLimit(
            CreateBoundedStream(pack, static_cast<int64_t>(gPakOffset) + entry->Offset, entry->Size), name);
    }
    return nullptr;
}

std::string TPak::ReadString2(TStream& stream, int n) { return ReadPakName(stream, n); }

int TFile::AddFile(const std::string& path) {
    if (FileType(path) != FILETYPE_FILE) return 0;
    auto entry = std::make_shared<TFile>();
    entry->FileName = PakKey(path);
    entry->Size = static_cast<int>(FileSize(path));
    entry->source_ = path;
    gPackFileList.AddLast(entry);
    return 0;
}

int TFile::Pack(const std::string& path) {
    std::vector<TPakMember> members;
    bool readable = true;
    for (const auto& entry : gPackFileList) {
        TStreamPtr in = ReadStream(entry->source_);
        if (!in) {
            LogWrite("[TFile ERROR : Pack] Cannot read " + entry->source_, LOG_ERROR);
            readable = false;
            break;
        }
        members.push_back({entry->source_, ReadAllBytes(*in)});
        CloseStream(in);
    }
    // Offsets as the directory will hold them, for anyone reading the list.
    int offset = 4 + PAK_ENTRY_SIZE * static_cast<int>(members.size());
    for (const auto& entry : gPackFileList) {
        entry->Offset = offset;
        offset += entry->Size;
    }
    // Emptied before either failure return, so a caller that retries must add its files again.
    gPackFileList.Clear();
    if (!readable) return -1;
    if (!WriteFileAtomic(path, [&](TStream& out) { WritePakArchive(out, members); })) {
        LogWrite("[TFile ERROR : Pack] Cannot write " + path, LOG_ERROR);
        return -1;
    }
    return 0;
}

int TFile::WriteString2(TStream& stream, const std::string& text) {
    WritePakName(stream, text, static_cast<int>(text.size()));
    return 0;
}

nxXMLnodePtr PakSmallXml(const std::string& url, const std::string& tag, const std::string& who,
                         const char* logSource) {
    const TStreamPtr source = TPak::PakSmall(url);
    if (!source) {
        LogWrite("[" + who + "] Failed to load the specified path! (" + url + ")", LOG_ERROR, logSource);
        return nullptr;
    }
    nxXMLnodePtr root = XMLLoad(source);
    CloseStream(source);
    // Only the root's tag is lower-cased, so `tag` must be passed in lower case to match.
    if (!root || LowerCase(root->Tag) != tag) {
        LogWrite("[" + who + "] The file does not begin with a " + tag + " tag!", LOG_ERROR, logSource);
        return nullptr;
    }
    return root;
}
