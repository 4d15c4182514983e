/*
 * Runs SQL on a read-only SQLite file and turns SQLite failures into CDbError. OpenConnection has
 * to succeed first; OpenRecordset then prepares a statement, binds its parameters, hands it to the
 * object's one recordset and steps once, so the caller starts on the first row or at EOF. Collect
 * reads straight from that live statement and MoveNext steps it on. The returned reference is to
 * shared state: the next OpenRecordset or CloseConnection on the same CADO ends the rows being
 * read. OpenDatabase catches a failed open for each connection and warns with text that needs no
 * database.
 */
#include "core/Database.h"

#include "core/Helpers.h"
#include "core/LanguageManager.h"
#include "core/TextFormat.h"
#include "platform/Dialogs.h"

#include <cstdio>
#include <sqlite3.h>
#include <strings.h>

// Each object holds a single result, so a query on one leaves the rows of the other readable.
CADO g_Ado;
CADO g_Ado2;

std::string VariantToString(const CDbValue& value) {
    char buf[64];
    switch (value.GetType()) {
    case CDbValue::Type::Integer:
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value.Int()));
        return buf;
    case CDbValue::Type::Real:
        // Six decimals whatever the value: 1.5 gives "1.500000" and 0.0000001 gives "0.000000".
        std::snprintf(buf, sizeof buf, "%f", value.Real());
        return buf;
    case CDbValue::Type::Text:
        return value.Text();
    case CDbValue::Type::Null:
    case CDbValue::Type::Blob:
        break;
    }
    return "";
}

std::string FormatConnectError(const std::string& description) {
    return "Connect error:" + description;
}

// ---------------------------------------------------------------------------------------------

void CADORecordset::Step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_eof = false;
        return;
    }
    m_eof = true;
    if (rc != SQLITE_DONE) {
        // Copied before Close, which finalizes the statement that leads to the connection and its
        // error text.
        std::string message = sqlite3_errmsg(sqlite3_db_handle(m_stmt));
        Close();
        throw CDbError(message);
    }
}

void CADORecordset::MoveNext() {
    if (!m_stmt || m_eof)
        throw CDbError("Either BOF or EOF is True, or the current record has been deleted.");
    Step();
}

// The first column whose name matches wins when a result has duplicates. The value's type is that
// of the current row's field, so one column can give different types from row to row.
CDbValue CADORecordset::Collect(const std::string& column) const {
    if (!m_stmt || m_eof)
        throw CDbError("Either BOF or EOF is True, or the current record has been deleted.");
    const int n = static_cast<int>(m_columns.size());
    for (int i = 0; i < n; ++i) {
        if (strcasecmp(m_columns[static_cast<std::size_t>(i)].c_str(), column.c_str()) != 0)
            continue;
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return CDbValue(static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, i)));
        case SQLITE_FLOAT:
            return CDbValue(sqlite3_column_double(m_stmt, i));
        case SQLITE_TEXT:
            // The byte count sets the length, so text with embedded zero bytes is kept whole.
            return CDbValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                        static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i))));
        case SQLITE_BLOB:
            // Only the type is handed on, without the bytes.
            return CDbValue::Blob();
        default:
            return CDbValue();
        }
    }
    throw CDbError("Item cannot be found in the collection corresponding to the requested name: " + column);
}

// Can be called repeatedly. Setting m_eof makes MoveNext and Collect throw until the next query.
void CADORecordset::Close() {
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_columns.clear();
    m_eof = true;
}

// ---------------------------------------------------------------------------------------------

CADO::~CADO() {
    CloseConnection();
}

bool CADO::OpenConnection(const std::string& path) {
    // The old connection goes first, so a failed open leaves the object disconnected, not on the
    // former file.
    CloseConnection();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    // A file that is no database opens; the first read tells.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally supplies a handle even when the open fails; it carries the message and
        // still has to be closed. It is null only when no memory was left for it.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw CDbError(message + " (" + path + ")");
    }
    m_pConnection = db;
    return true;
}

void CADO::CloseConnection() {
    // The statement has to go first: sqlite3_close refuses with SQLITE_BUSY while one is
    // unfinalized.
    m_pRecordset.Close();
    if (m_pConnection)
        sqlite3_close(m_pConnection);
    m_pConnection = nullptr;
}

