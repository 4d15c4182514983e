#pragma once
// The program's database (DATA.db, SQLite, opened read-only). A CADO object holds one connection
// and one recordset: a new query closes the object's previous result. Failures are exceptions
// (CDbError) that the reader catches and shows with FormatConnectError.
#include "platform/Types.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A field value.
class CDbValue {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    CDbValue() = default;
    CDbValue(std::int64_t v) : m_type(Type::Integer), m_int(v) {}
    CDbValue(int v) : m_type(Type::Integer), m_int(v) {}
    CDbValue(double v) : m_type(Type::Real), m_real(v) {}
    CDbValue(std::string v) : m_type(Type::Text), m_text(std::move(v)) {}
    CDbValue(const char* v) : m_type(Type::Text), m_text(v) {}
    static CDbValue Blob() {
        CDbValue b;
        b.m_type = Type::Blob;
        return b;
    }

    Type GetType() const { return m_type; }
    std::int64_t Int() const { return m_int; }
    double Real() const { return m_real; }
    const std::string& Text() const { return m_text; }

private:
    Type m_type = Type::Null;
    std::int64_t m_int = 0;
    double m_real = 0;
    std::string m_text;
};

// The one conversion of field values to text: null "", integers "%d", reals "%f", texts as they
// are, anything else "".
std::string VariantToString(const CDbValue& value);

// A database failure, with its description.
class CDbError : public std::runtime_error {
public:
    explicit CDbError(const std::string& description) : std::runtime_error(description) {}
    std::string Description() const { return what(); }
};

// "Connect error:" followed by the description.
std::string FormatConnectError(const std::string& description);

class CADORecordset {
public:
    CADORecordset() = default;
    ~CADORecordset() { Close(); }
    CADORecordset(const CADORecordset&) = delete;
    CADORecordset& operator=(const CADORecordset&) = delete;

    bool IsOpen() const { return m_stmt != nullptr; }
    bool IsEOF() const { return m_eof; }
    void MoveNext();
    // The value of a column of the current row, by name (any case).
    CDbValue Collect(const std::string& column) const;
    void Close();

private:
    friend class CADO;
    void Step();

    sqlite3_stmt* m_stmt = nullptr;
    std::vector<std::string> m_columns; // the result's column names, taken once per query
    bool m_eof = true;
};

class CADO {
public:
    CADO() = default;
    virtual ~CADO();
    CADO(const CADO&) = delete;
    CADO& operator=(const CADO&) = delete;

    // Opens the database file read-only (closing an open one first). Throws CDbError when the file
    // is missing or is no database.
    bool OpenConnection(const std::string& path);
    void CloseConnection();
    bool IsConnected() const { return m_pConnection != nullptr; }

    // Runs a query with its parameters bound to the '?' in order, closing the previous result.
    // Throws CDbError on a closed connection or a failing query.
    CADORecordset& OpenRecordset(const std::string& sql, const std::vector<CDbValue>& params = {});
    bool IsOpenSet() const { return m_pRecordset.IsOpen(); }

    bool TableExists(const std::string& name);
    // The name when such a table exists; throws CDbError ("no such table") otherwise. Every table
    // name made from a language suffix or a drive-supplied extension passes here before it goes
    // into SQL.
    std::string CheckedTable(const std::string& name);

private:
    sqlite3* m_pConnection = nullptr;
    CADORecordset m_pRecordset;
};

// The program's two connections, opened by OpenDatabase at start-up.
extern CADO g_Ado;
extern CADO g_Ado2;

// <program folder>/DATA.db
std::string GetDatabasePath();

// Opens DATA.db on the given connections (the main program's two by default); a connection that
// stays closed shows a warning (caption 39004, the text DatabaseOpenFailedText) and start-up goes on.
void OpenDatabase(HWND owner = nullptr, std::initializer_list<CADO*> connections = {&g_Ado, &g_Ado2});

// The warning of a database file that cannot be opened, naming the file and the reason, in the
// language of this run. Built into the program: the texts of the database are not at hand then.
std::string DatabaseOpenFailedText(const std::string& path, std::string reason);

// Shows a warning box with language texts: text id and caption id (0: empty caption).
void ShowDbWarning(HWND owner, const std::string& text, const std::string& caption);
