// The rules editor on a full rules file (256 uplink and 256 downlink rules): showing the window
// (parameter file, reset, load, draw) and OK on it (check and save), beside a bare Qt dialog that
// shows the same number of plain cells in two table views on two tabs, measured in the same run.
// Then one keystroke in a cell of the full uplink table: the budget and the map computed for the
// typed text and drawn again, as the editor does while a cell is typed.

#include "Bench_Support.h"
#include "rules/ULoRa_Set_Access.h"
#include "rules/URules_Budget.h"
#include "rules/URules_Grid.h"
#include "rules/URules_Map.h"
#include "state/AppState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rules = 256;
constexpr int Uplink_Columns = 10;
constexpr int Downlink_Columns = 6;

QByteArray Full_Rules_File()
{
    QByteArray text = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n";
    for (int k = 0; k < Rules; ++k)
        text += "    <row Enable=\"Y\" StartByte=\"" + QByteArray::number(k * 6) +
                "\" NumByte=\"40\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"" +
                QByteArray::number(30 + k) + "\" FPort=\"" + QByteArray::number(k % 223 + 1) +
                "\" Mnemonic=\"Uplink rule number " + QByteArray::number(k) + "\" />\n";
    text += "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink>\n";
    for (int k = 0; k < Rules; ++k)
        text += "    <row Enable=\"Y\" StartByte=\"" + QByteArray::number(k * 6) +
                "\" NumByte=\"40\" FPort=\"" + QByteArray::number(k % 223 + 1) +
                "\" Mnemonic=\"Downlink rule number " + QByteArray::number(k) + "\" />\n";
    return text + "  </LoRaWAN_Downlink>\n</LoRaWAN_Set_Access>\n<!--SW_VERSION = 1.002-->\n";
}

void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// The yardstick: a dialog of the same size with two plain table views of the same cells.
class Bare_Dialog : public QDialog {
public:
    Bare_Dialog()
    {
        resize(900, 337);
        auto* layout = new QVBoxLayout(this);
        auto* tabs = new QTabWidget(this);
        layout->addWidget(tabs);
        tabs->addTab(&Up, QStringLiteral("Uplink"));
        tabs->addTab(&Down, QStringLiteral("Downlink"));
    }
    // Fills fresh models with plain texts and shows them.
    void Show_Cells()
    {
        Fill(Up, Up_Model, Uplink_Columns);
        Fill(Down, Down_Model, Downlink_Columns);
        show();
    }

private:
    static void Fill(QTableView& view, std::unique_ptr<QStandardItemModel>& model, int columns)
    {
        auto fresh = std::make_unique<QStandardItemModel>(Rules, columns);
        for (int r = 0; r < Rules; ++r)
            for (int c = 0; c < columns; ++c)
                fresh->setItem(r, c, new QStandardItem(QString::number(r * columns + c)));
        view.setModel(fresh.get());
        model = std::move(fresh);
    }

    QTableView Up;
    QTableView Down;
    std::unique_ptr<QStandardItemModel> Up_Model;
    std::unique_ptr<QStandardItemModel> Down_Model;
};

void Print(const char* what, const Figures& f)
{
    std::printf("%-44s median %8.2f ms   min %8.2f ms\n", what, f.Median, f.Min);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    AppState state(folder.path());
    Bench_Edges edges;
    QDir().mkpath(state.Projects_Folder + QStringLiteral("/Bench/bin"));
    state.Activate_Configuration(QStringLiteral("Bench"));
    Write(state.Files.Par_Gen,
          "<Par_Gen>\n  <LoRa_RF_Band>EU868</LoRa_RF_Band>\n"
          "  <LoRa_DataRate>0 -\tLoRa: SF12/125kHz 250 [bit/s]</LoRa_DataRate>\n"
          "  <LoRa_Payload_Size>51</LoRa_Payload_Size>\n"
          "  <LoRa_FPort>Fixed</LoRa_FPort>\n</Par_Gen>\n");
    const QByteArray rules = Full_Rules_File();
    Write(state.Files.Set_Access, rules);

    TFLoRa_Set_Access window(state, state, state, edges.Edge);
    Bare_Dialog bare;
    constexpr int Runs = 30;
    std::vector<double> show_ms, ok_ms, total_ms, bare_ms;
    for (int run = 0; run < Runs + 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        window.show(); // the show handler loads the files
        window.grab();
        const double shown = Elapsed_Ms(clock);
        window.Btn_OKClick();
        const double total = Elapsed_Ms(clock);

        clock.restart();
        bare.Show_Cells();
        bare.grab();
        const double bare_total = Elapsed_Ms(clock);
        bare.hide();
        app.processEvents();

        if (run >= 3) { // the first showings warm up fonts and styles
            show_ms.push_back(shown);
            ok_ms.push_back(total - shown);
            total_ms.push_back(total);
            bare_ms.push_back(bare_total);
        }
    }
    const Figures show = Summarise(show_ms);
    const Figures ok = Summarise(ok_ms);
    const Figures total = Summarise(total_ms);
    const Figures plain = Summarise(bare_ms);
    std::printf("%d uplink and %d downlink rules, %d runs\n", Rules, Rules, Runs);
    Print("rules window: show (load and draw)", show);
    Print("rules window: OK (check and save)", ok);
    Print("rules window: show + OK", total);
    Print("bare table views, same cells: fill + draw", plain);
    std::printf("ratio show + OK / bare (median)   %.2f\n", total.Median / plain.Median);
    std::printf("ratio show / bare (median)        %.2f\n", show.Median / plain.Median);

    // A keystroke: the grid tells the typed text of Num. Byte, alternately "4" and "40".
    window.show();
    auto* grid = window.findChild<Rules_Grid_View*>(QStringLiteral("ACG_LoRa_Uplink"));
    auto* budget = window.findChild<Rules_Budget_View*>(QStringLiteral("P_Rules_Budget"));
    auto* map = window.findChild<Rules_Map_View*>(QStringLiteral("P_Rules_Map"));
    int keys = 0;
    Report("rules window: keystroke, budget + map redrawn", 200, [&] {
        emit grid->Cell_Typed(Rules / 2, Uplink_Col::Num_Byte,
                              ++keys % 2 ? QStringLiteral("4") : QStringLiteral("40"));
        budget->grab();
        map->grab();
    });
    std::printf("   %lld rules in the budget, %lld bars on the map\n",
                qint64(budget->Budget().Rules.size()), qint64(map->Map().Blocks.size()));
    window.Btn_OKClick();

    const bool same = window.result() == QDialog::Accepted && edges.Boxes.Shown == 0;
    std::printf("window accepted without messages: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
