/*
 * Puts a second file layer between SQLite and its default one, which forwards calls unchanged
 * except that writes to a write-ahead log are first collected in memory. Open places the default
 * layer's file object behind its own and picks a method table; from then on Write appends to the
 * file's Pending and Flush hands the bytes on. Calls that look at or change the real file's
 * contents or size flush first, so SQLite sees the file as if nothing were held back. Pending
 * belongs to one open file and has no lock, so a file object must not be used by two threads at
 * once.
 */
#include "server/sqlite_log_buffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace vexa::server {

namespace {

constexpr const char* kName = "vexa-log-buffer";
constexpr int kFrameHeaderBytes = 24;
// Enough for the usual commit in one call, little enough to hold per writer.
constexpr std::size_t kMaxPendingBytes = 4u << 20;
// A multiple of 4 KiB that stays below the default layer's limit: 126976 bytes against 131071.
constexpr std::size_t kMaxWriteBytes = 124u << 10;

// The bytes cover the file from `start` up to `start + bytes.size()` without a gap; `start` means
// nothing while `bytes` is empty.
struct Pending {
  bool log = false;            // this is a write-ahead log: its writes are gathered
  std::vector<char> bytes;     // contiguous, from `start`
  sqlite3_int64 start = 0;
  bool commitPageNext = false; // the last write was a commit frame's header: its page follows
};

// SQLite hands every file object the memory the layer asks for: ours first, the default layer's
// own object after it.
struct LogFile {
  // Must stay the first member: SQLite passes a pointer to it, and Of casts that pointer back to
  // the whole LogFile.
  sqlite3_file base;
  // Points into the same block of memory, kRealOffset bytes further on, so it is not freed
  // separately.
  sqlite3_file* real;
  // Owned, and allocated on its own because SQLite's raw block runs no constructors; Close deletes
  // it.
  Pending* pending;
};

// Rounded up to 16 so the default layer's object is suitably aligned: a LogFile of 24 bytes gives
// (24 + 15) / 16 * 16 = 32.
constexpr std::size_t kRealOffset = (sizeof(LogFile) + 15) / 16 * 16;

sqlite3_vfs* Base(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
LogFile* Of(sqlite3_file* f) { return reinterpret_cast<LogFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }
const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return Real(f)->pMethods; }

// Writes the gathered bytes in order, in pieces: 300 KiB go out as 124, 124 and 52 KiB. With
// nothing gathered it makes no call, so it costs little on files that are not logs. The buffer is
// emptied after a failure too, and the error goes to whichever SQLite call caused the flush.
int Flush(sqlite3_file* f) {
  Pending& p = *Of(f)->pending;
  int rc = SQLITE_OK;
  // The default layer writes at most 128 KiB - 1 in one call.
  for (std::size_t at = 0; at < p.bytes.size() && rc == SQLITE_OK; at += kMaxWriteBytes) {
    const std::size_t n = std::min(kMaxWriteBytes, p.bytes.size() - at);
    rc = RealMethods(f)->xWrite(Real(f), p.bytes.data() + at, static_cast<int>(n), p.start + static_cast<sqlite3_int64>(at));
  }
  p.bytes.clear();
  p.commitPageNext = false;
  return rc;
}

// A frame header carries the database's size in pages after the commit only on a commit frame
// (big-endian, bytes 4 to 7); everywhere else those bytes are zero.
bool IsCommitHeader(const void* data, int amount) {
  // The length alone singles out a frame header: a page has at least 512 bytes and the log's own
  // header has 32.
  if (amount != kFrameHeaderBytes) return false;
  const auto* b = static_cast<const unsigned char*>(data);
  return (b[4] | b[5] | b[6] | b[7]) != 0;
}

// The real file is closed even when the flush failed, so its handle is not leaked; the flush error
// is then the one reported, since it means lost writes. Pending goes last because Flush still uses
// it.
int Close(sqlite3_file* f) {
  const int flushed = Flush(f);
  const int rc = RealMethods(f)->xClose(Real(f));
  delete Of(f)->pending;
  Of(f)->pending = nullptr;
  return flushed != SQLITE_OK ? flushed : rc;
}

// The wanted range may still be in memory, where the default layer cannot see it.
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xRead(Real(f), data, amount, offset);
}

// Joins a write to the gathered run when it starts exactly where the run ends. With 4096-byte
// pages, a header at 32 and its page at 56 make 4120 bytes, so the next header at 4152 continues
// the run.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  Pending& p = *Of(f)->pending;
  if (!p.log) return RealMethods(f)->xWrite(Real(f), data, amount, offset);
  if (!p.bytes.empty() && offset != p.start + static_cast<sqlite3_int64>(p.bytes.size())) {
    // An earlier frame rewritten, or the log started again: what was gathered goes first.
    const bool commitPage = p.commitPageNext;
    // Flush clears commitPageNext, but the write in hand may be the very page being waited for, so
    // the flag is put back afterwards.
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
    p.commitPageNext = commitPage;
  }
  if (p.bytes.empty()) p.start = offset;
  const auto* bytes = static_cast<const char*>(data);
  p.bytes.insert(p.bytes.end(), bytes, bytes + amount);
  // Tested after appending, so the buffer can pass the limit by one write.
  bool now = p.bytes.size() >= kMaxPendingBytes;
  if (p.commitPageNext) {
    // The commit frame is complete: out before SQLite tells other connections of it.
    p.commitPageNext = false;
    now = true;
  } else if (IsCommitHeader(data, amount)) {
    p.commitPageNext = true;
  }
  // An error here may concern earlier writes that were already answered with SQLITE_OK.
  return now ? Flush(f) : SQLITE_OK;
}

