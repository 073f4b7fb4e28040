// Byte streams: files, memory, and windows onto other streams.
// Fixed-size reads are little-endian and throw TStreamError when the data
// ends before the value does; ReadLine never throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to n bytes and returns how many were read (0 at the end).
    virtual size_t Read(void* buf, size_t n) = 0;
    // Writes n bytes and returns how many were written.
    virtual size_t Write(const void* buf, size_t n) = 0;
    // Moves to an absolute position; false when it lies outside the stream.
    virtual bool Seek(int64_t pos) = 0;
    virtual int64_t Pos() const = 0;
    virtual int64_t Size() const = 0;
    virtual bool Flush() { return true; }
    virtual void Close() {}
    bool Eof() const { return Pos() >= Size(); }
};

using TStreamPtr = std::shared_ptr<TStream>;

// A file on disk. Closed by Close() or when the last owner lets go.
// Reads go through a buffer of the stream's own, and the position and size
// are kept here, so small reads, Pos, Size, Eof and seeks to where the
// stream already stands cost no system call.
class TFileStream : public TStream {
public:
    static std::shared_ptr<TFileStream> Open(const std::string& path, bool read, bool write,
                                             bool truncate);
    // A stream writing to a descriptor the caller opened (for reading and
    // writing); the stream owns it from here on. Null, with the descriptor
    // closed, when it cannot be wrapped.
    static std::shared_ptr<TFileStream> Adopt(int fd);
    ~TFileStream() override;
    size_t Read(void* buf, size_t n) override;
    size_t Write(const void* buf, size_t n) override;
    bool Seek(int64_t pos) override;
    int64_t Pos() const override { return pos_; }
    int64_t Size() const override { return size_; }
    bool Flush() override;
    // Flushes and has the system put the bytes on the disk.
    bool Sync();
    void Close() override;
    bool Failed() const { return failed_; }
    // The errno of the first read, write or close that failed (0 if none).
    int Error() const { return error_; }

private:
    explicit TFileStream(std::FILE* f);
    // Puts the C library's file at pos_ for a read (op 1) or a write (op 2);
    // it needs a seek between reading and writing in turn.
    bool PlaceFile(int op);
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    int error_ = 0;
    void Fail();
    int lastOp_ = 0;         // 0 none or seek, 1 read, 2 write
    int64_t pos_ = 0;        // the stream's position
    int64_t filePos_ = 0;    // where the C library's file stands
    int64_t size_ = 0;
    std::vector<uint8_t> buffer_;  // bytes [bufferStart_, bufferStart_ + buffer_.size())
    int64_t bufferStart_ = 0;
};

// Bytes held in memory; writes past the end grow it.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> data) : data_(std::move(data)) {}
    size_t Read(void* buf, size_t n) override;
    size_t Write(const void* buf, size_t n) override;
    bool Seek(int64_t pos) override;
    int64_t Pos() const override { return pos_; }
    int64_t Size() const override { return static_cast<int64_t>(data_.size()); }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
    size_t pos_ = 0;
};

// Reads bytes it does not own, without copying them: the caller keeps them
// alive and unchanged while the stream is read. Writes are refused.
class TByteViewStream : public TStream {
public:
    explicit TByteViewStream(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}
    size_t Read(void* buf, size_t n) override;
    size_t Write(const void*, size_t) override { return 0; }
    bool Seek(int64_t pos) override;
    int64_t Pos() const override { return static_cast<int64_t>(pos_); }
    int64_t Size() const override { return static_cast<int64_t>(size_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A read-only window [offset, offset + size) of another stream. Reads never
// leave the window, so a reader that reads to the end stops at the member's end.
class TBoundedStream : public TStream {
public:
    TBoundedStream(TStreamPtr base, int64_t offset, int64_t size);
    size_t Read(void* buf, size_t n) override;
    size_t Write(const void*, size_t) override { return 0; }
    bool Seek(int64_t pos) override;
    int64_t Pos() const override { return pos_; }
    int64_t Size() const override { return size_; }
    void Close() override;

private:
    TStreamPtr base_;
    int64_t offset_;
    int64_t size_;
    int64_t pos_ = 0;
};

// Opening. Each returns null when the file cannot be opened.
TStreamPtr ReadStream(const std::string& path);
TStreamPtr WriteStream(const std::string& path);  // creates or truncates
TStreamPtr OpenStream(const std::string& path, bool read, bool write);
inline TStreamPtr OpenFileRead(const std::string& path) { return ReadStream(path); }
inline TStreamPtr OpenFileWrite(const std::string& path) { return WriteStream(path); }
TStreamPtr CreateMemoryStream(std::vector<uint8_t> data = {});
TStreamPtr CreateBoundedStream(TStreamPtr base, int64_t offset, int64_t size);

// Little-endian values in memory, for readers that hold a whole file.
inline uint32_t GetLE16(const uint8_t* p) { return p[0] | (uint32_t(p[1]) << 8); }
inline uint32_t GetLE32(const uint8_t* p) {
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Little-endian reads; each throws TStreamError at the end of data.
int ReadByte(TStream& s);    // 0..255
int ReadShort(TStream& s);   // 0..65535
int32_t ReadInt(TStream& s);
float ReadFloat(TStream& s);
std::string ReadString(TStream& s, int n);  // n bytes, one character per byte
// Bytes up to LF, NUL or the end; CR dropped. Never throws.
std::string ReadLine(TStream& s);
// As ReadLine, but keeps at most maxBytes of the line: the rest of a longer
// line is read past and dropped, and cut is set.
std::string ReadLine(TStream& s, size_t maxBytes, bool& cut);
// Everything from the current position to the end.
std::vector<uint8_t> ReadAllBytes(TStream& s);

// Writes; each throws TStreamError when the stream refuses the bytes.
void WriteByte(TStream& s, int v);
void WriteShort(TStream& s, int v);
void WriteInt(TStream& s, int32_t v);
void WriteFloat(TStream& s, float v);
void WriteString(TStream& s, const std::string& bytes);
void WriteLine(TStream& s, const std::string& line);  // then CR LF
void WriteBytes(TStream& s, const void* buf, size_t n);

bool SeekStream(TStream& s, int64_t pos);
inline int64_t StreamPos(const TStream& s) { return s.Pos(); }
inline int64_t StreamSize(const TStream& s) { return s.Size(); }
inline bool Eof(const TStream& s) { return s.Eof(); }
void CloseStream(const TStreamPtr& s);
inline void CloseFile(const TStreamPtr& s) { CloseStream(s); }
