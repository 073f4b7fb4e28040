/*
 * Reads and writes bytes through one stream interface over files, held memory and windows onto
 * another stream, with little-endian numbers, strings and lines built on top. Seeking a file or a
 * window only records the position; the file or base beneath is moved at the next read or write.
 * File reads smaller than the buffer go through it, and a write empties it. The streams report
 * trouble by short counts, false or null, while the number and string helpers throw TStreamError
 * when they cannot finish.
 */
#include "stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files.h"

namespace {

// Reads smaller than this are served from the stream's buffer.
constexpr size_t kFileBufferSize = 64 * 1024;

// A read from bytes held in memory, at `pos`, which it moves on.
size_t ReadHeldBytes(const uint8_t* data, size_t size, size_t& pos, void* buf, size_t n) {
    // Has to come before the subtraction below, which would wrap around for a position past the
    // end.
    if (pos >= size) return 0;
    const size_t take = std::min(n, size - pos);
    std::memcpy(buf, data + pos, take);
    pos += take;
    return take;
}

// A seek within `size` held bytes.
bool SeekHeldBytes(size_t size, size_t& pos, int64_t to) {
    // The end itself is allowed: a read there gives 0 bytes, and a memory stream's write there
    // appends.
    if (to < 0 || static_cast<uint64_t>(to) > size) return false;
    pos = static_cast<size_t>(to);
    return true;
}

}  // namespace

