/*
 * Turns the Start Byte and Num. Byte cells of both rules tables into blocks and then works on that
 * list in place. Add_Blocks makes the blocks and their limit flags, Assign_Lanes numbers the lanes
 * of each table, and Find_Sharing with Shared_Ranges finds the bytes enabled blocks cover
 * together. Build_Data_Area_Map runs these in that order and sums the flags into the map's counts
 * and axis end; Map_Legend and Map_Block_Hint only read the finished map.
 */
#include "rules/Data_Area_Map.h"

#include "common/Text_Utils.h"
#include "rules/Map_Texts.h"
#include "rules/Rules_Texts.h"
#include "texts/Text_Table.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Appends one block per rule row whose two cells both read as whole numbers of 0 or more; the -1
// fallback drops a blank or malformed cell. Disabled rows get a block but no limit flag.
void Add_Blocks(const Rules_Table& table, qint64 max_num_byte, QList<Map_Block>& blocks)
{
    const int rule_rows = table.Rule_Rows();
    for (int row = 1; row <= rule_rows; ++row) {
        const int first = Text_To_Int(table.Cell(row, Start_Byte_Column), -1);
        const int count = Text_To_Int(table.Cell(row, Num_Byte_Column), -1);
        if (first < 0 || count < 0)
            continue;
        Map_Block block;
        block.Kind = table.Which();
        block.Row = row;
        block.Mnemonic = table.Cell(row, table.Which() == Rules_Table::Kind::Uplink
                                             ? int(Uplink_Col::Mnemonic)
                                             : int(Downlink_Col::Mnemonic));
        block.Enabled = table.Is_Enabled(row);
        block.Bytes = {first, count};
        // A block reaching past byte Data_Area_Bytes - 1 is above the last start byte, while its
        // start is refused only beyond Data_Area_Bytes: one byte starting at Data_Area_Bytes is
        // the first but not the second.
        block.Above_Last_Start = block.Enabled && block.Bytes.End() > Data_Area_Bytes;
        block.Refused_Start = block.Enabled && first > Data_Area_Bytes;
        block.Refused_Count = block.Enabled && count > max_num_byte;
        blocks.append(block);
    }
}

// Stacks the blocks of one table in lanes, in the order of their first byte: each goes to the
// first lane whose blocks end before it starts. A block of no bytes takes the room of one, so
// that it never hides under another. Returns the number of lanes.
int Assign_Lanes(QList<Map_Block>& blocks, Rules_Table::Kind kind)
{
    std::vector<int> order;
    for (int i = 0; i < blocks.size(); ++i)
        if (blocks[i].Kind == kind)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return blocks[a].Bytes.First < blocks[b].Bytes.First; });
    std::vector<qint64> lane_ends;
    for (const int i : order) {
        Map_Block& b = blocks[i];
        // First fit: blocks (0,4), (2,3) and (5,1) go to lanes 0, 1 and 0, because lane 0 ends at
        // 4 which is past 2 but not past 5, and two lanes are returned. Disabled blocks take lanes
        // too.
        const auto free = std::find_if(lane_ends.begin(), lane_ends.end(),
                                       [&](qint64 end) { return end <= b.Bytes.First; });
        b.Lane = int(free - lane_ends.begin());
        const qint64 end = b.Bytes.First + std::max<qint64>(b.Bytes.Count, 1);
        if (free == lane_ends.end())
            lane_ends.push_back(end);
        else
            *free = end;
    }
    return int(lane_ends.size());
}

