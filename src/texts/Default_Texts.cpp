// The English defaults of the text table, one block per window. Each block file lists its
// numbers in order as { number, "text" }.

#include "texts/Text_Table.h"

#include <array>

namespace {

struct Default_Entry {
    int Number;
    const char* Text;
};

constexpr Default_Entry Defaults[] = {
#include "texts/Texts_Device.inc"
#include "texts/Texts_Params.inc"
#include "texts/Texts_Rules.inc"
#include "texts/Texts_Shell.inc"
};

std::array<const char*, Text_Table::Text_Table_Size> Build_Index()
{
    std::array<const char*, Text_Table::Text_Table_Size> index{};
    for (const Default_Entry& e : Defaults)
        index[static_cast<size_t>(e.Number)] = e.Text;
    return index;
}

} // namespace

const char* Default_Text(int n)
{
    static const std::array<const char*, Text_Table::Text_Table_Size> index = Build_Index();
    if (n < 0 || n >= Text_Table::Text_Table_Size)
        return nullptr;
    return index[static_cast<size_t>(n)];
}
