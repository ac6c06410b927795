#pragma once
// SQLite's locks on a database file and its -shm, held for as long as SQLite
// holds them, whatever else the process does with those files.
//
// SQLite's Unix file layer locks with POSIX record locks, which belong to
// the process: the close of ANY descriptor of the file drops them all, and
// whatever code opens the database, its -wal or -shm by name and closes it
// again (a file dialog's list, a type probe, fopen/fclose, QFile) would leave
// the program holding nothing. Another connection that then opens and closes
// the file takes the database for unused: it empties the WAL under the
// program and deletes it, and what the program writes next goes to a file
// without a name.
//
// Here the Unix layer's lock calls are taken as open-file-description locks
// (Linux's F_OFD_SETLK, F_OFD_GETLK) on one descriptor of our own per file,
// opened at the file's first lock and closed when SQLite closes its last
// descriptor of that file. Such a lock belongs to that descriptor alone: no
// other open or close in the process touches it. SQLite already keeps the
// locks of the process's connections to one file together (as the process's
// locks), so one descriptor per file stands for them exactly as the process
// did. Towards every other process nothing changes: these locks and POSIX
// locks conflict with each other as POSIX locks do, so the sqlite3 shell,
// the SQLite ODBC driver and any other SQLite client wait for them, and the
// program waits for theirs.

namespace ado {

// Puts the lock calls of SQLite's Unix layer in place, once per process,
// before any database is opened (the data layer calls it before each open;
// it also runs when the program starts). Where the kernel lacks such locks
// SQLite's own calls are kept.
void CerrojosSqliteDelProceso();

} // namespace ado
