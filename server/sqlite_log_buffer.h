// A file layer under SQLite that gathers the writes of a transaction to its write-ahead log into
// a few system calls (of up to 124 KiB each). SQLite writes each changed page to the log as two writes of their own (the
// frame's header, then the page), and a leaderboard post changes some eighty pages: on a machine
// where a system call is dear the single writer spent most of its time entering the kernel.
// The gathered frames reach the file, in order, before SQLite publishes the commit to other
// connections and before the commit returns, so a killed process loses nothing acknowledged; they
// are also written out before any read, size query, sync or truncation of the log, when they
// grow past a few MiB, and when the file is closed. Every other file passes straight through.
#pragma once

namespace vexa::server {

class SqliteLogBuffer {
 public:
  // The name to open connections with (registered on first use, next to the default layer,
  // which stays the default).
  static const char* VfsName();
};

}  // namespace vexa::server
