#include "report/Report_Content.h"

#include "common/Identity.h"
#include "common/Text_Utils.h"
#include "manage/Config_Content.h"
#include "report/Report_Texts.h"
#include "rules/Airtime_Budget.h"
#include "rules/Airtime_Budget_Texts.h"
#include "rules/Budget_Report.h"
#include "rules/Configuration_Budget.h"
#include "rules/Map_Texts.h"
#include "rules/Rules_Texts.h"
#include "state/Project_Files.h"

#include <QFileInfo>

namespace {

Report_Table Rules_Report_Table(int title, const Rules_Table& table, int rules, bool fport_fixed,
                                const Text_Table& texts)
{
    const QStringList headers = Rule_Headers(table.Which(), texts);
    const auto shown = [&](int column) { return !fport_fixed || column != table.FPort_Column(); };
    Report_Table result{texts.Text(title), {}, {}, texts.Text(Report_Text::No_Rules), {}};
    for (int c = 0; c < table.Column_Count(); ++c)
        if (shown(c))
            result.Headers.append(headers.value(c));
    for (int row = 1; row <= rules; ++row) {
        QStringList cells;
        for (int c = 0; c < table.Column_Count(); ++c)
            if (shown(c))
                cells.append(table.Cell(row, c));
        result.Rows.append(cells);
    }
    return result;
}

Report_Table Budget_Report_Table(const Airtime_Budget& budget, const Text_Table& texts)
{
    using namespace Airtime_Budget_Text;
    Report_Table result{texts.Text(Title),
                        {texts.Text(Header_N),
                         texts.Text(Rules_Text::Uplink_Headers[Uplink_Col::Mnemonic]),
                         texts.Text(Header_Time_On_Air), texts.Text(Header_Period),
                         texts.Text(Header_Airtime_Per_Day), texts.Text(Header_Findings)},
                        {},
                        texts.Text(Report_Text::No_Rules),
                        {Budget_Radio_Text(budget, texts), Budget_Totals_Text(budget, texts)}};
    for (const Budget_Rule& rule : budget.Rules)
        result.Rows.append({QString::number(rule.Rule), rule.Mnemonic,
                            Budget_Time_On_Air_Text(rule), Budget_Period_Text(rule, texts),
                            Budget_Airtime_Text(rule), Budget_Finding_Names(rule.Findings, texts)});
    for (const Budget_Finding& finding : budget.All_Findings())
        result.Notes.append(Budget_Finding_Text(finding, texts));
    return result;
}

} // namespace

std::optional<Fault> Build_Commissioning_Report(const QString& folder, const Text_Table& texts,
                                                bool with_keys, const QDateTime& date,
                                                Commissioning_Report& report)
{
    Configuration_Content content;
    if (auto fault = Read_Configuration(folder, content))
        return fault;

    report = {};
    report.Title = texts.Text(Report_Text::Title);
    report.Heading = {
        {texts.Text(Report_Text::Configuration), QFileInfo(folder).fileName()},
        {texts.Text(Report_Text::Program_Version), Software_Code + u' ' + Software_Version},
        {texts.Text(Report_Text::Date), date.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
    };
    report.Keys_Shown = with_keys;
    if (!with_keys)
        report.Note = texts.Text(Report_Text::Keys_Hidden);

    for (const Field_Row& row : Parameter_Rows(content.Parameters, texts)) {
        const QString title = texts.Text(Field_Group_Title(row.Group));
        if (report.Sections.isEmpty() || report.Sections.last().Title != title)
            report.Sections.append({title, {}});
        report.Sections.last().Rows.append({row.Caption, Shown_Value(row, with_keys, texts)});
    }

    report.Tables = {
        Rules_Report_Table(Rules_Text::Tab_Uplink, content.Uplink, content.Uplink_Rules,
                           content.FPort_Fixed, texts),
        Rules_Report_Table(Rules_Text::Tab_Downlink, content.Downlink, content.Downlink_Rules,
                           content.FPort_Fixed, texts),
    };
    // The budget as the rules editor and fabricor-cli budget compute it; without a parameter
    // file there is no band to compute it for.
    const Configuration_Budget budget = Read_Configuration_Budget(Project_Files_Of(folder));
    if (budget.Read)
        report.Tables.append(Budget_Report_Table(budget.Budget, texts));

    report.Map_Title = texts.Text(Map_Text::Title);
    report.Map = Build_Data_Area_Map(content.Uplink, content.Downlink,
                                     Text_To_Int(content.Parameters.LoRa_Payload_Size, 0));
    report.Map_Legend = Map_Legend(report.Map, texts);
    for (const Map_Block& block : report.Map.Blocks)
        if (!block.Shared.isEmpty() || block.Above_Last_Start || block.Refused())
            report.Map_Notes.append(Map_Block_Hint(block, texts));
    return std::nullopt;
}
