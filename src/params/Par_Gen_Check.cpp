#include "params/Par_Gen_Check.h"

#include "common/Text_Utils.h"
#include "params/Par_Gen_Format.h"

namespace {

// A number taken from a field; anything that is not an integer counts as -1 and so fails every
// range checked here.
int Field_Number(const QString& text)
{
    return Text_To_Int(text, -1);
}

bool In_Range(const QString& text, int low, int high)
{
    const int value = Field_Number(text);
    return value >= low && value <= high;
}

// The message of the field's check when it fails.
std::optional<Fault> Check_Field(const Par_Gen_Field& field, const Par_Gen_Fields& f,
                                 int max_payload)
{
    if (field.Only_If && !(f.*field.Only_If))
        return std::nullopt;
    switch (field.Rule) {
    case Par_Gen_Rule::None:
        break;
    case Par_Gen_Rule::Not_Blank:
        if (Is_Blank(Stored_Text(field, f)))
            return Fault(field.Fault_Text);
        break;
    case Par_Gen_Rule::In_Range:
        if (!In_Range(Stored_Text(field, f), field.Low, field.High))
            return Fault(field.Fault_Text);
        break;
    case Par_Gen_Rule::Payload_Range:
        if (!In_Range(Stored_Text(field, f), 1, max_payload))
            return Fault(field.Fault_Text, {max_payload});
        break;
    case Par_Gen_Rule::One_Stop_Bit_Parity:
        if (f.*field.Position > 0 && f.Modbus_Slave_Parity > 0)
            return Fault(field.Fault_Text);
        break;
    }
    return std::nullopt;
}

} // namespace

bool IDDevice_In_Range(const QString& text)
{
    static const Par_Gen_Field& id = *Par_Gen_Field_Of(Par_Gen_Element::Modbus_Slave_IDDevice);
    return In_Range(text, id.Low, id.High);
}

std::optional<Fault> Controllo_Dati(const Par_Gen_Fields& f, int max_payload)
{
    // The table's rows are in the order of the checks.
    for (const Par_Gen_Field& field : Par_Gen_Table())
        if (auto fault = Check_Field(field, f, max_payload))
            return fault;
    return std::nullopt;
}