// The bytes that two or more of the blocks cover, as ordered, separate ranges.
QList<Byte_Range> Shared_Ranges(const QList<Map_Block>& blocks, const std::vector<int>& covering)
{
    std::vector<std::pair<qint64, int>> edges; // position, +1 at a first byte, -1 at an end
    edges.reserve(covering.size() * 2);
    for (const int i : covering) {
        edges.emplace_back(blocks[i].Bytes.First, +1);
        edges.emplace_back(blocks[i].Bytes.End(), -1);
    }
    // Sorting the pairs puts -1 before +1 at one position, so a block ending where another begins
    // never counts as overlapping it.
    std::sort(edges.begin(), edges.end()); // at one position the ends come first
    QList<Byte_Range> shared;
    int depth = 0;
    qint64 since = 0;
    // A sweep over depth, the number of blocks covering the current byte. With (0,10), (2,3) and
    // (5,3) depth reaches 2 at 2, drops to 1 and back to 2 at 5, and drops at 8; the touching
    // pieces (2,3) and (5,3) merge into one range (2,6).
    for (const auto& [position, step] : edges) {
        const int before = depth;
        depth += step;
        if (before < 2 && depth >= 2) {
            since = position;
        } else if (before >= 2 && depth < 2 && position > since) {
            if (!shared.isEmpty() && shared.last().End() == since)
                shared.last().Count += position - since;
            else
                shared.append({since, position - since});
        }
    }
    return shared;
}

// Works on the enabled blocks of both tables together; disabled and zero-byte blocks neither share
// nor are shared with.
void Find_Sharing(Data_Area_Map& map)
{
    QList<Map_Block>& blocks = map.Blocks;
    std::vector<int> covering; // enabled blocks of at least one byte, by first byte
    for (int i = 0; i < blocks.size(); ++i)
        if (blocks[i].Enabled && blocks[i].Bytes.Count > 0)
            covering.push_back(i);
    std::stable_sort(covering.begin(), covering.end(),
                     [&](int a, int b) { return blocks[a].Bytes.First < blocks[b].Bytes.First; });

    for (size_t a = 0; a < covering.size(); ++a) {
        Map_Block& first = blocks[covering[a]];
        for (size_t b = a + 1; b < covering.size(); ++b) {
            Map_Block& second = blocks[covering[b]];
            // The list is sorted by first byte, so once a block starts at or past this one's end,
            // every later block does too.
            if (second.Bytes.First >= first.Bytes.End())
                break;
            ++first.Sharing_Blocks;
            ++second.Sharing_Blocks;
        }
    }

    const QList<Byte_Range> shared = Shared_Ranges(blocks, covering);
    for (const int i : covering) {
        Map_Block& b = blocks[i];
        if (b.Sharing_Blocks == 0)
            continue;
        // Shared ranges are disjoint and ordered, so their ends ascend and upper_bound finds the
        // first one ending after the block's first byte. Bytes 4-9 against ranges (2,6) and (8,3)
        // get (4,4) and (8,2).
        auto s =
            std::upper_bound(shared.cbegin(), shared.cend(), b.Bytes.First,
                             [](qint64 first, const Byte_Range& r) { return first < r.End(); });
        for (; s != shared.cend() && s->First < b.Bytes.End(); ++s) {
            const qint64 from = std::max(s->First, b.Bytes.First);
            const qint64 to = std::min(s->End(), b.Bytes.End());
            b.Shared.append({from, to - from});
        }
        ++map.Enabled_Blocks_Sharing;
    }
}

// Inclusive byte text: (5,1) gives "5", (4,4) gives "4-7".
QString Range_Text(const Byte_Range& r)
{
    return r.Count == 1 ? QString::number(r.First)
                        : QStringLiteral("%1-%2").arg(r.First).arg(r.End() - 1);
}

} // namespace

Data_Area_Map Build_Data_Area_Map(const Rules_Table& uplink, const Rules_Table& downlink,
                                  int max_payload_size)
{
    Data_Area_Map map;
    map.Max_Num_Byte = Max_Num_Byte(max_payload_size);
    // Without a payload size the rules check refuses every Num. Byte; the map marks none.
    const qint64 count_bound =
        map.Max_Num_Byte >= 0 ? map.Max_Num_Byte : std::numeric_limits<qint64>::max();
    Add_Blocks(uplink, count_bound, map.Blocks);
    Add_Blocks(downlink, count_bound, map.Blocks);
    map.Uplink_Lanes = Assign_Lanes(map.Blocks, Rules_Table::Kind::Uplink);
    map.Downlink_Lanes = Assign_Lanes(map.Blocks, Rules_Table::Kind::Downlink);
    Find_Sharing(map);

    qint64 longest = 0;
    qint64 last_end = 0;
    for (const Map_Block& b : map.Blocks) {
        longest = std::max(longest, b.Bytes.Count);
        last_end = std::max(last_end, b.Bytes.End());
        map.Enabled_Blocks_Above_Last_Start += b.Above_Last_Start ? 1 : 0;
        map.Enabled_Blocks_Refused += b.Refused() ? 1 : 0;
    }
    // The last start byte plus the largest Num. Byte, or plus the longest block of either table,
    // disabled ones included, when the payload size is unset; further if a block ends beyond that.
    map.Axis_End =
        std::max(Data_Area_Bytes + (map.Max_Num_Byte >= 0 ? map.Max_Num_Byte : longest), last_end);
    return map;
}