// Returns null with errno set on failure. Writing without truncate creates a missing file and
// keeps the contents of an existing one; it opens for reading as well, even when read is false, to
// match the "r+b" mode.
std::shared_ptr<TFileStream> TFileStream::Open(const std::string& path, bool read, bool write,
                                               bool truncate) {
    // Opened without waiting, so that a named pipe put in a file's place
    // cannot block the game, and kept only when it is a regular file. In the
    // player's own folder a symbolic link is not followed: a file there is
    // never written (or truncated) through a link to another file, nor
    // reached through a linked folder on its way.
    int flags = O_CLOEXEC | O_NONBLOCK;
    const char* mode = "rb";
    if (write && truncate) {
        flags |= (read ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        mode = read ? "w+b" : "wb";
    } else if (write) {
        flags |= O_RDWR | O_CREAT;
        mode = "r+b";
    } else {
        flags |= O_RDONLY;
    }
    if (InUserDataFolder(path)) {
        if (ThroughUserFolderLink(path)) {
            errno = ELOOP;
            return nullptr;
        }
        flags |= O_NOFOLLOW;
    }
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    // Asks the open descriptor, not the path, so the answer holds for the very file that was
    // opened even if the name changes meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // Not waiting was wanted for the open alone; later reads and writes block as usual.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, mode);
    if (!f) {
        close(fd);
        return nullptr;
    }
    return std::shared_ptr<TFileStream>(new TFileStream(f));
}

// Takes over fd, which must be open for both reading and writing: on failure it is closed here,
// with fdopen's errno kept across the close. The "w" in the mode does not truncate, as fdopen
// leaves the contents alone.
std::shared_ptr<TFileStream> TFileStream::Adopt(int fd) {
    std::FILE* f = fdopen(fd, "w+b");
    if (!f) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    return std::shared_ptr<TFileStream>(new TFileStream(f));
}

// The size is measured once, here. After that only this stream's own writes raise it, so growth
// from elsewhere goes unnoticed.
TFileStream::TFileStream(std::FILE* f) : file_(f) {
    if (fseeko(file_, 0, SEEK_END) == 0) size_ = static_cast<int64_t>(ftello(file_));
    if (size_ < 0) size_ = 0;
    fseeko(file_, 0, SEEK_SET);
}

TFileStream::~TFileStream() { Close(); }

// Brings the C file to pos_ before a transfer; op is 1 for a read and 2 for a write. C demands a
// reposition when an update stream turns from one to the other, so that case seeks even if the
// position already matches. Runs of the same kind skip the seek.
bool TFileStream::PlaceFile(int op) {
    if (filePos_ != pos_ || (lastOp_ != 0 && lastOp_ != op)) {
        if (fseeko(file_, static_cast<off_t>(pos_), SEEK_SET) != 0) return false;
        filePos_ = pos_;
    }
    lastOp_ = op;
    return true;
}

// Serves what the buffer holds at pos_, then refills it or reads directly. Asked for 100 bytes
// with 30 buffered, it copies 30, refills and copies 70; asked for 100,000, it copies 30 and reads
// the other 99,970 straight into buf. A short count means the end or a failed read.
size_t TFileStream::Read(void* buf, size_t n) {
    if (!file_ || n == 0) return 0;
    auto* out = static_cast<uint8_t*>(buf);
    size_t done = 0;
    while (done < n) {
        const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(buffer_.size());
        if (pos_ >= bufferStart_ && pos_ < bufferEnd) {
            const size_t take = std::min(n - done, static_cast<size_t>(bufferEnd - pos_));
            std::memcpy(out + done, buffer_.data() + (pos_ - bufferStart_), take);
            done += take;
            pos_ += static_cast<int64_t>(take);
            continue;
        }
        if (!PlaceFile(1)) break;
        if (n - done >= kFileBufferSize) {
            // A large read goes straight to the caller's memory.
            const size_t got = std::fread(out + done, 1, n - done, file_);
            done += got;
            pos_ += static_cast<int64_t>(got);
            filePos_ = pos_;
            break;
        }
        buffer_.resize(kFileBufferSize);
        const size_t got = std::fread(buffer_.data(), 1, kFileBufferSize, file_);
        buffer_.resize(got);
        bufferStart_ = pos_;
        // The C file now stands at the buffer's end, ahead of pos_. PlaceFile compares the two to
        // know when to seek.
        filePos_ = pos_ + static_cast<int64_t>(got);
        if (got == 0) break;
    }
    return done;
}

size_t TFileStream::Write(const void* buf, size_t n) {
    if (!file_ || n == 0) return 0;
    // The write may overlap the buffered range, and a later read would get the old bytes from it.
    buffer_.clear();
    if (!PlaceFile(2)) {
        Fail();
        return 0;
    }
    const size_t done = std::fwrite(buf, 1, n, file_);
    if (done != n) Fail();
    pos_ += static_cast<int64_t>(done);
    filePos_ = pos_;
    size_ = std::max(size_, pos_);
    return done;
}

// Only records the position, and accepts one past the end, unlike the memory and window streams. A
// failing fseeko shows up in the next Read or Write.
bool TFileStream::Seek(int64_t pos) {
    if (!file_ || pos < 0) return false;
    pos_ = pos;
    return true;
}

// Keeps the first error only. The failure sticks: every later Flush or Sync returns false, even if
// its own work succeeds.
void TFileStream::Fail() {
    if (!failed_) error_ = errno ? errno : EIO;
    failed_ = true;
}

bool TFileStream::Flush() {
    if (!file_) return false;
    if (std::fflush(file_) != 0) Fail();
    return !failed_;
}

// Flushes first because fsync covers only what has already left the C library's buffer.
bool TFileStream::Sync() {
    if (!Flush()) return false;
    if (fsync(fileno(file_)) != 0) Fail();
    return !failed_;
}

void TFileStream::Close() {
    if (file_) {
        // fclose writes out what is still buffered, so a full disk may show only here. Clearing
        // file_ makes a second Close, such as the destructor's, do nothing to the file.
        if (std::fclose(file_) != 0) Fail();
        file_ = nullptr;
    }
    buffer_.clear();
    buffer_.shrink_to_fit();
}

size_t TMemoryStream::Read(void* buf, size_t n) { return ReadHeldBytes(data_.data(), data_.size(), pos_, buf, n); }

size_t TMemoryStream::Write(const void* buf, size_t n) {
    if (n == 0) return 0;  // an empty write may come with no buffer, into no storage
    // Overwrites in place and grows only by the overhang: with 10 bytes held and pos_ at 8,
    // writing 5 makes 13.
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    std::memcpy(data_.data() + pos_, buf, n);
    pos_ += n;
    return n;
}

bool TMemoryStream::Seek(int64_t pos) { return SeekHeldBytes(data_.size(), pos_, pos); }

size_t TByteViewStream::Read(void* buf, size_t n) { return ReadHeldBytes(data_, size_, pos_, buf, n); }

bool TByteViewStream::Seek(int64_t pos) { return SeekHeldBytes(size_, pos_, pos); }

// A negative size becomes an empty window. The range is not compared with the base here; Read
// finds out where the data ends.
TBoundedStream::TBoundedStream(TStreamPtr base, int64_t offset, int64_t size)
    : base_(std::move(base)), offset_(offset), size_(size < 0 ? 0 : size) {}

size_t TBoundedStream::Read(void* buf, size_t n) {
    if (!base_ || pos_ >= size_) return 0;
    int64_t take = std::min<int64_t>(static_cast<int64_t>(n), size_ - pos_);
    // Several windows may share a base: place it unless it already stands here.
    const int64_t at = offset_ + pos_;
    // Pos is asked every time because another window may have moved the shared base since the last
    // read.
    const bool placed = base_->Pos() == at || base_->Seek(at);
    size_t got = placed ? base_->Read(buf, static_cast<size_t>(take)) : 0;
    pos_ += static_cast<int64_t>(got);
    // A window reaching past the end of its base (a damaged archive) ends
    // where the data does, so that readers waiting for the end get there.
    if (got < static_cast<size_t>(take)) size_ = pos_;
    return got;
}

bool TBoundedStream::Seek(int64_t pos) {
    if (pos < 0 || pos > size_) return false;
    pos_ = pos;
    return true;
}

// Closes the base itself, so other windows sharing it lose it too.
void TBoundedStream::Close() {
    if (base_) base_->Close();
    base_.reset();
}

TStreamPtr ReadStream(const std::string& path) { return TFileStream::Open(path, true, false, false); }

TStreamPtr WriteStream(const std::string& path) { return TFileStream::Open(path, false, true, true); }

TStreamPtr OpenStream(const std::string& path, bool read, bool write) {
    if (!read && !write) return nullptr;
    return TFileStream::Open(path, read, write, false);
}

TStreamPtr CreateMemoryStream(std::vector<uint8_t> data) {
    return std::make_shared<TMemoryStream>(std::move(data));
}

TStreamPtr CreateBoundedStream(TStreamPtr base, int64_t offset, int64_t size) {
    if (!base) return nullptr;
    return std::make_shared<TBoundedStream>(std::move(base), offset, size);
}

namespace {

// Read may return less than asked, so this repeats until n bytes are in. Bytes taken before the
// throw stay consumed.
void ReadExact(TStream& s, void* buf, size_t n) {
    size_t got = 0;
    auto* p = static_cast<uint8_t*>(buf);
    while (got < n) {
        size_t r = s.Read(p + got, n - got);
        if (r == 0) throw TStreamError("read past the end of the stream");
        got += r;
    }
}

}  // namespace

int ReadByte(TStream& s) {
    uint8_t b;
    ReadExact(s, &b, 1);
    return b;
}

int ReadShort(TStream& s) {
    uint8_t b[2];
    ReadExact(s, b, 2);
    return static_cast<int>(GetLE16(b));
}

int32_t ReadInt(TStream& s) {
    uint8_t b[4];
    ReadExact(s, b, 4);
    return static_cast<int32_t>(GetLE32(b));
}

float ReadFloat(TStream& s) {
    int32_t i = ReadInt(s);
    float f;
    std::memcpy(&f, &i, 4);
    return f;
}

std::string ReadString(TStream& s, int n) {
    if (n <= 0) return std::string();
    // Checked before the string is allocated, so a damaged length throws instead of claiming
    // memory for it.
    if (n > s.Size() - s.Pos()) throw TStreamError("string runs past the end of the stream");
    std::string out(static_cast<size_t>(n), '\0');
    ReadExact(s, out.data(), out.size());
    return out;
}

std::string ReadLine(TStream& s) {
    bool cut = false;
    return ReadLine(s, std::string().max_size(), cut);
}

// A line ends at a newline, a zero byte or the end of the stream, and carriage returns are dropped
// wherever they stand. For "ab\r\ncd" the newline is at index 3, so the stream goes back to 4 and
// "ab" is returned. Past maxBytes the rest is read but not stored, and cut is set. An empty result
// may be an empty line or the end; only the position tells them apart.
std::string ReadLine(TStream& s, size_t maxBytes, bool& cut) {
    // Reads a chunk at a time and puts the stream back just after the line's end.
    std::string out;
    cut = false;
    char chunk[256];
    for (;;) {
        const int64_t start = s.Pos();
        const size_t got = s.Read(chunk, sizeof chunk);
        if (got == 0) return out;
        for (size_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\n' || c == 0) {
                s.Seek(start + static_cast<int64_t>(i) + 1);
                return out;
            }
            if (c == '\r') continue;
            if (out.size() < maxBytes)
                out.push_back(c);
            else
                cut = true;
        }
    }
}

