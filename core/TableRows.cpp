/*
 * Runs one query on a language table and feeds its rows to a callback, reporting how it ended.
 */
#include "core/TableRows.h"

#include "core/LanguageManager.h"
#include "core/TextFormat.h"

TableRead ReadTableRows(HWND owner, const std::string& table, const std::string& columns,
                        const std::string& where, const std::vector<CDbValue>& params,
                        const TableRowReader& row) {
    const std::string name = table + GetLangTableSuffix();
    try {
        // Only the table name is checked here and only params are bound; columns and where go into
        // the SQL as given, so values belong in params.
        std::string sql = "Select " + columns + " From " + g_Ado.CheckedTable(name);
        if (!where.empty())
            sql += " Where " + where;
        CADORecordset& rs = g_Ado.OpenRecordset(sql, params);
        if (!g_Ado.IsOpenSet()) {
            ShowDbWarning(owner, GetLangText(39000), GetLangText(39001));
            return TableRead::NotOpen;
        }
        while (!rs.IsEOF()) {
            // Stopping early still reaches Close and returns Done, just like reading to the end.
            if (!row(rs))
                break;
            rs.MoveNext();
        }
        rs.Close();
        return TableRead::Done;
    } catch (const CDbError& e) {
        ShowDbWarning(owner, FormatConnectError(e.Description()), Format(GetLangText(39005), name));
        return TableRead::Failed;
    }
}
