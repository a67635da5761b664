// The airtime budget and the map of the data area for full tables (256 uplink and 256 downlink
// rules), as the rules editor recomputes them after each typed cell: the logic alone, the reports
// of the command line, and the two views taking the new figures and drawing them. Twice: with
// blocks spread over the data area, and with every block sharing bytes with every other one.

#include "Bench_Support.h"
#include "rules/Airtime_Budget.h"
#include "rules/Budget_Report.h"
#include "rules/Data_Area_Map.h"
#include "rules/URules_Budget.h"
#include "rules/URules_Map.h"
#include "state/AppState.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Rules = 256;
constexpr int Runs = 200;

// spread: blocks one after another with some overlap; otherwise all over the same bytes.
void Fill(Rules_Table& uplink, Rules_Table& downlink, bool spread)
{
    uplink.Reset(Fixed_Port_Rows);
    downlink.Reset(Fixed_Port_Rows);
    for (int k = 0; k < Rules; ++k) {
        const int row = k + 1;
        const QString start = QString::number(spread ? k * 6 : k % 8);
        uplink.Set_Cell(row, Uplink_Col::Start_Byte, start);
        uplink.Set_Cell(row, Uplink_Col::Num_Byte, QString::number(8 + k % 40));
        uplink.Set_Cell(row, Uplink_Col::On_Change, QStringLiteral("Y"));
        uplink.Set_Cell(row, Uplink_Col::On_Timer, QStringLiteral("Y"));
        uplink.Set_Cell(row, Uplink_Col::Time, QString::number(30 + k * 60));
        uplink.Set_Cell(row, Uplink_Col::Mnemonic, QStringLiteral("Uplink rule %1").arg(k));
        downlink.Set_Cell(row, Downlink_Col::Start_Byte, start);
        downlink.Set_Cell(row, Downlink_Col::Num_Byte, QString::number(10 + k % 30));
        downlink.Set_Cell(row, Downlink_Col::Mnemonic, QStringLiteral("Downlink rule %1").arg(k));
    }
}

void Measure(const char* title, bool spread, AppState& state)
{
    Rules_Table uplink(Rules_Table::Kind::Uplink);
    Rules_Table downlink(Rules_Table::Kind::Downlink);
    Fill(uplink, downlink, spread);
    const Budget_Settings settings{QStringLiteral("EU868"),
                                   QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]"),
                                   QStringLiteral("Confirmed"),
                                   false,
                                   false,
                                   std::nullopt};

    Rules_Budget_View budget_view(state);
    budget_view.resize(340, 260);
    Rules_Map_View map_view(state);
    map_view.resize(860, 140);

    std::printf("-- %s\n", title);
    Report("budget: compute (256 uplink rules)", Runs,
           [&] { Compute_Airtime_Budget(settings, uplink); });
    Report("map: build (256 + 256 rules)", Runs,
           [&] { Build_Data_Area_Map(uplink, downlink, 242); });
    Report("budget + map: compute both", Runs, [&] {
        Compute_Airtime_Budget(settings, uplink);
        Build_Data_Area_Map(uplink, downlink, 242);
    });
    Report("budget: JSON report", Runs,
           [&] { Budget_Json(Compute_Airtime_Budget(settings, uplink)).toJson(); });
    Report("budget + map: compute, show and draw both", Runs, [&] {
        budget_view.Set_Budget(Compute_Airtime_Budget(settings, uplink));
        map_view.Set_Map(Build_Data_Area_Map(uplink, downlink, 242));
        budget_view.grab();
        map_view.grab();
    });
    const Airtime_Budget budget = Compute_Airtime_Budget(settings, uplink);
    const Data_Area_Map map = Build_Data_Area_Map(uplink, downlink, 242);
    std::printf("   %lld rules in the budget, %lld findings; %lld bars, %d sharing, "
                "%d + %d lanes\n",
                qint64(budget.Rules.size()), qint64(budget.All_Findings().size()),
                qint64(map.Blocks.size()), map.Enabled_Blocks_Sharing, map.Uplink_Lanes,
                map.Downlink_Lanes);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    AppState state(folder.path());
    Measure("blocks spread over the data area", true, state);
    Measure("every block sharing bytes with every other", false, state);
    return 0;
}