std::vector<uint8_t> ReadAllBytes(TStream& s) {
    std::vector<uint8_t> out;
    // The size is only a hint (a damaged archive index may claim gigabytes);
    // the bytes actually there decide.
    int64_t left = s.Size() - s.Pos();
    // Reserves at most 64 MiB ahead; a larger stream still comes in whole as the vector grows.
    if (left > 0) out.reserve(static_cast<size_t>(std::min<int64_t>(left, int64_t(64) << 20)));
    uint8_t buf[65536];
    size_t r;
    while ((r = s.Read(buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + r);
    return out;
}

void WriteBytes(TStream& s, const void* buf, size_t n) {
    // Zero bytes count as written without calling the stream, whose answer for an empty write does
    // not matter then.
    if (n && s.Write(buf, n) != n) throw TStreamError("write refused");
}

void WriteByte(TStream& s, int v) {
    uint8_t b = static_cast<uint8_t>(v);
    WriteBytes(s, &b, 1);
}

void WriteShort(TStream& s, int v) {
    // Low byte first, and only the low 16 bits are kept: 70000 is stored as 4464.
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    WriteBytes(s, b, 2);
}

void WriteInt(TStream& s, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    WriteBytes(s, b, 4);
}

void WriteFloat(TStream& s, float v) {
    int32_t i;
    // Copies the bits unchanged, so ReadFloat gets back the same value.
    std::memcpy(&i, &v, 4);
    WriteInt(s, i);
}

void WriteString(TStream& s, const std::string& bytes) { WriteBytes(s, bytes.data(), bytes.size()); }

void WriteLine(TStream& s, const std::string& line) {
    WriteString(s, line);
    WriteBytes(s, "\r\n", 2);
}

bool SeekStream(TStream& s, int64_t pos) { return s.Seek(pos); }

void CloseStream(const TStreamPtr& s) {
    if (s) s->Close();
}
