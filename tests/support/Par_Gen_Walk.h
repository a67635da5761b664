#pragma once
// A walk over the rows of the parameter file's table: for each field a record in which the field
// counts (its address in use, the activation method under which the image carries it), and the
// same record with that field alone changed.

#include "common/Text_Utils.h"
#include "params/Par_Gen.h"

// The defaults, with every address in use so that the image carries its octets, and the
// activation method under which the image carries the field.
inline Par_Gen_Fields Walk_Base(const Par_Gen_Field& field)
{
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    for (const Par_Gen_Field& row : Par_Gen_Table())
        if (row.Only_If)
            f.*row.Only_If = true;
    if (field.Image_Activation >= 0)
        f.LoRa_Activation_Method = Activation_Method_Items().value(field.Image_Activation);
    return f;
}

// Another value of the field, of its kind: the next item or position, the other state of a box,
// another number or octet, other hexadecimal digits filling the field. A list whose items follow
// from it (the data rates from the band) settles as reading the file would leave it.
inline Par_Gen_Fields Walk_Changed(const Par_Gen_Field& field, Par_Gen_Fields f)
{
    const QString now = Stored_Text(field, f);
    QString other;
    switch (field.Kind) {
    case Par_Gen_Kind::Item: {
        const QStringList items = Field_Items(field, f);
        other = items.value((items.indexOf(now) + 1) % items.size());
        break;
    }
    case Par_Gen_Kind::Position:
        other = QString::number((Text_To_Int(now, 0) + 1) % Field_Items(field, f).size());
        break;
    case Par_Gen_Kind::Flag:
        other = now == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
        break;
    case Par_Gen_Kind::Text:
        other = QString::number(Text_To_Int(now, 0) + 7);
        break;
    case Par_Gen_Kind::Octet:
        other = QString::number((Text_To_Int(now, 0) + 1) % 256);
        break;
    case Par_Gen_Kind::Hex:
        other = QStringLiteral("5A").repeated(field.Image_Width);
        break;
    }
    Take_Stored_Text(field, other, f);
    for (const Par_Gen_Field& row : Par_Gen_Table())
        if (row.Kind == Par_Gen_Kind::Item && row.No_Match_Selects_First &&
            !Field_Items(row, f).contains(f.*row.Text))
            f.*row.Text = Field_Items(row, f).value(0);
    return f;
}

// One data row per field of the table, named by its element; the column "index" is its row.
template <class Add_Row> void Add_Walk_Rows(Add_Row add_row)
{
    const auto table = Par_Gen_Table();
    for (size_t i = 0; i < table.size(); ++i)
        add_row(Element_Name(table[i]).constData(), int(i));
}
