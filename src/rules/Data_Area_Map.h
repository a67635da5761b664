#pragma once
// The converter's data area as the rules use it: one block per uplink and downlink rule (Start
// Byte and Num. Byte), the parts of each enabled block that other enabled blocks share, the
// blocks that reach above the last start byte (which the rules accept), the blocks the rules check
// refuses, and lanes that stack the blocks of each table so that blocks in one lane never share a
// byte.

#include "rules/Rules_Table.h"

#include <QList>
#include <QString>

class Text_Table;

// Bytes First .. First + Count - 1.
struct Byte_Range {
    qint64 First = 0;
    qint64 Count = 0;
    qint64 End() const { return First + Count; }
    bool operator==(const Byte_Range&) const = default;
};

struct Map_Block {
    Rules_Table::Kind Kind = Rules_Table::Kind::Uplink;
    int Row = 0; // table row; the rule number is Row - 1
    QString Mnemonic;
    bool Enabled = false;
    Byte_Range Bytes;
    int Lane = 0; // 0 next to the axis, counted per table
    // Enabled blocks only: bytes above the last start byte (past byte Data_Area_Bytes - 1), a
    // Start Byte or Num. Byte the rules check refuses, the parts shared with other enabled blocks
    // (either table), and how many of those share at least one byte with it.
    bool Above_Last_Start = false;
    bool Refused_Start = false; // Start Byte above Data_Area_Bytes
    bool Refused_Count = false; // Num. Byte above Max_Num_Byte of the payload size
    bool Refused() const { return Refused_Start || Refused_Count; }
    QList<Byte_Range> Shared;
    int Sharing_Blocks = 0;
};

struct Data_Area_Map {
    QList<Map_Block> Blocks; // uplink rules then downlink rules, each in table order
    // The end of the longest block the rules accept (last start byte + largest Num. Byte), or of
    // the furthest block when one runs further.
    qint64 Axis_End = Data_Area_Bytes;
    qint64 Max_Num_Byte = -1; // the bound of Num. Byte; below 0 when the payload size is not set
    int Uplink_Lanes = 0;
    int Downlink_Lanes = 0;
    int Enabled_Blocks_Sharing = 0; // enabled blocks that share bytes with another
    int Enabled_Blocks_Above_Last_Start = 0;
    int Enabled_Blocks_Refused = 0;
};

// The map of the rules of both tables (the rows above each table's first blank Start Byte), with
// Num. Byte bounded as the rules check bounds it for max_payload_size. A rule whose Start Byte or
// Num. Byte is not a whole number >= 0 has no block. Without a payload size (0 or less) the axis
// runs to the end of the data area plus the longest block.
Data_Area_Map Build_Data_Area_Map(const Rules_Table& uplink, const Rules_Table& downlink,
                                  int max_payload_size);

// What the legend of the map names: the colours of the uplink, downlink and disabled blocks the
// map has, the bytes above the last start byte always, the shared bytes and the refused blocks
// when the map has them.
enum class Map_Legend_Kind { Uplink, Downlink, Disabled, Above_Last_Start, Shared, Refused };
struct Map_Legend_Entry {
    Map_Legend_Kind Kind;
    QString Text;
};
QList<Map_Legend_Entry> Map_Legend(const Data_Area_Map& map, const Text_Table& texts);

// The hint of a block: table and rule number with its Mnemonic, Start Byte and Num. Byte, the
// shared bytes, how far it reaches above the last start byte, what the rules check refuses in it,
// or that the rule is disabled.
QString Map_Block_Hint(const Map_Block& block, const Text_Table& texts);
