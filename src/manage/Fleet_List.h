#pragma once
// A list of devices, one converter a row, as a spreadsheet saves it: a header row naming the
// columns, then one row per device. The separator is ";" or "," as the header shows it
// (spreadsheets in German, French and Italian write ";"); values may be quoted as spreadsheets
// quote them ("a;b", "say ""hi"""), also over several lines; the text is UTF-8 with or without
// its mark. Only the columns below are known; "name" must be there, the others are optional.

#include "common/Fault.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Fleet_Column {
inline constexpr char Name[] = "name";
inline constexpr char Dev_EUI[] = "dev_eui";
inline constexpr char Join_EUI[] = "join_eui";
inline constexpr char App_Key[] = "app_key";
inline constexpr char Dev_Addr[] = "dev_addr";
inline constexpr char Nwk_S_Key[] = "nwk_s_key";
inline constexpr char App_S_Key[] = "app_s_key";
inline constexpr char IP_Address[] = "ip_address";
inline constexpr char Modbus_ID[] = "modbus_id";
inline constexpr char Serial_Number[] = "serial_number";
inline constexpr char Site[] = "site";
inline constexpr char Customer[] = "customer";
} // namespace Fleet_Column

// Every known column, in the order above.
const QStringList& Fleet_Columns();

// The largest list the reader takes, in bytes: far above ten thousand devices.
inline constexpr int Max_Fleet_List_Size = 8 * 1024 * 1024;

struct Fleet_Row {
    int Line = 0;       // where the row begins in the file, from 1 (the header is line 1)
    QStringList Values; // one per column of the list, trimmed; empty where the row has none
};

struct Fleet_List {
    QStringList Columns; // as the header names them, in its order (lower case)
    QList<Fleet_Row> Rows;
    QChar Separator = u',';
    bool Byte_Order_Mark = false;
    QString Line_End = QStringLiteral("\n"); // as the header row ends

    // The row's value of column; empty when the list has no such column.
    QString Value(const Fleet_Row& row, const char* column) const;
    // Sets the row's value of column, adding the column to the list when it has none.
    void Set_Value(int row, const char* column, const QString& value);
};

// Reads the list from its bytes. The fault names what is wrong: no header, a header naming an
// unknown column (all of them are named), a column twice, no "name" column, a quote left open,
// a row with more values than the header has columns (by its line), bytes that are not UTF-8, no
// row at all. Rows whose values are all empty (a spreadsheet's trailing ";;;") are left out.
// On a fault the list is left empty.
std::optional<Fault> Parse_Fleet_List(const QByteArray& bytes, Fleet_List& list);

// Reads the list from the file at path, by the program's reading rules and bounded by
// Max_Fleet_List_Size: as Parse_Fleet_List, with "<path>: " before the reason.
std::optional<Fault> Read_Fleet_List(const QString& path, Fleet_List& list);

// The list as a file again: its mark, separator and line ends as read, values quoted where they
// need it.
QByteArray Fleet_List_Bytes(const Fleet_List& list);
