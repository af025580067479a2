#pragma once
// Where the Kelm database lives and what differs between the two engines it may live
// in: the embedded file (SQLite, the default) and a PostgreSQL server shared by several
// seats. Every statement text that is not the same on both engines is made here, so
// callers send the same SQL whatever the engine.
//
// Connection forms, as typed in the connection window, in KELM_DATABASE or after
// --db of the command-line tools:
//   a file path                                    the embedded file
//   postgresql://user:password@host:port/database  a server (also "postgres://")
// A server given by a socket folder writes it as the host, percent-encoded
// (postgresql://kelm@%2Ftmp%2Fpg/kelm), or as the query item "host"
// (postgresql://kelm@/kelm?host=/tmp/pg). The query item "schema" keeps the Kelm
// tables in that schema of the database instead of the user's default one.

#include <QString>
#include <QStringList>

enum class TDbEngine { File, Server };

struct TDbTarget {
    TDbEngine engine = TDbEngine::File;
    QString path;      // File: the database file
    QString host;      // Server: host name, address or socket folder ("" = libpq default)
    int port = 5432;   // Server
    QString user;      // Server ("" = libpq default: the login name)
    QString password;  // Server ("" = none, or libpq's password file)
    QString database;  // Server ("" = the user's name)
    QString schema;    // Server ("" = the default search path)

    // The text form, password left out: for titles, logs and messages.
    QString Display() const;
};

// Reads a connection form. False, with a reason in Chinese, for a URL that cannot be
// used (another scheme, a bad port, an empty file path).
bool ParseDatabaseTarget(const QString& text, TDbTarget& target, QString* error = nullptr);
// The connection form of a target, password included: what the connection window saves.
QString DatabaseTargetText(const TDbTarget& target);

// The connection chosen for this user: KELM_DATABASE when set, else the one saved by
// the connection window in the user's configuration, else "" (the default file).
QString ConfiguredDatabase();
// Saves the user's choice ("" goes back to the default file).
void SaveConfiguredDatabase(const QString& text);
// Whether KELM_DATABASE overrides the saved choice in this run.
bool DatabaseFromEnvironment();

// The statement differences, one function per difference.
namespace kelm::sql {

QString DriverName(TDbEngine engine);
// Names of the tables and views of the database (or of its current schema).
QString ListObjects(TDbEngine engine);
// Starts a write transaction that holds the write lock from its first statement, so
// a read-then-write inside it cannot lose to another seat.
QString BeginWrite(TDbEngine engine);
// Appended to a SELECT of one row that the running transaction is about to change:
// another seat's change of that row waits until this transaction ends.
QString LockRows(TDbEngine engine);
// After rows were copied in with their counters: the next counter follows the highest.
// "" when the engine does that by itself.
QString ResetCounter(TDbEngine engine, const QString& table, const QString& column);
// Inside a write transaction: waits until no other seat runs a transaction of the same
// purpose, so a look-up followed by an insert (is there a layout yet? is this key
// free?) cannot be raced by another seat. "" on the file, where the write transaction
// already excludes every other writer.
QString SerialiseWriters(TDbEngine engine, const QString& purpose);
// Serialises first-time schema creation between seats (the engine's own lock for the
// running transaction; "" when the write transaction already does it).
QString LockSchemaCreation(TDbEngine engine);

}  // namespace kelm::sql
