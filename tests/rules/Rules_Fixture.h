#pragma once
// Rules tables for tests, written as one text per rule with its data columns joined by '|':
// uplink Enable|Start|Num|OnChange|OnCMD|OnTimer|Time|FPort|Mnemonic,
// downlink Enable|Start|Num|FPort|Mnemonic.

#include "rules/Rules_Table.h"

#include <QStringList>

inline Rules_Table Make_Rules_Table(Rules_Table::Kind kind, const QStringList& rules)
{
    Rules_Table table(kind);
    table.Reset(Fixed_Port_Rows);
    for (int k = 0; k < rules.size(); ++k) {
        const QStringList cells = rules[k].split(u'|');
        for (int c = 1; c < table.Column_Count(); ++c)
            table.Set_Cell(k + 1, c, cells.value(c - 1));
    }
    return table;
}

inline Rules_Table Uplink_Table(const QStringList& rules)
{
    return Make_Rules_Table(Rules_Table::Kind::Uplink, rules);
}

inline Rules_Table Downlink_Table(const QStringList& rules)
{
    return Make_Rules_Table(Rules_Table::Kind::Downlink, rules);
}
