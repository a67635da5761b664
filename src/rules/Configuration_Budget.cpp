/*
 * Reads the parameter file before the rules file, because its port mode bounds the tables the
 * rules are loaded into; the budget is then worked out from the parameter limits and the uplink
 * table alone.
 */
#include "rules/Configuration_Budget.h"

#include "params/Par_Gen_Limits.h"
#include "rules/Rules_File.h"

Configuration_Budget Read_Configuration_Budget(const Project_Files& files)
{
    Configuration_Budget read;
    Par_Gen_Limits limits;
    switch (Read_Par_Gen_Limits(files.Par_Gen, limits, &read.Problem)) {
    case Xml_Load_Result::Loaded:
        break;
    case Xml_Load_Result::Missing:
        read.Problem = Missing_File_Problem(files.Par_Gen);
        return read;
    // Malformed returns with whatever Problem the reader wrote, and Read stays false.
    case Xml_Load_Result::Malformed:
        return read;
    }

    Rules_Table uplink(Rules_Table::Kind::Uplink);
    Rules_Table downlink(Rules_Table::Kind::Downlink);
    const Rules_Load_Report loaded =
        Load_Editor_Rules(files.Set_Access, limits.FPort_Fixed, uplink, downlink);
    // Only Unreadable stops here; any other outcome, a missing rules file among them, counts as
    // read with the tables as loaded.
    if (loaded.Result == Rules_Load_Report::Outcome::Unreadable) {
        read.Problem = loaded.Problem;
        return read;
    }
    read.Read = true;
    read.Not_Loaded = loaded.Not_Loaded;
    read.Budget = Compute_Airtime_Budget(Budget_Settings_Of(limits), uplink);
    return read;
}
