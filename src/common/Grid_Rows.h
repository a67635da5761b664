#pragma once
// Row editing shared by every rules table: delete, insert, copy and paste a row, move on with the
// Enter key, and fit a column to its texts by a double click on its header.
//
// The helpers work on a small grid interface so that they carry no widget: row 0 is the header,
// column 0 the rule number (never read or written here, so numbers stay in place when rows
// move), columns 1 to C-1 the data columns, hidden or not. Cells move between rows as texts; a
// check-box cell moves as its "Y"/"N"/empty text.

#include <QString>
#include <QStringList>

class Message_Box;

class Row_Grid {
public:
    virtual ~Row_Grid() = default;

    // Rows, header included, and columns, hidden ones included.
    virtual int Row_Count() const = 0;
    virtual int Column_Count() const = 0;

    virtual QString Cell(int row, int column) const = 0;
    virtual void Set_Cell(int row, int column, const QString& text) = 0;

    // Check-box columns hold "Y", "N" or nothing and never make a row count as in use.
    virtual bool Is_Check_Column(int column) const = 0;
    virtual bool Is_Column_Hidden(int column) const = 0;

    // The column whose blank cell ends the list of rules (the Start Byte of the rules tables).
    virtual int Key_Column() const = 0;

    virtual int Current_Row() const = 0;
    virtual int Current_Column() const = 0;
    virtual void Set_Current_Cell(int row, int column) = 0;

    // Sets the column's width to its widest text, header included, with no extra margin.
    virtual void Fit_Column_Width(int column) = 0;
};

// Rows below row move up one place; the last row becomes empty (its Enable too).
void Delete_Grid_Row(Row_Grid& grid, int row);

// Rows from row move down one place and row becomes empty, with "Y" in column 1 when
// enable_default. When the last row holds a rule (its key column is not blank) that rule would be
// pushed out, so the user is asked question first; anything but Yes leaves the table as it was.
// Returns true when the row was inserted.
bool Insert_Grid_Row(Row_Grid& grid, int row, bool enable_default, Message_Box& messages,
                     const QString& question);

// Replaces clipboard with the texts of row's data columns, column 1 first.
void Copy_Grid_Row(const Row_Grid& grid, int row, QStringList& clipboard);

// The messages of a paste, in the language in use (Grid_Rows_Text).
struct Paste_Texts {
    QString No_Valid_Copy;   // error: nothing copied from this table in this showing
    QString Copy_Wrong_Size; // error: the clipboard does not fit this table
    QString Row_In_Use;      // question: overwrite a row that holds data?
};

// Writes clipboard into row's data columns. Refused with an error when copy_valid is false
// (nothing copied from this table in this showing) or when the clipboard does not fit the table;
// a row holding text outside its check-box columns is overwritten only after a Yes. A refusal
// leaves the row unchanged. Returns true when the row was written.
bool Paste_Grid_Row(Row_Grid& grid, int row, const QStringList& clipboard, bool copy_valid,
                    Message_Box& messages, const Paste_Texts& texts);

// What a save of the table would leave out: the list of rules ends above the first row whose key
// column is blank, and every row from there down that holds text outside its check-box columns
// is dropped with it.
struct Rows_Left_Out {
    int First_Blank_Row = 0; // 0 when no row's key column is blank
    int Count = 0;           // rows from First_Blank_Row down that hold such text
};
Rows_Left_Out Find_Rows_Left_Out(const Row_Grid& grid);

// The character of the Enter key as a key-press event delivers it.
constexpr char16_t Enter_Key = 13;

// With the jump option on (Enable_Jump_Field_Tables), Enter moves the current cell to the next
// visible column, or to column 1 of the next row (row 1 after the last), and consumes the key (key
// becomes 0). With the option off, or for any other key, nothing happens and the key stays as it
// was.
void Grid_Enter_Jump(bool jump_option, Row_Grid& grid, char16_t& key);

// With the auto-size option on (Enable_Auto_Size), a double click on the header row fits that
// column's width.
void Grid_Header_AutoSize(bool auto_size_option, Row_Grid& grid, int row, int column);
