#pragma once
// The converter's data area as the rules use it: one block per uplink and downlink rule (Start
// Byte and Num. Byte), the parts of each enabled block that other enabled blocks share, the
// blocks that run past the end of the area, and lanes that stack the blocks of each table so that
// blocks in one lane never share a byte.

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
    // Enabled blocks only: bytes past the end of the data area, the parts shared with other
    // enabled blocks (either table), and how many of those share at least one byte with it.
    bool Past_End = false;
    QList<Byte_Range> Shared;
    int Sharing_Blocks = 0;
};

struct Data_Area_Map {
    QList<Map_Block> Blocks;           // uplink rules then downlink rules, each in table order
    qint64 Axis_End = Data_Area_Bytes; // the data area plus the longest block, or further
    int Uplink_Lanes = 0;
    int Downlink_Lanes = 0;
    int Enabled_Blocks_Sharing = 0; // enabled blocks that share bytes with another
    int Enabled_Blocks_Past_End = 0;
};

// The map of the rules of both tables (the rows above each table's first blank Start Byte). A
// rule whose Start Byte or Num. Byte is not a whole number >= 0 has no block.
Data_Area_Map Build_Data_Area_Map(const Rules_Table& uplink, const Rules_Table& downlink);

// The hint of a block: table and rule number with its Mnemonic, Start Byte and Num. Byte, the
// shared bytes, the end of the area when the block runs past it, or that the rule is disabled.
QString Map_Block_Hint(const Map_Block& block, const Text_Table& texts);