CADORecordset& CADO::OpenRecordset(const std::string& sql, const std::vector<CDbValue>& params) {
    // Done before any check, so a call that fails also ends the previous result.
    m_pRecordset.Close();
    if (!m_pConnection)
        throw CDbError("Operation is not allowed when the object is closed.");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_pConnection, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw CDbError(sqlite3_errmsg(m_pConnection));
    for (std::size_t i = 0; i < params.size(); ++i) {
        const CDbValue& p = params[i];
        // SQLite counts parameters from 1: params[0] goes to the first '?'.
        int index = static_cast<int>(i) + 1;
        switch (p.GetType()) {
        case CDbValue::Type::Integer:
            sqlite3_bind_int64(stmt, index, p.Int());
            break;
        case CDbValue::Type::Real:
            sqlite3_bind_double(stmt, index, p.Real());
            break;
        case CDbValue::Type::Text:
            // SQLITE_TRANSIENT makes SQLite copy the text, since MoveNext steps the statement
            // after params may be gone.
            sqlite3_bind_text(stmt, index, p.Text().c_str(), static_cast<int>(p.Text().size()),
                              SQLITE_TRANSIENT);
            break;
        case CDbValue::Type::Null:
        case CDbValue::Type::Blob:
            sqlite3_bind_null(stmt, index);
            break;
        }
    }
    // The recordset owns the statement from here, so a throw in Step finalizes it through Close.
    m_pRecordset.m_stmt = stmt;
    for (int i = 0, n = sqlite3_column_count(stmt); i < n; ++i) {
        // A missing name is stored as "" to keep positions in m_columns equal to SQLite's column
        // indexes.
        const char* name = sqlite3_column_name(stmt, i);
        m_pRecordset.m_columns.emplace_back(name ? name : "");
    }
    m_pRecordset.Step();
    return m_pRecordset;
}

// Uses a statement of its own, so the open recordset keeps its row. The comparison is
// case-sensitive, and a failed query counts as not found.
bool CADO::TableExists(const std::string& name) {
    if (!m_pConnection)
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_pConnection,
                           "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?", -1,
                           &stmt, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

std::string CADO::CheckedTable(const std::string& name) {
    // Tested separately because TableExists also returns false on a closed connection.
    if (!m_pConnection)
        throw CDbError("Operation is not allowed when the object is closed.");
    if (!TableExists(name))
        throw CDbError("no such table: " + name);
    return name;
}

// ---------------------------------------------------------------------------------------------

std::string GetDatabasePath() {
    return GetExeDir() + "/DATA.db";
}

void ShowDbWarning(HWND owner, const std::string& text, const std::string& caption) {
    MessageBoxExW(owner, text, caption, MB_ICONWARNING, GetLangId());
}

namespace {
// The language of the run, without making the language manager: its load reads the database that
// may be the one that failed.
int RunLanguage() {
    if (CLanguageManager* m = g_pLanguageManager.load())
        return m->GetLanguage();
    return CLanguageManager::ReadLanguageSetting();
}
} // namespace

std::string DatabaseOpenFailedText(const std::string& path, std::string reason) {
    // The reason of an open names the path at its end; the text names it once.
    const std::string suffix = " (" + path + ")";
    // The length test keeps the subtraction from wrapping when the reason is shorter than the
    // suffix. With path "/a/DATA.db", "disk I/O error (/a/DATA.db)" becomes "disk I/O error".
    if (reason.size() >= suffix.size() &&
        reason.compare(reason.size() - suffix.size(), suffix.size(), suffix) == 0)
        reason.erase(reason.size() - suffix.size());
    // Built in: the database that failed cannot supply this text.
    const bool chinese = RunLanguage() == LANGUAGE_CHINESE;
    return Format(chinese ? "无法打开数据库文件：\n%s\n（%s）\n程序将在没有界面文字和数据表的情况下继续运行。"
                          : "Cannot open the database file:\n%s\n(%s)\nThe program goes on without its texts "
                            "and tables.",
                  path, reason.empty() ? std::string("?") : reason);
}

// Every connection has its own try, so one failure does not keep the next from being opened; two
// failures show two warnings.
void OpenDatabase(HWND owner, std::initializer_list<CADO*> connections) {
    const std::string path = GetDatabasePath();
    for (CADO* ado : connections) {
        std::string reason;
        try {
            ado->OpenConnection(path);
        } catch (const CDbError& e) {
            // The connection stays closed; the warning below says so.
            reason = e.Description();
        }
        if (!ado->IsConnected()) {
            // A manager made earlier has its texts; otherwise none is made here (its load would
            // fail on this database and speak first).
            CLanguageManager* manager = g_pLanguageManager.load();
            const int language = RunLanguage();
            const std::string caption =
                manager ? manager->GetText(39004) : CLanguageManager::BuiltInText(39004, language);
            MessageBoxExW(owner, DatabaseOpenFailedText(path, reason), caption, MB_ICONWARNING,
                          LangIdOf(language));
        }
    }
}