// Bytes flushed after the cut would make the file grow again.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xTruncate(Real(f), size);
}

// A sync covers only what the default layer has been given.
int Sync(sqlite3_file* f, int flags) {
  if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xSync(Real(f), flags);
}

// The real size leaves out the bytes still held in memory.
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xFileSize(Real(f), size);
}

int Lock(sqlite3_file* f, int level) { return RealMethods(f)->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealMethods(f)->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealMethods(f)->xCheckReservedLock(Real(f), out); }

// Some operations act on the file's size or contents, so they must find it complete.
int FileControl(sqlite3_file* f, int op, void* arg) {
  if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xFileControl(Real(f), op, arg);
}

int SectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(Real(f)); }

// The shared-memory calls do not flush: frames have to leave in Write before SQLite announces them
// through this memory.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return RealMethods(f)->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return RealMethods(f)->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { RealMethods(f)->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealMethods(f)->xShmUnmap(Real(f), deleteFlag); }
// Mapped pages bypass Read, so the flush is needed here as well.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return RealMethods(f)->xUnfetch(Real(f), offset, page); }

// The same calls for files whose own layer offers the first version only (no shared memory).
const sqlite3_io_methods kMethodsV1 = {1,        &Close,      &Read,   &Write,       &Truncate,
                                       &Sync,    &FileSize,   &Lock,   &Unlock,      &CheckReservedLock,
                                       &FileControl, &SectorSize, &DeviceCharacteristics,
                                       nullptr,  nullptr,     nullptr, nullptr,      nullptr,
                                       nullptr};
// Used only when the default layer's table is version 3, since these entries call its
// shared-memory and mapping methods without testing for them.
const sqlite3_io_methods kMethodsV3 = {3,        &Close,      &Read,     &Write,    &Truncate,
                                       &Sync,    &FileSize,   &Lock,     &Unlock,   &CheckReservedLock,
                                       &FileControl, &SectorSize, &DeviceCharacteristics,
                                       &ShmMap,  &ShmLock,    &ShmBarrier, &ShmUnmap, &Fetch,
                                       &Unfetch};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  LogFile* self = Of(file);
  // SQLite calls xClose whenever pMethods is set, even after a failed open, so it stays null until
  // everything is in place.
  self->base.pMethods = nullptr;
  self->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
  self->real->pMethods = nullptr;
  // An exception must not travel through SQLite's C code, so a failed allocation becomes an error
  // code.
  Pending* pending = new (std::nothrow) Pending;
  if (pending == nullptr) return SQLITE_NOMEM;
  const int rc = Base(vfs)->xOpen(Base(vfs), name, self->real, flags, outFlags);
  if (rc != SQLITE_OK || self->real->pMethods == nullptr) {
    // The default layer may set its methods and still fail. SQLite will not call Close for this
    // object, so the inner file is closed here.
    if (self->real->pMethods) self->real->pMethods->xClose(self->real);
    delete pending;
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  pending->log = (flags & SQLITE_OPEN_WAL) != 0;
  self->pending = pending;
  self->base.pMethods = self->real->pMethods->iVersion >= 3 ? &kMethodsV3 : &kMethodsV1;
  return SQLITE_OK;
}

// The default layer's functions get their own vfs as the argument, not this one, because they read
// their own fields from it.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) { return Base(vfs)->xDelete(Base(vfs), name, syncDir); }
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Base(vfs)->xAccess(Base(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Base(vfs)->xFullPathname(Base(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Base(vfs)->xDlOpen(Base(vfs), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Base(vfs)->xDlError(Base(vfs), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Base(vfs)->xDlSym(Base(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Base(vfs)->xDlClose(Base(vfs), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return Base(vfs)->xRandomness(Base(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int micros) { return Base(vfs)->xSleep(Base(vfs), micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Base(vfs)->xCurrentTime(Base(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) { return Base(vfs)->xGetLastError(Base(vfs), size, out); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) { return Base(vfs)->xCurrentTimeInt64(Base(vfs), out); }

}  // namespace

const char* SqliteLogBuffer::VfsName() {
  // SQLite keeps its file layers in a list of its own for the whole process: this one is added
  // once and never changes.
  static const char* const name = [] {
    // Registers the built-in layers, without which the search for the default one could find
    // nothing.
    sqlite3_initialize();
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs{};
    // Capped at 2, as version 3 adds system-call hooks that are not forwarded here.
    vfs.iVersion = base->iVersion >= 2 ? 2 : 1;
    // Room for both objects: LogFile with its padding, then the default layer's own.
    vfs.szOsFile = static_cast<int>(kRealOffset) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = kName;
    vfs.pAppData = base;
    vfs.xOpen = &Open;
    vfs.xDelete = &Delete;
    vfs.xAccess = &Access;
    vfs.xFullPathname = &FullPathname;
    vfs.xDlOpen = &DlOpen;
    vfs.xDlError = &DlError;
    vfs.xDlSym = &DlSym;
    vfs.xDlClose = &DlClose;
    vfs.xRandomness = &Randomness;
    vfs.xSleep = &Sleep;
    vfs.xCurrentTime = &CurrentTime;
    vfs.xGetLastError = &GetLastError;
    if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = &CurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 0);
    return kName;
  }();
  return name;
}

}  // namespace vexa::server