// Uplink and downlink entries depend on enabled blocks of that table, the disabled entry on any
// disabled block; entries follow the order of Map_Legend_Kind.
QList<Map_Legend_Entry> Map_Legend(const Data_Area_Map& map, const Text_Table& texts)
{
    bool up = false;
    bool down = false;
    bool disabled = false;
    for (const Map_Block& b : map.Blocks) {
        disabled = disabled || !b.Enabled;
        up = up || (b.Enabled && b.Kind == Rules_Table::Kind::Uplink);
        down = down || (b.Enabled && b.Kind == Rules_Table::Kind::Downlink);
    }
    QList<Map_Legend_Entry> legend;
    if (up)
        legend.append({Map_Legend_Kind::Uplink, texts.Text(Map_Text::Legend_Uplink)});
    if (down)
        legend.append({Map_Legend_Kind::Downlink, texts.Text(Map_Text::Legend_Downlink)});
    if (disabled)
        legend.append({Map_Legend_Kind::Disabled, texts.Text(Map_Text::Legend_Disabled)});
    legend.append(
        {Map_Legend_Kind::Above_Last_Start, texts.Text(Map_Text::Legend_Above_Last_Start)});
    if (map.Enabled_Blocks_Sharing > 0)
        legend.append({Map_Legend_Kind::Shared, texts.Text(Map_Text::Legend_Shared)});
    if (map.Enabled_Blocks_Refused > 0)
        legend.append({Map_Legend_Kind::Refused, texts.Text(Map_Text::Legend_Refused)});
    return legend;
}

QString Map_Block_Hint(const Map_Block& block, const Text_Table& texts)
{
    const bool uplink = block.Kind == Rules_Table::Kind::Uplink;
    const int* headers = uplink ? Rules_Text::Uplink_Headers : Rules_Text::Downlink_Headers;
    QString hint = texts.Text(uplink ? Rules_Text::Tab_Uplink : Rules_Text::Tab_Downlink) + u' ' +
                   QString::number(block.Row - 1);
    if (!Is_Blank(block.Mnemonic))
        hint += QStringLiteral(" - ") + block.Mnemonic;
    hint += u'\n' + texts.Text(headers[Start_Byte_Column]) + QStringLiteral(": ") +
            QString::number(block.Bytes.First) + QStringLiteral("   ") +
            texts.Text(headers[Num_Byte_Column]) + QStringLiteral(": ") +
            QString::number(block.Bytes.Count);
    if (!block.Enabled)
        return hint + u'\n' + texts.Text(Map_Text::Disabled);
    if (block.Sharing_Blocks > 0) {
        QStringList ranges;
        for (const Byte_Range& r : block.Shared)
            ranges << Range_Text(r);
        // The number of other enabled blocks overlapping this one, then its shared ranges, as in
        // "2 (4-7, 8-9)".
        hint += u'\n' + texts.Text(Map_Text::Shared) + QString::number(block.Sharing_Blocks) +
                QStringLiteral(" (") + ranges.join(QStringLiteral(", ")) + u')';
    }
    if (block.Refused_Start)
        hint += u'\n' + texts.Text(Map_Text::Refused_Start);
    if (block.Refused_Count)
        hint += u'\n' + texts.Text(Map_Text::Refused_Count);
    if (block.Above_Last_Start)
        hint +=
            u'\n' + texts.Text(Map_Text::Above_Last_Start) + QString::number(block.Bytes.End() - 1);
    return hint;
}
